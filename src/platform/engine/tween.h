#pragma once
// Tweens. (Manager interface used by the engine; see tween.cpp.)

namespace rw {

class Engine;

class TweenManager {
public:
    explicit TweenManager(Engine& engine) : engine_(engine) {}
    ~TweenManager();
    // Frame step 7.
    void UpdateAll();

private:
    Engine& engine_;
};

}  // namespace rw
