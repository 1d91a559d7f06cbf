/*
 * Turns one finger's state into queued pointer events, and finds where a button can be pressed. A
 * tap spans two frames: Tap queues the down, and the next BeginFrame queues the up at the same
 * place, so BeginFrame must run before the other calls of a frame. While a tap is pending, Hold
 * and Release do nothing, so it can be neither slid nor cut short.
 */
#include "bot/bot_hands.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

void BotHands::BeginFrame() {
    if (!tapPending_) return;
    input_.QueuePointerUp(position_.x, position_.y);
    tapPending_ = false;
    held_ = false;
}

void BotHands::Tap(rw::vec2 at) {
    if (tapPending_ || held_) return;
    position_ = at;
    input_.QueuePointerDown(at.x, at.y);
    tapPending_ = true;
    held_ = true;
}

void BotHands::Hold(rw::vec2 at) {
    if (tapPending_) return;
    if (!held_) {
        input_.QueuePointerDown(at.x, at.y);
        held_ = true;
    } else if (at != position_) {
        input_.QueuePointerMove(at.x, at.y);
    }
    // Kept up to date because the up event is queued at this place; a finger held still queues
    // nothing.
    position_ = at;
}

void BotHands::Release() {
    if (!held_ || tapPending_) return;
    input_.QueuePointerUp(position_.x, position_.y);
    held_ = false;
}

std::optional<rw::vec2> ButtonOnScreen(rw::Engine& engine, std::string_view objectName) {
    // The overload below reads rectangles as last laid out, so the layout must come first.
    engine.System<rw::UISystem>().Layout();
    for (const auto& object : engine.objects()) {
        if (object->name() != objectName) continue;
        // Objects can share a name: a hidden or covered one does not end the search.
        if (auto at = ButtonOnScreen(engine, *object)) return at;
    }
    return std::nullopt;
}

std::optional<rw::vec2> ButtonOnScreen(rw::Engine& engine, rw::SceneObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    auto* button = object.GetComponent<rw::Button>();
    auto* rect = object.GetComponent<rw::RectTransform>();
    if (!button || !rect || !button->isActiveAndEnabled() || !button->IsInteractable()) return std::nullopt;
    auto& ui = engine.System<rw::UISystem>();
    const auto& input = engine.System<rw::Input>();
    const rw::Rect r = rect->screenRect();
    const rw::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(input.screenWidth()) ||
        centre.y > static_cast<float>(input.screenHeight())) {
        return std::nullopt;
    }
    // What the finger would land on must be this button or a part of it.
    rw::Graphic* top = ui.Raycast(centre);
    if (!top || top->sceneObject().GetComponentInParent<rw::Button>() != button) return std::nullopt;
    return centre;
}
