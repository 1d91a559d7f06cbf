/*
 * Drives the finger while the bed's tap panel shows and picks the x to steer for in mid-jump. Both
 * work from references gathered per scene, so LookAtScene must run first, and each reference is
 * checked again before use.
 */
#include "bot/bot_mattress_bed.h"

#include "bot/bot_hands.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "player/player_controller.h"
#include "track/jump_mattress.h"

void BotMattressAndBed::LookAtScene(rw::Engine& engine) {
    mattresses_.clear();
    tapAreas_.clear();
    panelSince_ = lastTap_ = -1;
    for (const auto& object : engine.objects()) {
        if (auto* m = object->GetComponent<MattressJumpAnim>(); m && !object->GetComponent<StartJumpLine>()) {
            mattresses_.emplace_back(m);
        }
        if (object->name() == "TapTapArea") tapAreas_.emplace_back(object.get());
    }
}

bool BotMattressAndBed::Tap(rw::Engine& engine, BotHands& hands, float now) {
    rw::SceneObject* area = nullptr;
    for (const auto& ref : tapAreas_) {
        if (ref && ref->activeInHierarchy()) area = ref.Get();
    }
    if (!area) {
        // Forgetting the time makes a panel that shows again wait out the first delay anew.
        panelSince_ = -1;
        return false;
    }
    if (panelSince_ < 0) panelSince_ = now;
    // A tap is ignored while the finger is busy, so a steering hold is lifted first and the tap
    // waits for a later call.
    if (hands.held()) {
        hands.Release();
        return true;
    }
    // Seen at 10.0, the panel gets its first tap from 10.4 and the next from about 10.53.
    if (now - panelSince_ < kFirstTapDelay || now - lastTap_ < kTapEvery) return true;
    if (auto at = ButtonOnScreen(engine, area->name())) {
        hands.Tap(*at);
        lastTap_ = now;
        ++taps_;
    }
    return true;
}

std::optional<float> BotMattressAndBed::AirTarget(const PlayerController& player) const {
    if (player.State() != PlayerState::Jumping) return std::nullopt;
    const rw::vec3 her = player.transform().position();
    const MattressJumpAnim* best = nullptr;
    float bestZ = 0;
    for (const auto& ref : mattresses_) {
        const MattressJumpAnim* m = ref.Get();
        if (!m) continue;
        const float z = m->transform().position().z;
        // With her at z 20, mattresses from 19.5 to 36 count; once one is further behind, the next
        // nearest takes over.
        if (z < her.z - 0.5f || z - her.z > kMattressSight) continue;
        if (!best || z < bestZ) {
            best = m;
            bestZ = z;
        }
    }
    if (!best) return std::nullopt;
    return best->transform().position().x;
}
