#include "scenes/prefabs/choose_story_hub_prefab.h"

#include <algorithm>
#include <cmath>

#include "core/game_helper.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/ui_parts.h"

namespace {

using rw::vec2;
using rw::vec4;
using ui::Rect;
using ui::kInk;
using ui::kOutline;
using ui::kPink;

constexpr float kRadius = 420;        // the dial, in canvas units
constexpr float kSpokeDegrees = 2;    // a sector is drawn as thin wedges this wide
// Sector colours in turn: bright and far apart, so neighbours read apart.
constexpr vec4 kSectorColors[] = {
    {0.98f, 0.42f, 0.66f, 1}, {1.0f, 0.80f, 0.26f, 1}, {0.50f, 0.78f, 0.98f, 1},
    {0.55f, 0.86f, 0.56f, 1}, {0.78f, 0.62f, 0.96f, 1}, {1.0f, 0.60f, 0.38f, 1},
};

rw::Image& Fill(rw::SceneObject& object, vec4 color, const std::string& sprite = "") {
    rw::Image& image = object.AddComponent<rw::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// A bar from the dial's centre outward at `degrees` (0 up, positive to the left, as the needle turns).
rw::SceneObject& Spoke(rw::Transform& dial, const std::string& name, float degrees, float width, float length) {
    rw::SceneObject& spoke = ui::MakeRect(name, dial, {0, 0}, {width, length});
    Rect(spoke).pivot = {0.5f, 0};
    Rect(spoke).SetAnchoredPosition({0, 0});
    spoke.transform().SetLocalEulerAngles({0, 0, degrees});
    return spoke;
}

// Thin wedges filling from..to degrees with one colour, `length` long.
void Fan(rw::Transform& dial, const std::string& name, float from, float to, float length, vec4 color) {
    const int spokes = std::max(1, static_cast<int>(std::ceil((to - from) / kSpokeDegrees)));
    const float step = (to - from) / static_cast<float>(spokes);
    // A wedge's width at the rim, a little wider so neighbours overlap without gaps.
    const float width = 2 * length * std::tan(glm::radians(step * 0.5f)) * 1.15f + 1;
    for (int i = 0; i < spokes; ++i) {
        const float at = from + step * (static_cast<float>(i) + 0.5f);
        Fill(Spoke(dial, name + "." + std::to_string(i), at, width, length), color);
    }
}

void Sector(rw::Transform& dial, size_t index, int number, const SelectorValue& value) {
    const float from = std::min(value.AngleRange.x, value.AngleRange.y);
    const float to = std::max(value.AngleRange.x, value.AngleRange.y);
    Fan(dial, "Sector" + std::to_string(index), from, to, kRadius, kSectorColors[index % std::size(kSectorColors)]);
    // A thin dark line on each edge.
    Fill(Spoke(dial, "Edge" + std::to_string(index) + "a", from, 5, kRadius), kOutline);
    Fill(Spoke(dial, "Edge" + std::to_string(index) + "b", to, 5, kRadius), kOutline);
    // The sector's number, a third of the way in from the rim.
    const float mid = glm::radians((from + to) * 0.5f);
    const vec2 at{-std::sin(mid) * kRadius * 0.68f, std::cos(mid) * kRadius * 0.68f};
    ui::Label(dial, "Label" + std::to_string(index), at, {120, 90}, std::to_string(number), 64).outlineWidth = 6;
}

}  // namespace

std::vector<SelectorValue> DefaultSelectorValues() {
    return {
        {{-50, -17}, 0, 40},
        {{-17, 17}, 1, 20},
        {{17, 50}, 2, 40},
    };
}

ChooseStoryHub& MakeChooseStoryHub(const ChooseStoryHubOptions& options, GameHelper* helper) {
    rw::SceneObject& canvas = ui::MakeCanvas("ChooseStoryCanvas", options.sortingOrder);
    rw::SceneObject& panel = ui::Screen(canvas.transform(), "ChooseStoryHub");
    rw::SceneObject& body = ui::PanelFrame(panel, {900, 1000}, {0, 120}, 0.45f);
    ui::Label(body.transform(), "Title", {0, 390}, {820, 120}, "SPIN FOR YOUR STORY", 70, kPink).outlineWidth = 6;

    // The dial: a dark rim, the sectors, the needle and its cap, centred low so the fan opens upward.
    rw::SceneObject& dial = ui::MakeRect("Dial", body.transform(), {0, -240}, {2 * kRadius, 2 * kRadius});
    std::vector<SelectorValue> values = options.selectorValues.empty() ? DefaultSelectorValues() : options.selectorValues;
    // The fan behind the sectors: a dark rim over the needle's whole swing and a little more.
    const float swing = options.limitedAngle + 4;
    Fan(dial.transform(), "Rim", -swing, swing, kRadius + 16, kOutline);
    Fan(dial.transform(), "Face", -swing + 1, swing - 1, kRadius + 4, {1, 0.95f, 0.98f, 1});
    // Numbered from left to right as they read on screen (larger angles lie to the left).
    for (size_t i = 0; i < values.size(); ++i) {
        int number = 1;
        const float mid = values[i].AngleRange.x + values[i].AngleRange.y;
        for (const SelectorValue& v : values) number += v.AngleRange.x + v.AngleRange.y > mid;
        Sector(dial.transform(), i, number, values[i]);
    }

    rw::SceneObject& needle = ui::MakeRect("Needle", dial.transform(), {0, 0}, {0, 0});
    Fill(Spoke(needle.transform(), "Shadow", 0, 30, kRadius * 1.05f), {0.1f, 0.02f, 0.1f, 0.35f})
        .transform()
        .SetLocalPosition({6, -6, 0});
    Fill(Spoke(needle.transform(), "Pointer", 0, 22, kRadius * 1.05f), kInk);
    rw::SceneObject& tip = ui::MakeRect("Tip", needle.transform(), {0, kRadius * 1.05f}, {44, 44});
    Fill(tip, kPink, "circle");
    rw::SceneObject& cap = ui::MakeRect("Cap", dial.transform(), {0, 0}, {100, 100});
    Fill(cap, kInk, "circle");

    rw::Button& select = ui::MakeButton("SelectBtn", body.transform(), {0, -400}, {420, 140}, "STOP!", [] {});
    select.sceneObject().GetComponent<rw::Image>()->color = {1, 1, 1, 0.3f};
    if (!select.transform().children().empty()) {
        if (auto* caption = select.transform().children()[0]->sceneObject().GetComponent<rw::Text>()) {
            caption->color = kPink;
            caption->bold = true;
        }
    }
    select.SetInteractable(false);

    ChooseStoryHub& hub = panel.AddComponent<ChooseStoryHub>();
    hub.main = &body;
    hub.selector = &needle;
    hub.selectButton = &select;
    hub.selectorValues = std::move(values);
    hub.limitedAngle = options.limitedAngle;
    hub.rotatingSpeed = options.rotatingSpeed;
    panel.SetActive(false);

    if (!helper) helper = GameHelper::Instance();
    if (helper) helper->shooseStoryHub = &hub;
    return hub;
}
