#pragma once
// ReviewDialog: the local store's rating dialog on a canvas above the game: a title, five star
// buttons and "Not now".
#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace rw {

class Button;
class Canvas;

class ReviewDialog {
public:
    static constexpr int kSortingOrder = 30100;

    // onStars(1..5) or onNotNow; the dialog is gone when either runs.
    ReviewDialog(Engine& engine, std::function<void(int)> onStars, std::function<void()> onNotNow);
    ~ReviewDialog();

    // For tests: star button i (0 to 4) and the "Not now" button.
    Button* starButton(int index) const;
    Button* notNowButton() const;
    SceneObject* root() const;

private:
    Engine& engine_;
    Ref<SceneObject> root_;
    std::vector<Ref<Button>> stars_;
    Ref<Button> notNow_;
};

}  // namespace rw
