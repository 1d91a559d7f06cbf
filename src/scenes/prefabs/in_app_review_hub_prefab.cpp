/*
 * Lays out the feedback card and wires it to its hub: the hub gets pointers to the stars, the text
 * field, the submit button and the card's rect, while the buttons call back into the hub. The
 * callbacks hold a Ref to the hub and test it before each call. The card starts at the hub's
 * hidden height, and the whole screen is switched off last, once everything is in place.
 */
#include "scenes/prefabs/in_app_review_hub_prefab.h"

#include <string>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ui_parts.h"
#include "services/in_app_review_hub.h"

namespace {

using ui::Picture;
using ui::kInk;
using ui::kOutline;
using ui::kPink;

constexpr rw::vec4 kGold{1.0f, 0.78f, 0.20f, 1};
constexpr rw::vec2 kCardSize{940, 560};
// The longest text the service takes.
constexpr int kFeedbackCharacters = 2000;

// A button whose look is one picture (the star buttons, close).
rw::Button& IconButton(rw::Transform& parent, const std::string& name, rw::vec2 pos, rw::vec2 size,
                       std::function<void()> onClick) {
    rw::Button& button = ui::MakeButton(name, parent, pos, size, "", std::move(onClick));
    // The image has to stay, as it gives the button its area, so it is made transparent rather
    // than removed. The pressed and disabled tints get alpha 0 too, so neither paints a rectangle
    // behind the picture.
    button.sceneObject().GetComponent<rw::Image>()->color = {1, 1, 1, 0};  // the hit area only
    button.colors.pressedColor = {1, 1, 1, 0};
    button.colors.disabledColor = {1, 1, 1, 0};
    return button;
}

}  // namespace

InAppReviewHub& BuildInAppReviewHub(rw::Transform& parent) {
    rw::SceneObject& object = ui::Screen(parent, "InAppReviewHub");
    ui::Dim(object, 0.55f);
    InAppReviewHub& hub = object.AddComponent<InAppReviewHub>();
    rw::Ref<InAppReviewHub> self = &hub;

    // Anchored to the bottom edge: at y = -550 the card waits just below the screen.
    rw::SceneObject& card = ui::MakeRect("Main", object.transform(), {0, hub.hiddenY}, kCardSize);
    rw::RectTransform& rect = *card.GetComponent<rw::RectTransform>();
    // Anchor and pivot both move to the middle of the bottom edge, so y becomes the height of the
    // card's lower edge above the screen's. The position is set again afterwards, because it is
    // measured from the new anchor.
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    rect.SetAnchoredPosition({0, hub.hiddenY});
    card.AddComponent<rw::Image>().sprite = "panel_card";
    rw::Transform& body = card.transform();

    ui::Label(body, "Title", {0, 205}, {760, 100}, "ENJOYING RUNWAY?", 66, kPink).outlineWidth = 5;
    rw::Text& ask = ui::MakeText("Ask", body, {0, 140}, {800, 60}, "Tap a star to rate us", 40);
    ask.color = kInk;

    for (int i = 0; i < 5; ++i) {
        // Five buttons 150 apart around the middle, at x = -300, -150, 0, 150 and 300. Names count
        // from 1, but the hub is told the index from 0, so "StarBtn1" calls OnStarClick(0).
        rw::Button& star = IconButton(body, "StarBtn" + std::to_string(i + 1), {(i - 2) * 150.0f, 40}, {140, 140},
                                      [self, i] {
                                          if (InAppReviewHub* h = self.Get()) h->OnStarClick(i);
                                      });
        // The picture is pushed in the same order, so stars[i] is the star whose button reports i.
        hub.stars.push_back(&Picture(star.transform(), "Star", {0, 0}, {130, 130}, hub.emptyStar, kGold));
    }

    rw::SceneObject& box = ui::MakeRect("FeedbackInput", body, {0, -95}, {800, 110});
    rw::Image& boxImage = box.AddComponent<rw::Image>();
    boxImage.color = {0.95f, 0.92f, 0.97f, 1};
    rw::Text& typed = ui::MakeText("Text", box.transform(), {0, 0}, {760, 100}, "", 40);
    typed.color = kInk;
    typed.alignment = rw::TextAnchor::MiddleLeft;
    // Typed text stays on one line, left-aligned in the same rect as the hint, so the two start at
    // the same spot.
    typed.wrap = false;
    rw::Text& hint = ui::MakeText("Placeholder", box.transform(), {0, 0}, {760, 100}, "Tell us more (optional)", 40);
    hint.color = {0.62f, 0.52f, 0.66f, 1};
    hint.alignment = rw::TextAnchor::MiddleLeft;
    rw::InputField& field = box.AddComponent<rw::InputField>();
    field.textComponent = &typed;
    field.placeholder = &hint;
    field.characterLimit = kFeedbackCharacters;
    hub.feedback = &field;

    rw::Button& submit = ui::MakeButton("SubmitBtn", body, {0, -215}, {440, 110}, "", [self] {
        if (InAppReviewHub* h = self.Get()) h->OnSubmitClicked();
    });
    submit.sceneObject().GetComponent<rw::Image>()->color = kPink;
    // The button was made with an empty caption, and its text is styled here. This needs
    // ui::MakeButton to put the caption's Text on the first child.
    rw::Text& caption = *submit.transform().children()[0]->sceneObject().GetComponent<rw::Text>();
    caption.text = "SUBMIT";
    caption.color = {1, 1, 1, 1};
    caption.outlineColor = kOutline;
    caption.outlineWidth = 4;
    // Starts disabled; the hub gets the button through submitBtn so that it can change this.
    submit.SetInteractable(false);
    hub.submitBtn = &submit;

    // x = 940 / 2 - 60 = 410, so the 100 wide hit area ends 10 inside the card's right edge.
    rw::Button& close = IconButton(body, "FeedbackCloseBtn", {kCardSize.x / 2 - 60, 215}, {100, 100}, [self] {
        if (InAppReviewHub* h = self.Get()) h->OnClose();
    });
    Picture(close.transform(), "CloseIcon", {0, 0}, {56, 56}, "icon_close", {0.62f, 0.52f, 0.66f, 1});

    hub.main = &rect;
    object.SetActive(false);
    return hub;
}
