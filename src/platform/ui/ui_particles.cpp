/*
 * Plays a burst of pictures as child objects, each with its own RectTransform and Image. Play
 * empties the list and fills it again, Update ages, moves and fades each entry until it expires,
 * and Clear destroys whatever is left when the component is disabled.
 */
#include "platform/ui/ui_particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace rw {

// Steps a 32-bit generator that wraps by unsigned overflow, then keeps the upper 24 bits. A float
// holds those exactly, so the result can be 0 but never reaches 1.
float UIParticles::Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void UIParticles::Start() {
    started_ = true;
    if (playOnEnable) Play();
}

// An enable that comes before Start is ignored, so the first burst is played once, by Start.
void UIParticles::OnEnable() {
    if (started_ && playOnEnable) Play();
}

void UIParticles::OnDisable() { Clear(); }

void UIParticles::Clear() {
    for (Particle& p : particles_) {
        if (SceneObject* o = p.object.Get()) Engine::Current().Destroy(*o);
    }
    particles_.clear();
}

int UIParticles::alive() const { return static_cast<int>(particles_.size()); }

void UIParticles::Play() {
    Clear();
    // Restarting from the seed makes every Play with the same settings repeat the same burst.
    state_ = seed * 2654435761u + 1;
    Engine& engine = Engine::Current();
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float angle = Next() * 6.2831853f;
        const float speed = speedMin + (speedMax - speedMin) * Next();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.size = sizeMin + (sizeMax - sizeMin) * Next();
        p.turn = (Next() * 2 - 1) * spin;
        p.color = colors.empty() ? vec4(1) : colors[static_cast<size_t>(i) % colors.size()];
        SceneObject& object = engine.CreateObject(sceneObject().name() + "Particle", &transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.sizeDelta = {p.size, p.size};
        auto& image = object.AddComponent<Image>();
        image.sprite = sprites.empty() ? std::string() : sprites[static_cast<size_t>(i) % sprites.size()];
        image.color = p.color;
        image.raycastTarget = false;
        p.object = &object;
        particles_.push_back(p);
    }
}

void UIParticles::Update() {
    if (particles_.empty()) return;
    const float dt = Time::unscaledDeltaTime();
    Engine& engine = Engine::Current();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.turn * dt;
        SceneObject* object = p.object.Get();
        if (!object) continue;
        // A lifetime of zero or less counts as already over, so the particle goes on its first
        // Update.
        const float life = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
        if (auto* rect = object->GetComponent<RectTransform>()) {
            rect->SetAnchoredPosition(p.position);
            // Shrinks to 40% of the starting size: 40 units become 28 at half life.
            const float s = p.size * (1 - 0.6f * life);
            rect->sizeDelta = {s, s};
        }
        object->transform().SetLocalEulerAngles({0, 0, p.angle});
        if (auto* image = object->GetComponent<Image>()) image->color = {p.color.r, p.color.g, p.color.b, p.color.a * (1 - life)};
        if (life >= 1) engine.Destroy(*object);
    }
    // Entries are dropped only after the loop, which also clears those whose object was destroyed
    // elsewhere.
    std::erase_if(particles_, [this](const Particle& p) {
        const SceneObject* o = p.object.Get();
        return !o || o->destroyRequested() || (lifetime > 0 ? p.age >= lifetime : true);
    });
}

}  // namespace rw
