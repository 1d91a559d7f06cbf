/*
 * Plays the key pickup on the HUD when ShowKeyUserHas is raised: the icon scales up, the flying
 * rect glides to it, and on landing the stored key count is written and a shrink is scheduled.
 * Awake and OnDestroy add and remove the same handler, so the dispatcher keeps no pointer to a
 * destroyed component.
 */
#include "progression/key_system_effect.h"

#include <string>

#include "core/db_controller.h"
#include "platform/engine/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

std::string KeySystemEffect::TotalText(int keys) { return "x" + std::to_string(keys); }

void KeySystemEffect::Awake() { EventDispatcher::Register(EventID::ShowKeyUserHas, this, &KeySystemEffect::OnMoveY); }

void KeySystemEffect::OnDestroy() {
    EventDispatcher::RemoveListener(EventID::ShowKeyUserHas, this, &KeySystemEffect::OnMoveY);
}

void KeySystemEffect::Start() { WriteTotal(); }

void KeySystemEffect::WriteTotal() {
    DBController* db = DBController::Instance();
    if (rw::Text* text = totalKey.Get()) text->text = TotalText(db ? db->NUM_OF_KEY() : 0);
}

void KeySystemEffect::OnMoveY(const EventPayload&) {
    rw::Transform* icon = key.Get();
    rw::RectTransform* flying = rect.Get();
    rw::RectTransform* container = keyContainer.Get();
    if (icon) rw::Tweens::Scale(*icon, 1.0f, 0.3f).SetEase(rw::Ease::OutBack);
    if (flying && container && icon) {
        // The flight tweens an anchored position, so the icon's world position is first turned
        // into the container's local space.
        const rw::vec3 target = container->transform().InverseTransformPoint(icon->position());
        flying->SetAnchoredPosition({0, 200});
        rw::Tweens::AnchorPos(*flying, {target.x, target.y}, 0.5f).SetEase(rw::Ease::OutCubic).OnComplete([this] {
            WriteTotal();
            // A shrink pending from an earlier key is dropped, so the two seconds run from the
            // latest landing.
            CancelInvoke("TurnOffKeyUI");
            Invoke("TurnOffKeyUI", 2.0f, [this] { TurnOffKeyUI(); });
        });
    }
    for (rw::Graphic* g : {static_cast<rw::Graphic*>(keyImg.Get()), static_cast<rw::Graphic*>(keyTxt.Get())}) {
        if (!g) continue;
        // Undoes the transparency the previous fade left.
        g->color = {1, 1, 1, 1};
        rw::Tweens::Color(*g, {1, 1, 1, 0}, 0.5f).SetEase(rw::Ease::InCubic);
    }
}

void KeySystemEffect::TurnOffKeyUI() {
    if (rw::Transform* icon = key.Get()) rw::Tweens::Scale(*icon, 0.0f, 0.3f).SetEase(rw::Ease::InBack);
}
