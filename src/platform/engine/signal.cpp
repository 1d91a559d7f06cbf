/*
 * Keeps the ordered slot list behind a signal and decides whether a running Invoke may still call
 * a slot. Snapshot copies the live slots under the mutex and numbers the Invoke; End stamps a slot
 * with the latest number, and Callable compares the two. Listeners run after the lock is released,
 * so they may connect, disconnect or invoke again.
 */
#include "platform/engine/signal.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace rw {
namespace {
// Invokes are numbered across every signal, so a disconnect knows which had begun before it.
std::atomic<uint64_t> gInvokes{0};
}  // namespace

namespace detail {

bool SignalSlot::Callable(uint64_t invoke, Component*& who) const {
    if (ownerGone.load()) return false;
    if (!owned) return !ended.load();
    who = owner.Get();
    if (!who) return false;
    // If Invoke 7 was the last begun at the disconnect, endedAt is 7: Invoke 7 still calls the
    // slot and Invoke 8 does not.
    return !ended.load() || invoke <= endedAt.load();
}

void SignalSlot::End() {
    if (ended.load()) return;
    // Stored before ended, so a thread that sees ended set also sees the number that goes with it.
    endedAt.store(gInvokes.load());
    ended.store(true);
}

void SignalCore::Add(std::shared_ptr<SignalSlot> slot) {
    std::lock_guard lock(mutex_);
    PruneLocked();
    slots_.push_back(std::move(slot));
}

uint64_t SignalCore::Snapshot(std::vector<std::shared_ptr<SignalSlot>>& out) {
    std::lock_guard lock(mutex_);
    PruneLocked();
    out = slots_;
    return ++gInvokes;
}

void SignalCore::EndAll() {
    std::lock_guard lock(mutex_);
    for (auto& slot : slots_) slot->End();
    slots_.clear();
}

size_t SignalCore::LiveCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [](auto& s) { return s->live(); }));
}

void SignalCore::PruneLocked() {
    // An Invoke in progress keeps its own copy, so a pruned slot it still calls stays alive.
    std::erase_if(slots_, [](const std::shared_ptr<SignalSlot>& s) { return !s->live(); });
}

void RunListener(const char* what, Component* owner, ListenerErrors errors, void (*call)(void*), void* context) {
    if (errors == ListenerErrors::Propagate) {
        if (!owner) return call(context);
        ComponentScope scope(owner);
        call(context);
    } else if (owner) {
        Engine::SafeCall(what, owner, [&] { call(context); });
    } else {
        Engine::SafeCall(what, nullptr, [&] { call(context); });
    }
}

void ComponentConnections::Adopt(Component& owner, const std::shared_ptr<SignalSlot>& slot) {
    auto& list = owner.connections_;
    // Sweeps expired entries just when the push would have to grow the list, which spreads the
    // cost over many connects.
    if (list.size() == list.capacity()) {
        std::erase_if(list, [](const std::weak_ptr<SignalSlot>& w) { return w.expired(); });
    }
    list.push_back(slot);
}

}  // namespace detail

void Component::EndConnections() {
    for (auto& weak : connections_) {
        // ownerGone rather than End: it stops Invokes that have already begun, too.
        if (auto slot = weak.lock()) slot->ownerGone.store(true);
    }
    connections_.clear();
}

// ---------------------------------------------------------------- handles

void Connection::Disconnect() {
    if (auto slot = slot_.lock()) slot->End();
    slot_.reset();
}

bool Connection::connected() const {
    auto slot = slot_.lock();
    return slot && slot->live();
}

ScopedConnection& ScopedConnection::operator=(ScopedConnection&& other) noexcept {
    // Without this test a self-move would end the connection it is meant to keep.
    if (this != &other) {
        connection_.Disconnect();
        connection_ = std::exchange(other.connection_, {});
    }
    return *this;
}

}  // namespace rw
