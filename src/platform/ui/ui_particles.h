#pragma once
// UIParticles: a burst of small pictures on the interface (confetti, sparkles), drawn with the
// canvas like any image: each flies out from the element's centre, falls under `gravity`,
// turns, shrinks and fades over its life, and is gone at its end. With playOnEnable it plays
// before its first frame and each time its object is enabled again; else on Play().
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace rw {

class Image;

class UIParticles : public Component {
public:
    int count = 24;
    std::vector<std::string> sprites{"circle"};  // chosen in turn
    std::vector<vec4> colors{{1, 1, 1, 1}};      // chosen in turn
    float speedMin = 400, speedMax = 900;        // canvas units per second
    float gravity = -1200;                       // canvas units per second squared (negative: down)
    float sizeMin = 24, sizeMax = 48;
    float lifetime = 1.2f;                       // seconds (real time: it plays while the game is paused)
    float spin = 360;                            // degrees per second, at most
    bool playOnEnable = true;
    unsigned seed = 1;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void Clear();
    int alive() const;

private:
    struct Particle {
        Ref<SceneObject> object;
        vec2 position{0}, velocity{0};
        float size = 0, angle = 0, turn = 0, age = 0;
        vec4 color{1};
    };
    float Next();  // 0..1, from seed

    std::vector<Particle> particles_;
    unsigned state_ = 1;
    bool started_ = false;
};

}  // namespace rw
