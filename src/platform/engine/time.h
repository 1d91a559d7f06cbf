#pragma once
// Engine time of the current frame. Static reads of the running engine's clock.

namespace rw {

struct TimeState {
    float deltaTime = 0;           // game time of this frame (scaled)
    float unscaledDeltaTime = 0;   // real time of this frame
    float fixedDeltaTime = 0.02f;  // one physics step
    float time = 0;                // game time since start
    float unscaledTime = 0;        // real time since start
    float fixedTime = 0;           // game time of the current physics step
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // real time a frame may count; the engine's step cap may cut more
    int frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedTimeStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool inFixedTimeStep();
};

}  // namespace rw
