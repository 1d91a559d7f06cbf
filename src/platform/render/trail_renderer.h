#pragma once
// A fading ribbon behind a moving object: the path of the last `time` seconds.
#include <deque>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rw {

struct TrailPoint {
    vec3 position;
    float time;  // game time it was recorded
};

class TrailRenderer : public Component {
public:
    float time = 0.5f;         // seconds a point lives
    float startWidth = 0.5f;   // at the object
    float endWidth = 0.0f;     // at the oldest point
    vec4 startColor{1, 1, 1, 0.9f};
    vec4 endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    const std::deque<TrailPoint>& points() const { return points_; }

    // Records the object's position at `now` and forgets points older than `time`.
    void Record(float now);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::deque<TrailPoint> points_;
    int slot_ = -1;
};

}  // namespace rw
