#pragma once
// Signal<Args...>: the one listener list of the engine (the event bus, UI events, service events,
// the scene-loaded notification).
//
//   button.onClick.Connect(this, [this] { Open(); });            // ends when this component goes
//   ScopedConnection c = ads.onAdLoaded.ConnectScoped(handler);  // ends when c goes
//   field.onEndEdit.ConnectUnowned(log);                         // for the signal's whole life
//
// Invoke calls, in order of connection, the listeners connected when it began; a connection
// made during an Invoke is called from the next one. A listener whose owner component is gone
// is skipped (and pruned) at once. A disconnect made during an Invoke: an owned listener (its
// owner still alive) is still called by the Invokes that had begun, an unowned one is not, since
// nothing says its captures still live. Invokes may nest.
//
// A component owns the connections made with it as owner: they end after its OnDestroy, and
// with its deletion at the latest. A connection with no component owner is held by a
// ScopedConnection, or made for the signal's life with ConnectUnowned.
//
// Listeners run with their owner as the current component (see ComponentScope), through
// Engine::SafeCall unless the signal lets errors through (ListenerErrors::Propagate: the first
// throw stops the Invoke and reaches its caller).
//
// Threads: connecting, disconnecting and invoking may happen on any thread, but a connection
// with an owner is made and invoked on the main thread, where components live.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace rw {

enum class ListenerErrors { Log, Propagate };

namespace detail {

struct SignalSlot {
    virtual ~SignalSlot() = default;
    bool owned = false;
    Ref<Component> owner;
    std::atomic<bool> ended{false};      // disconnected
    std::atomic<bool> ownerGone{false};  // its owner's teardown ended it
    std::atomic<uint64_t> endedAt{0};    // the last Invoke begun (anywhere) when it was disconnected

    bool live() const { return !ended.load() && !ownerGone.load(); }
    // Whether the Invoke numbered `invoke` calls it now; gives the owner to run it as.
    bool Callable(uint64_t invoke, Component*& who) const;
    void End();
};

template <class... Args>
struct TypedSlot final : SignalSlot {
    std::function<void(Args...)> fn;
};

// The untyped part of a signal: its connections, in order.
class SignalCore {
public:
    // Adds the slot; with an owner, the owner keeps it in its list.
    void Add(std::shared_ptr<SignalSlot> slot);
    // A numbered copy of the connections for one Invoke, ended ones pruned.
    uint64_t Snapshot(std::vector<std::shared_ptr<SignalSlot>>& out);
    void EndAll();
    size_t LiveCount() const;

private:
    void PruneLocked();
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<SignalSlot>> slots_;
};

// Runs call(context) as a listener: as its owner, guarded or not.
void RunListener(const char* what, Component* owner, ListenerErrors errors, void (*call)(void*), void* context);

// Lets a component hold the slots it owns.
struct ComponentConnections {
    static void Adopt(Component& owner, const std::shared_ptr<SignalSlot>& slot);
};

}  // namespace detail

// A handle to one connection; copies share it. Outliving the signal is fine.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SignalSlot> slot) : slot_(std::move(slot)) {}

    void Disconnect();
    bool connected() const;
    explicit operator bool() const { return connected(); }

private:
    std::weak_ptr<detail::SignalSlot> slot_;
};

// Ends its connection when it goes. Move-only.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept;
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    void Disconnect() { connection_.Disconnect(); }
    // Hands the connection back without ending it.
    Connection Release() { return std::exchange(connection_, {}); }
    bool connected() const { return connection_.connected(); }
    explicit operator bool() const { return connected(); }

private:
    Connection connection_;
};

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    // what names the listeners in error lines.
    explicit Signal(const char* what = "signal listener", ListenerErrors errors = ListenerErrors::Log)
        : what_(what), errors_(errors) {}
    ~Signal() { core_.EndAll(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Owned by owner: ends when that component is destroyed. An empty fn connects nothing.
    Connection Connect(Component* owner, Listener fn) {
        if (!owner) throw std::invalid_argument("Signal::Connect needs an owner; use ConnectScoped or ConnectUnowned");
        return Add(owner, std::move(fn));
    }
    // No owner: ends when the returned ScopedConnection goes.
    [[nodiscard]] ScopedConnection ConnectScoped(Listener fn) { return ScopedConnection(Add(nullptr, std::move(fn))); }
    // No owner, for as long as the signal lives: only for a listener whose captures outlive it.
    Connection ConnectUnowned(Listener fn) { return Add(nullptr, std::move(fn)); }

    void Invoke(const Args&... args) const {
        // Nothing of this signal is touched after the snapshot: a listener may destroy it.
        const char* what = what_;
        const ListenerErrors errors = errors_;
        std::vector<std::shared_ptr<detail::SignalSlot>> snapshot;
        const uint64_t invoke = core_.Snapshot(snapshot);
        for (const auto& slot : snapshot) {
            Component* owner = nullptr;
            if (!slot->Callable(invoke, owner)) continue;
            auto& fn = static_cast<detail::TypedSlot<Args...>&>(*slot).fn;
            auto call = [&] { fn(args...); };
            detail::RunListener(
                what, owner, errors, [](void* c) { (*static_cast<decltype(call)*>(c))(); }, &call);
        }
    }

    void DisconnectAll() { core_.EndAll(); }
    // Connections that have not ended.
    size_t size() const { return core_.LiveCount(); }
    bool empty() const { return size() == 0; }

private:
    Connection Add(Component* owner, Listener fn) {
        if (!fn) return {};
        auto slot = std::make_shared<detail::TypedSlot<Args...>>();
        slot->fn = std::move(fn);
        if (owner) {
            slot->owned = true;
            slot->owner = owner;
            detail::ComponentConnections::Adopt(*owner, slot);
        }
        Connection connection(slot);
        core_.Add(std::move(slot));
        return connection;
    }

    const char* what_;
    ListenerErrors errors_;
    mutable detail::SignalCore core_;
};

}  // namespace rw
