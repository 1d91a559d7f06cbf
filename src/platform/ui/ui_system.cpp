/*
 * Turns the registered canvases into one ordered list of graphics and uses that list both for
 * drawing and, read backwards, for finding what the pointer hits. Each frame BeginFrame lays out
 * again if the screen size changed, then delivers the pointer, then passes typing to the selected
 * field. A press fixes its targets at the moment it lands, and later movement and the release go
 * to those targets, not to whatever is under the pointer by then. Targets and the selection are
 * held as Refs, because handlers may destroy objects while events are being delivered.
 */
#include "platform/ui/ui_system.h"

#include "platform/ui/rect_mask.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"

namespace rw {
namespace {

template <class I>
bool HasHandler(const SceneObject& o) {
    // Disabled handlers do not count, so a press passes through them to a handler further up.
    for (auto& c : o.components()) {
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from o upwards with an active handler of I.
template <class I>
SceneObject* FindHandler(SceneObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<I>(t->sceneObject())) return &t->sceneObject();
    }
    return nullptr;
}

template <class I, class F>
void Execute(SceneObject* o, F&& call) {
    if (!o) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components()) {
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    }
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        I* handler = dynamic_cast<I*>(c);
        Engine::SafeCall("pointer event", c, [&] { call(*handler); });
    }
}

void LayoutTree(Transform& t) {
    SceneObject& o = t.sceneObject();
    // The parent goes first, because a child's anchors are fractions of its parent's rectangle.
    if (auto* rt = o.GetComponent<RectTransform>()) rt->ApplyLayout();
    for (Transform* child : t.children()) LayoutTree(*child);
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), input_(engine.System<Input>()) {}

bool UISystem::IsPointerOverUIObject() {
    Engine* e = Engine::TryCurrent();
    return e && e->System<UISystem>().IsPointerOverUI();
}

void UISystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

// Only root canvases whose whole parent chain is active take part. Lower sortingOrder comes first
// and is therefore drawn underneath; equal values fall back to order_.
std::vector<Canvas*> UISystem::SortedRoots() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        if (c->isRootCanvas() && c->sceneObject().activeInHierarchy()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->order_ < b->order_;
    });
    return roots;
}

void UISystem::Layout() {
    // Remembered so that BeginFrame and RaycastAll can tell when the screen size has changed and
    // the layout is out of date.
    lastScreen_ = {Screen::width(), Screen::height()};
    for (Canvas* c : canvases_) {
        // Each tree once, from its top canvas.
        Transform* top = &c->transform();
        bool nested = false;
        for (Transform* t = top->parent(); t; t = t->parent()) {
            if (t->sceneObject().GetComponent<Canvas>()) { nested = true; break; }
        }
        if (!nested) LayoutTree(*top);
    }
}

// Walks the hierarchy parent first and appends graphics in drawing order. Alpha, blocking and clip
// are passed by value, so what a mask or group changes reaches its own object and descendants but
// not its siblings.
void UISystem::Collect(Canvas& root, std::vector<UIDrawItem>& out) {
    struct Walker {
        Canvas& root;
        std::vector<UIDrawItem>& out;
        void Visit(SceneObject& o, float alpha, bool blocks, bool clipped, Rect clip) {
            if (!o.activeSelf()) return;
            if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
                if (auto* rect = o.GetComponent<RectTransform>()) {
                    const Rect r = rect->screenRect();
                    if (clipped) {
                        // Intersects with the outer mask. Spans 0..100 and 60..160 leave 60..100;
                        // spans 0..50 and 80..120 would give a width of -30, which is held at 0.
                        const vec2 lo = glm::max(r.min(), clip.min()), hi = glm::min(r.max(), clip.max());
                        clip = {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
                    } else {
                        clip = r;
                    }
                    clipped = true;
                }
            }
            // A nested canvas with its own sorting is left out together with its subtree. The root
            // is exempt, or a root with overrideSorting set would collect nothing.
            if (&o != &root.sceneObject()) {
                if (auto* c = o.GetComponent<Canvas>(); c && c->overrideSorting && c->enabled()) return;
            }
            if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
                alpha *= g->alpha;
                // Once a group turns raycasts off, a group further down cannot turn them on again.
                blocks = blocks && g->blocksRaycasts;
            }
            for (auto& c : o.components()) {
                if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled()) {
                    out.push_back({gr, &root, alpha, blocks, clipped, clip});
                }
            }
            for (Transform* child : o.transform().children()) Visit(child->sceneObject(), alpha, blocks, clipped, clip);
        }
    };
    if (!root.enabled()) return;
    Walker{root, out}.Visit(root.sceneObject(), 1.0f, true, false, Rect{});
}

std::vector<UIDrawItem> UISystem::CollectDrawList() {
    Layout();
    std::vector<UIDrawItem> out;
    for (Canvas* c : SortedRoots()) Collect(*c, out);
    const float now = engine_.time().unscaledTime;
    // Looks are refreshed after collecting and before returning; the items point at the graphics
    // themselves, so the caller sees the updated state.
    for (auto& item : out) {
        SceneObject& o = item.graphic->sceneObject();
        if (auto* b = o.GetComponent<Button>()) b->RefreshLook();
        if (auto* f = o.GetComponent<InputField>()) f->RefreshLook(now);
    }
    return out;
}

// Uses the positions of the last layout and lays out again only if the screen size differs. A
// graphic must be a raycast target, be unblocked by groups, lie inside its clip and contain the
// point in its own rectangle; one without a RectTransform is never hit.
std::vector<Graphic*> UISystem::RaycastAll(vec2 p) {
    if (glm::ivec2(Screen::width(), Screen::height()) != lastScreen_) Layout();
    std::vector<UIDrawItem> items;
    for (Canvas* c : SortedRoots()) Collect(*c, items);
    std::vector<Graphic*> hits;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || !it->blocksRaycasts) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;  // masked out here
        RectTransform* rt = g->rectTransform();
        if (rt && rt->ContainsScreenPoint(p)) hits.push_back(g);
    }
    return hits;
}

Graphic* UISystem::Raycast(vec2 p) {
    std::vector<Graphic*> hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

bool UISystem::IsPointerOverUI() { return Raycast(input_.pointer().position) != nullptr; }

void UISystem::Select(InputField* field) {
    InputField* old = selected_.Get();
    if (old == field) return;
    // The selection changes before either field is told, so code they run that asks for selected()
    // or calls Select again already sees the new field.
    selected_ = Ref<InputField>(field);
    if (old) old->DeactivateInputField();
    if (field) field->ActivateInputField();
}

void UISystem::BeginFrame() {
    if (glm::ivec2(Screen::width(), Screen::height()) != lastScreen_ && !canvases_.empty()) Layout();
    // The pointer comes first, so a press that changes the selection decides which field gets this
    // frame's typing.
    DeliverPointer();
    UpdateSelected();
    // While a field takes typing, letters and arrows are text, not steering.
    input_.SetTextInputActive(selected_.Get() != nullptr);
}

void UISystem::UpdateSelected() {
    InputField* f = selected_.Get();
    if (!f) return;
    // A field that lost focus or was disabled by other means is simply forgotten here, without a
    // call to deactivate it.
    if (!f->isActiveAndEnabled() || !f->isFocused()) {
        selected_.Reset();
        return;
    }
    const bool backspace = input_.keyDown(Key::Backspace);
    const bool enter = input_.keyDown(Key::Enter);
    if (!input_.text().empty() || backspace || enter) f->TakeTyping(input_.text(), backspace, enter);
}

// Runs one press from down through held frames to release. Without canvases there is nothing to
// hit, but a press already under way is still carried to its end.
void UISystem::DeliverPointer() {
    const PointerState& p = input_.pointer();
    if (canvases_.empty() && !pressActive_) return;
    pointer_.position = p.position;
    pointer_.delta = p.delta;

    if (p.down) {
        SceneObject* hit = nullptr;
        if (Graphic* g = Raycast(p.position)) hit = &g->sceneObject();
        // Starts a fresh record so that nothing from the previous press carries over.
        pointer_ = PointerEventData{};
        pointer_.position = p.position;
        pointer_.pressPosition = p.position;
        pointer_.pointerEnter = hit;
        SceneObject* down = FindHandler<IPointerDownHandler>(hit);
        SceneObject* click = FindHandler<IPointerClickHandler>(hit);
        SceneObject* drag = FindHandler<IDragHandler>(hit);
        downTarget_ = down;
        clickTarget_ = click;
        dragTarget_ = drag;
        pointer_.pointerPress = down ? down : click;
        pointer_.pointerDrag = drag;
        pressActive_ = true;
        lastHeldDelta_ = vec2(0);
        // A graphic with no pointer handler on itself or its parents does not claim the press,
        // even if it was hit.
        if (down || click || drag || FindHandler<IPointerUpHandler>(hit)) input_.ClaimPointer();
        // A press anywhere but on the field being edited ends its edit.
        if (InputField* sel = selected_.Get(); sel && (!down || down != &sel->sceneObject())) Select(nullptr);
        // Comes after the old field is let go, so a handler that selects its own field here is not
        // undone.
        Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
        return;
    }
    if (!pressActive_) return;

    if (p.held) {
        if (p.delta != vec2(0)) {
            lastHeldDelta_ = p.delta;
            if (SceneObject* drag = dragTarget_.Get()) {
                // Distance is measured from the press point: with a threshold of 10, a press at
                // (100, 100) starts dragging at (106, 108). Once started, the drag goes on even if
                // the pointer returns. The starting frame sends both the begin event and a drag
                // event.
                if (!pointer_.dragging && glm::length(p.position - pointer_.pressPosition) >= dragThreshold) {
                    pointer_.dragging = true;
                    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
                }
                // Checked again because the begin handler may have destroyed the target.
                if (pointer_.dragging && dragTarget_) {
                    Execute<IDragHandler>(dragTarget_.Get(), [&](IDragHandler& h) { h.OnDrag(pointer_); });
                }
            }
        }
        return;
    }

    // Held frames have returned above, so a press also ends when the pointer is no longer held but
    // no up was reported.
    if (p.up || !p.held) {
        // The movement of the last frame that moved, for swipes read at release.
        if (pointer_.delta == vec2(0)) pointer_.delta = lastHeldDelta_;
        SceneObject* hit = nullptr;
        if (Graphic* g = Raycast(p.position)) hit = &g->sceneObject();
        pointer_.pointerEnter = hit;
        Ref<SceneObject> hitRef(hit);  // the up handlers may destroy it at once
        // The up event goes to the object that took the press, wherever the pointer is now;
        // without a down handler, the click target gets it.
        SceneObject* upTarget = downTarget_ ? downTarget_.Get() : clickTarget_.Get();
        Execute<IPointerUpHandler>(upTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        SceneObject* click = clickTarget_.Get();
        // Counts as a click only if the release resolves to the same handler as the press.
        // Pressing a button's label and releasing on its icon still clicks, while sliding off onto
        // something else does not.
        if (click && FindHandler<IPointerClickHandler>(hitRef.Get()) == click) {
            Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
        }
        if (pointer_.dragging && dragTarget_) {
            Execute<IEndDragHandler>(dragTarget_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
        }
        // The targets are cleared last, since the up, click and end-drag calls above all read
        // them.
        pressActive_ = false;
        downTarget_.Reset();
        clickTarget_.Reset();
        dragTarget_.Reset();
        pointer_.dragging = false;
    }
}

}  // namespace rw
