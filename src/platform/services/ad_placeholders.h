#pragma once
// AdPlaceholders: what the local advert SDK draws in place of adverts, on a canvas above
// everything else that survives scene loads: a full-screen panel with a countdown and a close
// button, and strips (banners) and rectangles (MRECs) at their positions.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"
#include "platform/services/ad_mediation.h"

namespace rw {

class Button;
class Canvas;
class Text;

class AdPlaceholders {
public:
    static constexpr int kSortingOrder = 30000;

    struct Handlers {
        std::function<void()> close;                         // the close button
        std::function<void()> click;                         // a tap on the full-screen advert
        std::function<void(const std::string&)> viewClick;   // a tap on a banner or MREC
    };

    AdPlaceholders(Engine& engine, Handlers handlers);
    ~AdPlaceholders();

    void ShowFullscreen(const std::string& title, int secondsLeft);
    void SetCountdown(int secondsLeft);
    void HideFullscreen();

    void ShowView(const std::string& adUnitId, bool mrec, AdViewPosition position);
    void HideView(const std::string& adUnitId);

    // For tests: the objects on screen (nullptr when hidden).
    SceneObject* fullscreenPanel() const;
    Button* closeButton() const;
    Text* countdownText() const;
    SceneObject* view(const std::string& adUnitId) const;

private:
    Canvas& EnsureCanvas();
    void Listen(Button& button, std::function<void()> onClick);

    Engine& engine_;
    Handlers handlers_;
    Ref<Canvas> canvas_;
    Ref<SceneObject> fullscreen_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    std::map<std::string, Ref<SceneObject>> views_;
    std::vector<ScopedConnection> clicks_;  // the buttons' clicks, ended with this
};

}  // namespace rw
