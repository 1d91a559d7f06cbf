/*
 * Builds the rating card out of scene objects and reports the pressed button through two
 * callbacks. The constructor makes the whole tree, from canvas to shade to card to title and
 * buttons, and the destructor takes it down from the root. The root and the buttons are kept as
 * Ref and looked up through Get at each use, so callers of the accessors must expect null.
 */
#include "platform/services/review_dialog.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rw {

namespace {
SceneObject& Element(Engine& engine, const char* name, Transform& parent, vec2 size, vec2 position) {
    SceneObject& o = engine.CreateObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return o;
}

// The text goes on a child object of its own at offset zero, which leaves the parent free to carry
// the Image and Button.
Text& Label(Engine& engine, Transform& parent, const std::string& text, float fontSize, vec2 size, vec4 color) {
    SceneObject& o = Element(engine, "Label", parent, size, {0, 0});
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}
}  // namespace

ReviewDialog::ReviewDialog(Engine& engine, std::function<void(int)> onStars, std::function<void()> onNotNow)
    : engine_(engine) {
    engine_.System<UISystem>();
    SceneObject& root = engine_.CreateObject("ReviewDialogCanvas");
    engine_.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    root_ = &root;

    // A dimmed backdrop that takes every press, and the card on it.
    SceneObject& shade = engine_.CreateObject("Shade", &root.transform());
    shade.AddComponent<RectTransform>().Stretch();
    shade.AddComponent<Image>().color = {0, 0, 0, 0.55f};

    SceneObject& card = Element(engine_, "Card", shade.transform(), {900, 560}, {0, 0});
    card.AddComponent<Image>().color = {1, 1, 1, 1};
    SceneObject& titleArea = Element(engine_, "Title", card.transform(), {820, 100}, {0, 180});
    Text& title = Label(engine_, titleArea.transform(), "Enjoying the game?", 56, {820, 100}, {0.1f, 0.1f, 0.12f, 1});
    title.bold = true;
    for (int i = 0; i < 5; ++i) {
        // x runs through -320, -160, 0, 160 and 320; at 140 wide, neighbouring stars keep a gap of
        // 20.
        SceneObject& star = Element(engine_, "Star", card.transform(), {140, 140}, {-320.0f + 160.0f * i, 20});
        star.AddComponent<Image>().color = {0.98f, 0.76f, 0.1f, 1};
        Button& button = star.AddComponent<Button>();
        // A fresh constant for each star, captured by value because the handler outlives the loop;
        // i = 4 reports 5 stars.
        const int stars = i + 1;
        button.onClick.Connect(&button, [onStars, stars] { onStars(stars); });
        Label(engine_, star.transform(), std::to_string(stars), 56, {140, 140}, {1, 1, 1, 1});
        stars_.emplace_back(&button);
    }
    SceneObject& later = Element(engine_, "NotNow", card.transform(), {360, 110}, {0, -190});
    later.AddComponent<Image>().color = {0.9f, 0.9f, 0.92f, 1};
    Button& notNow = later.AddComponent<Button>();
    notNow.onClick.Connect(&notNow, [onNotNow] { onNotNow(); });
    Label(engine_, later.transform(), "Not now", 48, {360, 110}, {0.2f, 0.2f, 0.25f, 1});
    notNow_ = &notNow;
}

ReviewDialog::~ReviewDialog() {
    // Does nothing when the root has already gone.
    if (SceneObject* o = root_.Get()) {
        o->SetActive(false);
        engine_.Destroy(*o);
    }
}

Button* ReviewDialog::starButton(int index) const {
    // Both bounds are tested before the vector is touched: -1 and 5 give null, 4 gives the fifth
    // star.
    return index >= 0 && index < static_cast<int>(stars_.size()) ? stars_[index].Get() : nullptr;
}
Button* ReviewDialog::notNowButton() const { return notNow_.Get(); }
SceneObject* ReviewDialog::root() const { return root_.Get(); }

}  // namespace rw
