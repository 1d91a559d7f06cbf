/*
 * Keeps a component's enabled flag and passes real changes on to the engine, which edits its frame
 * lists and runs the hooks.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace rw {

Component::~Component() { EndConnections(); }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Only the flag changes here; Engine::ActivateComponent and EndAwakeBatch read it later.
    if (!owner_->activeInHierarchy() || !awoken_) return;
    Engine& engine = Engine::Current();
    if (enabled) engine.EnableComponent(*this);
    else engine.DisableComponent(*this);
}

}  // namespace rw
