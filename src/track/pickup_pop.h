#pragma once
// The burst of particles a pickup leaves where it was taken: an object of its own, since the
// pickup itself is switched off at once, that removes itself when the burst has played out.
#include <string_view>

#include "platform/engine/math.h"

namespace rw {
class SceneObject;
}

struct PickupPop {
    static constexpr float kLifetime = 1.5f;  // seconds; longer than any authored burst lives

    // Plays the named particle preset at position, tinted; nothing when the preset is not loaded
    // (a test world without data). Returns the burst's object, or null.
    static rw::SceneObject* Play(std::string_view preset, rw::vec3 position, rw::vec4 tint);
};
