/*
 * Rebuilds an effect's particles on demand instead of storing them. Play, Stop and Clear write
 * time stamps, and ForEachAlive turns those stamps into the index and age of each live particle.
 * Sample and ParticleCountAt both use that walk, so the count and the picture agree for the same
 * time. Everything random about a particle is hashed from the seed, the play count and its index,
 * so sampling the same moment twice gives the same result.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/render/render_world.h"

namespace rw {
namespace {

constexpr float kInfinity = 1e30f;

// Without a running engine the time is 0, so every stamp and query then refers to the same
// instant.
float Now() {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().time : 0.0f;
}

// A well-mixed 32-bit hash (lowbias32), so particle k's randomness needs no state.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps the top 24 bits, which a float holds exactly, so the result starts at 0 and stays below 1;
// 0x80000000 gives 0.5.
float Unit(uint32_t h) { return static_cast<float>(h >> 8) / static_cast<float>(1u << 24); }

}  // namespace

void ParticleSystem::OnEnable() {
    GetRenderWorld().particles().Add(this, slot_);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    GetRenderWorld().particles().Remove(this, slot_);
    playing_ = false;
}

void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = Now();
    stopTime_ = kInfinity;
    clearTime_ = -kInfinity;  // a new play forgets the old particles' clearing
    // Feeds the hashes, so each play scatters differently; 0 means never played.
    ++playCount_;
    origin_ = transform().position();
    orientation_ = transform().rotation();
}

void ParticleSystem::Stop(bool clear) {
    const float now = Now();
    // The earliest stop wins: calling Stop again later does not lengthen the emission.
    stopTime_ = std::min(stopTime_, now);
    if (clear) clearTime_ = now + 1e-6f;
}

void ParticleSystem::Clear() { clearTime_ = Now() + 1e-6f; }

bool ParticleSystem::isEmitting() const {
    if (!playing_) return false;
    const float now = Now();
    const float end = std::min(stopTime_, loop ? kInfinity : playTime_ + duration);
    return now < end;
}

bool ParticleSystem::isPlaying() const {
    if (!playing_) return false;
    const float now = Now();
    // A stopped effect is no longer playing even while its particles are in flight; IsAlive
    // answers for those.
    if (now >= stopTime_) return false;
    return loop || now - playTime_ < duration + startLifetime;
}

bool ParticleSystem::IsAlive() const { return ParticleCountAt(Now()) > 0; }

ParticleSystem::Cone ParticleSystem::EmitCone(quat orientation) const {
    // A direction too short to normalize becomes +y, which avoids dividing by zero.
    const vec3 dir = glm::length(direction) > 1e-6f ? glm::normalize(direction) : vec3(0, 1, 0);
    return {orientation * glm::rotation(vec3(0, 1, 0), dir),
            std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)))};
}

vec3 ParticleSystem::EmitDirection(uint32_t index, const Cone& cone) const {
    const uint32_t base = Hash(seed * 0x9e3779b9U ^ Hash(playCount_ * 0x85ebca6bU ^ index));
    const float u = Unit(Hash(base ^ 1)), v = Unit(Hash(base ^ 2));
    // Uniform within a cone of half-angle spreadAngle around +y.
    const float cosMax = cone.cosMax;
    // Stepping evenly in the cosine, not the angle, keeps directions from crowding at the axis.
    // With spreadAngle 60, cosMax is 0.5, so u = 0.5 gives cosT = 0.75.
    const float cosT = 1 - u * (1 - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    const float phi = v * 6.2831853f;
    return cone.toWorld * vec3(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
}

template <class F>
void ParticleSystem::ForEachAlive(float now, F&& f) const {
    // Before the first Play the stamps are only defaults and would describe a burst at time 0.
    if (playCount_ == 0) return;
    const float life = std::max(startLifetime, 1e-4f);
    const float emitEnd = std::min(stopTime_, loop ? kInfinity : playTime_ + duration);
    auto visit = [&](uint32_t index, float born) {
        if (born < clearTime_ || born > now) return;
        const float age = now - born;
        // Drops a particle at exactly its full life, so the fraction passed to f stays below 1.
        if (age >= life) return;
        f(index, age / life, age);
    };
    for (int i = 0; i < burstCount; ++i) visit(static_cast<uint32_t>(i), playTime_);
    if (rateOverTime > 0) {
        const float step = 1.0f / rateOverTime;
        // Only births within the last lifetime can still be alive, so a long loop costs no more
        // than a short one. At rate 10 and life 1, 5.05 s after Play, k runs from 41 to 50.
        const float from = std::max(playTime_, now - life);
        const float to = std::min(now, emitEnd - 1e-6f);
        if (to < from) return;
        long first = static_cast<long>(std::ceil((from - playTime_) / step));
        long last = static_cast<long>(std::floor((to - playTime_) / step));
        for (long k = std::max(0L, first); k <= last; ++k) {
            // Stream indexes start after the burst's, so the two never share random values.
            visit(static_cast<uint32_t>(burstCount) + static_cast<uint32_t>(k), playTime_ + step * static_cast<float>(k));
        }
    }
}

size_t ParticleSystem::ParticleCountAt(float now) const {
    size_t n = 0;
    ForEachAlive(now, [&](uint32_t, float, float) { ++n; });
    return n;
}

// Appends to out without emptying it.
void ParticleSystem::Sample(float now, std::vector<Particle>& out) const {
    // With localSpace the whole cloud follows the current transform; otherwise it keeps the pose
    // stored by Play.
    const vec3 origin = localSpace ? transform().position() : origin_;
    const quat orient = localSpace ? transform().rotation() : orientation_;
    const vec3 gravity(0, -9.81f * gravityModifier, 0);
    const Cone cone = EmitCone(orient);
    ForEachAlive(now, [&](uint32_t index, float t, float age) {
        const vec3 dir = EmitDirection(index, cone);
        const uint32_t h = Hash(seed ^ Hash(index * 0x27d4eb2dU + playCount_));
        const float speed = startSpeed * (0.6f + 0.4f * Unit(Hash(h ^ 3)));
        vec3 start = origin;
        if (shapeRadius > 0) start += dir * (shapeRadius * Unit(Hash(h ^ 4)));
        Particle p;
        // Position comes straight from the age, so no earlier frame is needed and skipped frames
        // do not matter.
        p.position = start + dir * speed * age + 0.5f * gravity * age * age;
        const vec4 born = randomStartColor ? (Hash(h ^ 6) & 1u ? startColor2 : startColor) : startColor;
        p.color = glm::mix(born, endColor, t);
        p.size = startSize * glm::mix(1.0f, endSizeFactor, t) * (0.75f + 0.5f * Unit(Hash(h ^ 5)));
        out.push_back(p);
    });
}

}  // namespace rw
