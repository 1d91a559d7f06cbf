#include "platform/services/ad_placeholders.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rw {

namespace {

// Anchors and pivot are fractions of the parent and of the rectangle itself, with y running up;
// size and position are in canvas units.
RectTransform& AddRect(SceneObject& o, vec2 anchorMin, vec2 anchorMax, vec2 pivot, vec2 size, vec2 position) {
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return rt;
}

Text& AddLabel(Engine& engine, Transform& parent, const std::string& name, const std::string& text,
               float fontSize, vec2 size, vec2 position) {
    SceneObject& o = engine.CreateObject(name, &parent);
    AddRect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    Text& label = o.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.bold = true;
    label.color = {1, 1, 1, 1};
    return label;
}

// Anchor point of a view position on the canvas (x, y in 0..1).
vec2 AnchorOf(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft: return {0, 1};
        case AdViewPosition::TopCenter: return {0.5f, 1};
        case AdViewPosition::TopRight: return {1, 1};
        case AdViewPosition::Centered: return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft: return {0, 0.5f};
        case AdViewPosition::CenterRight: return {1, 0.5f};
        case AdViewPosition::BottomLeft: return {0, 0};
        case AdViewPosition::BottomCenter: return {0.5f, 0};
        case AdViewPosition::BottomRight: return {1, 0};
    }
    return {0.5f, 0};
}

}  // namespace

AdPlaceholders::AdPlaceholders(Engine& engine, Handlers handlers) : engine_(engine), handlers_(std::move(handlers)) {
    // Made now: a canvas enabled later, inside the frame's system loop, must not create it.
    engine_.System<UISystem>();
}

AdPlaceholders::~AdPlaceholders() {
    // The panel and the views were created under this canvas, so it is the one object destroyed
    // here.
    if (SceneObject* o = canvas_ ? &canvas_->sceneObject() : nullptr) engine_.Destroy(*o);
}

void AdPlaceholders::Listen(Button& button, std::function<void()> onClick) {
    // The buttons go at the end of a frame, maybe after this: their clicks must not reach it.
    std::erase_if(clicks_, [](const ScopedConnection& c) { return !c.connected(); });
    // The scoped connection is what ties the click to this object: the handlers capture `this`,
    // and dropping clicks_ ends them. Connections of buttons already gone are pruned above, so the
    // list does not grow with each advert shown.
    clicks_.push_back(button.onClick.ConnectScoped(std::move(onClick)));
}

Canvas& AdPlaceholders::EnsureCanvas() {
    if (Canvas* c = canvas_.Get()) return *c;
    SceneObject& o = engine_.CreateObject("AdPlaceholderCanvas");
    // Without this a scene change during an advert would take the canvas, and whatever is showing
    // on it, away.
    engine_.DontDestroyOnLoad(o);
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas_ = &canvas;
    return canvas;
}

void AdPlaceholders::ShowFullscreen(const std::string& title, int secondsLeft) {
    // A panel still up is replaced, so there is never a second one whose countdown and close
    // button nobody refers to.
    HideFullscreen();
    Canvas& canvas = EnsureCanvas();
    SceneObject& panel = engine_.CreateObject("AdPlaceholderPanel", &canvas.transform());
    RectTransform& rt = panel.AddComponent<RectTransform>();
    rt.Stretch();
    Image& back = panel.AddComponent<Image>();
    back.color = {0.08f, 0.08f, 0.12f, 1};   // raycast target: the game below sees no presses
    Button& body = panel.AddComponent<Button>();
    Listen(body, [this] { if (handlers_.click) handlers_.click(); });

    AddLabel(engine_, panel.transform(), "AdTitle", title, 64, {900, 120}, {0, 200});
    countdown_ = &AddLabel(engine_, panel.transform(), "AdCountdown", "", 120, {700, 200}, {0, -20});

    SceneObject& closeObject = engine_.CreateObject("AdClose", &panel.transform());
    // Anchor and pivot are both the top right corner, so the offset places the button's own corner
    // 40 units in from the right edge and 80 below the top.
    AddRect(closeObject, {1, 1}, {1, 1}, {1, 1}, {160, 160}, {-40, -80});
    Image& closeBack = closeObject.AddComponent<Image>();
    closeBack.color = {0.3f, 0.3f, 0.35f, 1};
    Button& close = closeObject.AddComponent<Button>();
    Listen(close, [this] { if (handlers_.close) handlers_.close(); });
    AddLabel(engine_, closeObject.transform(), "AdCloseLabel", "X", 80, {160, 160}, {0, 0});
    close_ = &close;
    fullscreen_ = &panel;
    SetCountdown(secondsLeft);
}

void AdPlaceholders::SetCountdown(int secondsLeft) {
    // 3 gives "Ad 3"; zero or less leaves the label empty. Does nothing when no panel is up.
    if (Text* t = countdown_.Get()) t->text = secondsLeft > 0 ? "Ad " + std::to_string(secondsLeft) : "";
}

void AdPlaceholders::HideFullscreen() {
    if (SceneObject* o = fullscreen_.Get()) {
        // Destroyed objects stay until the end of the frame, so the panel is switched off first to
        // vanish at once.
        o->SetActive(false);
        engine_.Destroy(*o);
    }
    // Reset here rather than left to the engine, so the accessors return nullptr straight after
    // hiding.
    fullscreen_.Reset();
    countdown_.Reset();
    close_.Reset();
}

void AdPlaceholders::ShowView(const std::string& adUnitId, bool mrec, AdViewPosition position) {
    // An id has one view, whichever kind it is; showing it again rebuilds it at the new position.
    HideView(adUnitId);
    Canvas& canvas = EnsureCanvas();
    SceneObject& o = engine_.CreateObject(mrec ? "MRecPlaceholder" : "BannerPlaceholder", &canvas.transform());
    const vec2 anchor = AnchorOf(position);
    // The MREC uses its anchor as pivot too, so it sits flush in its corner. The banner takes only
    // the anchor's y: BottomCenter {0.5, 0} gives anchors {0, 0} to {1, 0}, a strip along the
    // bottom edge whose width comes from the canvas, its own size adding 0.
    if (mrec) {
        // 300 x 250 points, three canvas units a point.
        AddRect(o, anchor, anchor, anchor, {900, 750}, {0, 0});
    } else {
        // Full width, 50 points high.
        AddRect(o, {0, anchor.y}, {1, anchor.y}, {0.5f, anchor.y}, {0, 150}, {0, 0});
    }
    Image& back = o.AddComponent<Image>();
    back.color = mrec ? vec4{0.85f, 0.85f, 0.9f, 1} : vec4{0.9f, 0.9f, 0.9f, 1};
    Button& button = o.AddComponent<Button>();
    // The id is captured by value, since the click comes long after the caller's string may have
    // gone.
    Listen(button, [this, adUnitId] { if (handlers_.viewClick) handlers_.viewClick(adUnitId); });
    Text& label = AddLabel(engine_, o.transform(), "AdLabel", mrec ? "MREC" : "Banner", mrec ? 96 : 56,
                           mrec ? vec2{900, 750} : vec2{1000, 150}, {0, 0});
    label.color = {0.2f, 0.2f, 0.25f, 1};
    views_[adUnitId] = &o;
}

void AdPlaceholders::HideView(const std::string& adUnitId) {
    auto it = views_.find(adUnitId);
    // Hiding a unit that is not on screen is allowed; callers need not check first.
    if (it == views_.end()) return;
    if (SceneObject* o = it->second.Get()) {
        o->SetActive(false);
        engine_.Destroy(*o);
    }
    views_.erase(it);
}

SceneObject* AdPlaceholders::fullscreenPanel() const { return fullscreen_.Get(); }
Button* AdPlaceholders::closeButton() const { return close_.Get(); }
Text* AdPlaceholders::countdownText() const { return countdown_.Get(); }
SceneObject* AdPlaceholders::view(const std::string& adUnitId) const {
    auto it = views_.find(adUnitId);
    return it == views_.end() ? nullptr : it->second.Get();
}

}  // namespace rw
