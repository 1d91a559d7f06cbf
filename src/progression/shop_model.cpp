/*
 * Plays randomly drawn animations on the shop's model, holding each state for five times its
 * length before the next draw, and yaws the model by the pointer's sideways drag.
 */
#include "progression/shop_model.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/system/random.h"
#include "player/player_animation.h"

std::optional<std::string> AnimationControllerOnShop::CheckStates(const std::vector<AnimState>& states) {
    if (states.empty()) return "the shop model needs at least one animation state";
    return std::nullopt;
}

AnimState AnimationControllerOnShop::Pick(int draw) const {
    if (animationStates.empty()) {
        rw::Log::Warning("The shop model has no animation states: playing Idle");
        return AnimState::Idle;
    }
    const int n = static_cast<int>(animationStates.size());
    // C++ gives a remainder the sign of the dividend, so n is added and the sum reduced again:
    // with n = 3 a draw of -1 gives -1, then 2, a valid index.
    return animationStates[static_cast<size_t>(((draw % n) + n) % n)];
}

void AnimationControllerOnShop::Update() {
    animationCooldown -= rw::Time::deltaTime();
    if (animationCooldown > 0) return;
    const AnimState state = Pick(rw::Random::Range(0, 10000));
    PlayerAnimation* anim = animation.Get();
    if (!anim) {
        // With no animation bound the drawn state is dropped, and another draw follows a second
        // later.
        animationCooldown = 1;
        return;
    }
    anim->SetAnimation(state);
    const float length = anim->GetCurrentStateDuration();
    // A state of no length would pick again every frame.
    animationCooldown = length > 0 ? length * 5 : 1;
}

void RotateShopModel::OnDrag(rw::PointerEventData& data) {
    rw::Transform* model = player.Get();
    if (!model) return;
    model->Rotate({0, -data.delta.x, 0});
}
