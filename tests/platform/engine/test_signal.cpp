// Signal: order, owners that go, changes made during an Invoke, connection lifetimes, errors,
// threads.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/signal.h"
#include "platform/engine/tween.h"
#include "support/log_capture.h"

namespace rw {
namespace {

// Has no behaviour; it only serves as the owner of connections.
struct Holder : Component {};

// One signal, a few listeners and what they were called with.
struct World {
    // The listeners capture this object's address, so it must stay where it is for as long as they
    // are connected.
    explicit World(Engine& e) : engine(e) {}
    Engine& engine;
    Signal<int> signal;
    std::vector<std::string> calls;
    // Declared after the signal and so destroyed before it: scoped connections end while the
    // signal still exists.
    std::vector<ScopedConnection> held;

    // A component on an object of its own.
    Holder& Owner(const std::string& name) { return engine.CreateObject(name).AddComponent<Holder>(); }
    // A listener that records "name:value" and then does extra.
    std::function<void(int)> Record(const std::string& name, std::function<void(int)> extra = {}) {
        // Name and extra are copied into the listener, which outlives this call. The entry is
        // written before extra runs, so whatever a nested Invoke records comes after it.
        return [this, name, extra](int v) {
            calls.push_back(name + ":" + std::to_string(v));
            if (extra) extra(v);
        };
    }
    // Each listener gets an object of its own, so destroying one owner ends one connection.
    Connection Owned(const std::string& name, std::function<void(int)> extra = {}) {
        return signal.Connect(&Owner(name), Record(name, std::move(extra)));
    }
    // The returned handle refers to the same connection as the one in held. Either can end it, and
    // clearing held does.
    Connection Scoped(const std::string& name, std::function<void(int)> extra = {}) {
        Connection c = signal.ConnectUnowned(Record(name, std::move(extra)));
        held.emplace_back(c);
        return c;
    }
};

struct Case {
    const char* name;
    std::function<void(World&)> wire;     // connects the listeners
    std::function<void(World&)> between;  // after the first Invoke
    // The second list is also the expected number of connections left, since each live listener
    // records exactly one entry per Invoke.
    std::vector<std::string> first, second;
};

TEST(Signal, ListenersRunInOrderAndSkipWhatIsGoneOrEnded) {
    const std::vector<Case> cases = {
        {"in connection order, owned or not", [](World& w) {
             w.Owned("a");
             w.Scoped("b");
             w.signal.ConnectUnowned(w.Record("c"));
             w.Owned("d");
         }, {}, {"a:1", "b:1", "c:1", "d:1"}, {"a:2", "b:2", "c:2", "d:2"}},
        {"an owner destroyed at once is skipped", [](World& w) {
             w.Owned("a");
             Holder& b = w.Owner("b");
             w.signal.Connect(&b, w.Record("b"));
             w.engine.DestroyImmediate(b.sceneObject());
         }, {}, {"a:1"}, {"a:2"}},
        {"an owner destroyed by an earlier listener is skipped", [](World& w) {
             Holder& b = w.Owner("b");
             // Turns empty once the object is gone, which stops the second Invoke from destroying
             // it again.
             Ref<SceneObject> object(&b.sceneObject());
             w.Owned("a", [&w, object](int) { if (object) w.engine.DestroyImmediate(*object); });
             w.signal.Connect(&b, w.Record("b"));
         }, {}, {"a:1"}, {"a:2"}},
        {"an owner destroyed at the frame's end is called until then", [](World& w) {
             w.Owned("a");
             Holder& b = w.Owner("b");
             w.signal.Connect(&b, w.Record("b"));
             // Only queued here, so the first Invoke still reaches b; the frame run in between
             // carries it out.
             w.engine.Destroy(b.sceneObject());
         }, [](World& w) { w.engine.RunFrames(1); }, {"a:1", "b:1"}, {"a:2"}},
        {"only the owner's component counts, not its object", [](World& w) {
             Holder& b = w.Owner("b");
             w.signal.Connect(&b, w.Record("b"));
             // A second component on the same object. Destroying the first must not end this one's
             // connection.
             Holder& c = b.sceneObject().AddComponent<Holder>();
             w.signal.Connect(&c, w.Record("c"));
             w.engine.Destroy(b);
         }, [](World& w) { w.engine.RunFrames(1); }, {"b:1", "c:1"}, {"c:2"}},
        {"a later unowned listener disconnected during the Invoke is not called", [](World& w) {
             // The listener has to be connected before b but needs b's connection, so it shares a
             // cell that is filled afterwards.
             auto later = std::make_shared<Connection>();
             w.Owned("a", [later](int) { later->Disconnect(); });
             *later = w.Scoped("b");
         }, {}, {"a:1"}, {"a:2"}},
        {"a later owned listener disconnected during the Invoke is called this once", [](World& w) {
             auto later = std::make_shared<Connection>();
             // Unlike the unowned case above, the disconnected listener still gets the Invoke in
             // progress and is left out from the next one on.
             w.Owned("a", [later](int) { later->Disconnect(); });
             *later = w.Owned("b");
         }, {}, {"a:1", "b:1"}, {"a:2"}},
        {"a listener disconnecting itself", [](World& w) {
             auto self = std::make_shared<Connection>();
             *self = w.Scoped("a", [self](int) { self->Disconnect(); });
             w.Owned("b");
         }, {}, {"a:1", "b:1"}, {"b:2"}},
        {"a connection made during the Invoke is called from the next", [](World& w) {
             // Only the first Invoke connects "late"; without the check the second would connect
             // another.
             w.Owned("a", [&w](int v) { if (v == 1) w.Owned("late"); });
             w.Owned("b");
         }, {}, {"a:1", "b:1"}, {"a:2", "b:2", "late:2"}},
        {"a nested Invoke sees a connection made before it", [](World& w) {
             w.Owned("a", [&w](int v) {
                 // The nested Invoke calls this listener again with 10, and the check stops it
                 // from recursing further.
                 if (v != 1) return;
                 w.Owned("late");
                 // Walks the list as it is now: a, b, late. The outer Invoke then goes on with b
                 // alone, because it began before "late" was connected.
                 w.signal.Invoke(10);
             });
             w.Owned("b");
         }, {}, {"a:1", "a:10", "b:10", "late:10", "b:1"}, {"a:2", "b:2", "late:2"}},
        {"a scoped connection that went", [](World& w) {
             w.Scoped("a");
             w.Owned("b");
         }, [](World& w) { w.held.clear(); }, {"a:1", "b:1"}, {"b:2"}},
        {"a released scoped connection stays", [](World& w) { w.Scoped("a"); },
         [](World& w) {
             // Gives up ownership, so clearing the list no longer disconnects anything.
             w.held.back().Release();
             w.held.clear();
         }, {"a:1"}, {"a:2"}},
        {"DisconnectAll", [](World& w) {
             w.Owned("a");
             w.Scoped("b");
         }, [](World& w) { w.signal.DisconnectAll(); }, {"a:1", "b:1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the world, so that it is destroyed after the world's signal and connections.
        Engine engine;
        World w(engine);
        c.wire(w);
        w.signal.Invoke(1);
        EXPECT_EQ(w.calls, c.first);
        if (c.between) c.between(w);
        w.calls.clear();
        w.signal.Invoke(2);
        EXPECT_EQ(w.calls, c.second);
        EXPECT_EQ(w.signal.size(), c.second.size());  // what ended was let go
    }
}

// Invokes the signal from its OnDestroy, after the component before it had its own.
struct LastWords : Component {
    Signal<int>* signal = nullptr;
    // Uses the pointer unchecked, so it must be set before the object is destroyed.
    void OnDestroy() override { signal->Invoke(7); }
};

TEST(Signal, AnOwnersDestructionEndsItsConnectionsAfterItsOnDestroy) {
    Engine engine;
    Signal<int> signal;
    int calls = 0;
    SceneObject& o = engine.CreateObject("o");
    Holder& owner = o.AddComponent<Holder>();
    // Added after the owner so that its OnDestroy comes second, when the owner's connection must
    // already be over. The order of these two calls matters.
    o.AddComponent<LastWords>().signal = &signal;
    Connection c = signal.Connect(&owner, [&](int) { ++calls; });
    EXPECT_TRUE(c.connected());
    EXPECT_EQ(signal.size(), 1u);

    engine.Destroy(o);
    engine.RunFrames(1);
    EXPECT_EQ(calls, 0);  // not even from a later OnDestroy of its own object
    EXPECT_FALSE(c.connected());
    EXPECT_EQ(signal.size(), 0u);
    c.Disconnect();  // harmless
}

TEST(Signal, ConnectionsAndOwnersMayOutliveTheSignal) {
    Engine engine;
    Holder& owner = engine.CreateObject("o").AddComponent<Holder>();
    Connection owned, unowned;
    ScopedConnection scoped;
    {
        Signal<> signal;
        owned = signal.Connect(&owner, [] {});
        unowned = signal.ConnectUnowned([] {});
        // Assigned to a handle outside the block, so the connection ends with the signal and not
        // with the handle.
        scoped = signal.ConnectScoped([] {});
    }
    EXPECT_FALSE(owned.connected());
    EXPECT_FALSE(unowned.connected());
    EXPECT_FALSE(scoped.connected());
    // A handle whose signal is gone does nothing here.
    unowned.Disconnect();
    engine.DestroyImmediate(owner.sceneObject());  // ends what it owned: nothing left to touch
}

TEST(Signal, AListenerMayDestroyTheSignalItRunsFrom) {
    Engine engine;
    // Held in an optional so that a listener can destroy it by reset in the middle of its own
    // Invoke.
    auto signal = std::make_optional<Signal<int>>();
    std::vector<int> calls;
    signal->ConnectUnowned([&](int v) {
        calls.push_back(v);
        // Invoke is still on the stack at this point, so once the listener returns it must not
        // touch the signal. A 101 in calls would mean that it had gone on to the second listener.
        signal.reset();
    });
    signal->ConnectUnowned([&](int v) { calls.push_back(v + 100); });  // ended with the signal
    signal->Invoke(1);
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(Signal, ConnectingNeedsAnOwnerOrAnExplicitForm) {
    Engine engine;
    Signal<> signal;
    // A null owner is an error and does not quietly become an unowned connection.
    EXPECT_THROW(signal.Connect(nullptr, [] {}), std::invalid_argument);
    EXPECT_FALSE(signal.ConnectUnowned(nullptr).connected());  // an empty listener connects nothing
    EXPECT_TRUE(signal.empty());
}

// Starts a target-less tween from a listener, as the component that owns the listener.
struct Fader : Component {
    float alpha = 0;
    Component* seen = nullptr;
    Tween tween;
    void Listen(Signal<>& signal) {
        signal.Connect(this, [this] {
            // While the listener runs, the current component is the one it was connected with. The
            // tween made next has no target and takes its owner from there.
            seen = ComponentScope::Current();
            tween = Tweens::Float(0, 1, 1, [this](float v) { alpha = v; });
        });
    }
};

TEST(Signal, AListenerRunsAsItsOwner) {
    Engine engine;
    test::LogCapture log;
    Signal<> signal;
    Fader& fader = engine.CreateObject("fader").AddComponent<Fader>();
    fader.Listen(signal);
    // Called from outside any component, so the scope that the listener sees can only come from
    // the signal. It must be cleared again afterwards.
    signal.Invoke();
    EXPECT_EQ(fader.seen, &fader);
    EXPECT_EQ(ComponentScope::Current(), nullptr);
    engine.RunFrames(2);
    EXPECT_TRUE(fader.tween.IsActive());  // owned by the fader, so not refused
    EXPECT_GT(fader.alpha, 0);
    EXPECT_TRUE(log.errors().empty());
}

TEST(Signal, ErrorsAreLoggedOrLetThroughAsTheSignalSays) {
    Engine engine;
    test::LogCapture log;
    std::vector<std::string> calls;
    // Connects the same pair to either signal: one listener that throws, then one that shows
    // whether the walk went on.
    auto wire = [&](Signal<>& s) {
        s.ConnectUnowned([&] {
            calls.push_back("bad");
            throw std::runtime_error("listener failed");
        });
        s.ConnectUnowned([&] { calls.push_back("after"); });
    };

    Signal<> logged("test listener");
    wire(logged);
    // By default the error is logged with the signal's name and the next listener still runs.
    logged.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"bad", "after"}));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "listener failed (in test listener)");

    calls.clear();
    Signal<> strict("test listener", ListenerErrors::Propagate);
    wire(strict);
    // Here the exception leaves Invoke, the second listener is not reached and nothing is logged,
    // so the error count stays at 1.
    EXPECT_THROW(strict.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"bad"});
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(Signal, OtherThreadsMayConnectAndDisconnectWhileItIsInvoked) {
    Signal<int> signal;
    std::atomic<int> calls{0};
    Connection steady = signal.ConnectUnowned([&](int) { ++calls; });
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            while (!stop) {
                // Connected and dropped again on every pass, so the list keeps changing while the
                // main thread walks it. The listener counts nothing, which leaves calls at exactly
                // one per Invoke.
                ScopedConnection c = signal.ConnectScoped([](int) {});
                (void)signal.size();
            }
        });
    }
    for (int i = 0; i < 2000; ++i) signal.Invoke(i);
    // Must come before the joins, since the threads loop until they see it.
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(calls, 2000);
    EXPECT_EQ(signal.size(), 1u);
}

}  // namespace
}  // namespace rw
