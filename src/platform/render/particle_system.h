#pragma once
// Particle effects: a burst and/or a steady stream of round sprites that fly out, fall and fade.
// Particles are not simulated: their state is a pure function of the time since Play, so a
// headless run pays nothing and a picture is reproducible.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rw {

struct Particle {
    vec3 position;
    vec4 color;
    float size;
};

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;   // plays when enabled, like a copied effect template
    bool loop = false;         // emits rateOverTime for ever instead of for `duration`
    float duration = 1.0f;     // seconds of emission when not looping
    int burstCount = 20;       // particles emitted at once on Play
    float rateOverTime = 0;    // particles per second while emitting
    float startLifetime = 1.0f;
    float startSpeed = 4.0f;
    float startSize = 0.25f;
    float endSizeFactor = 0.3f;  // size at the end of life, relative to startSize
    vec4 startColor{1, 1, 1, 1};
    vec4 endColor{1, 1, 1, 0};   // colour at the end of life (fades out by default)
    // With randomStartColor each particle starts at startColor or at startColor2, half and half
    // (glitter of two colours), then goes to endColor as usual.
    bool randomStartColor = false;
    vec4 startColor2{1, 1, 1, 1};
    float gravityModifier = 1.0f;  // times 9.81 downwards
    float spreadAngle = 60;        // degrees around the direction; 180 for all directions
    vec3 direction{0, 1, 0};       // local direction of emission
    float shapeRadius = 0;         // particles start within this radius of the object
    bool localSpace = false;       // particles move with the object (a sparkle that follows)
    std::string sprite = "circle";
    uint32_t seed = 1;

    void Play();
    // Stops emitting; live particles play out unless clear.
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const;   // emitting, or the effect still running
    bool isEmitting() const;
    bool IsAlive() const;     // any particle alive now

    // The live particles at game time `now`.
    void Sample(float now, std::vector<Particle>& out) const;
    size_t ParticleCountAt(float now) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    template <class F> void ForEachAlive(float now, F&& f) const;
    // The emission cone in the world, worked out once per sample rather than per particle.
    struct Cone {
        quat toWorld;  // +y to the cone's axis
        float cosMax;  // cosine of its half-angle
    };
    Cone EmitCone(quat orientation) const;
    vec3 EmitDirection(uint32_t index, const Cone& cone) const;

    bool playing_ = false;
    float playTime_ = 0;
    float stopTime_ = 1e30f;   // emission ends here (Stop)
    float clearTime_ = -1e30f; // particles born before this are gone (Clear)
    vec3 origin_{0};
    quat orientation_{1, 0, 0, 0};
    uint32_t playCount_ = 0;
    int slot_ = -1;
};

}  // namespace rw
