/*
 * Creates a short-lived object, dresses it with a particle preset, plays it and schedules its
 * removal.
 */
#include "track/pickup_pop.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/particle_preset.h"
#include "platform/render/particle_system.h"

rw::SceneObject* PickupPop::Play(std::string_view preset, rw::vec3 position, rw::vec4 tint) {
    const rw::ParticlePreset* found = rw::ParticlePresets::Shared().Find(preset);
    if (!found) return nullptr;
    rw::Engine& engine = rw::Engine::Current();
    rw::SceneObject& object = engine.CreateObject(std::string(preset));
    object.transform().SetPosition(position);
    auto& particles = object.AddComponent<rw::ParticleSystem>();
    // The preset is applied before Play, so the burst starts with its settings and tint.
    found->ApplyTo(particles, tint);
    particles.Play();
    // Removal is delayed by kLifetime, so a caller must not keep the returned pointer beyond that.
    engine.Destroy(object, kLifetime);
    return &object;
}
