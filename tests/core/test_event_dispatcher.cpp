// The event bus: order, duplicates, removal, the missing-entry warning, nested pushes, and
// listeners whose component is gone.
#include <gtest/gtest.h>

#include <any>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "platform/engine/engine.h"
#include "support/log_capture.h"
#include "support/world.h"

using rw::test::LogCapture;

namespace {

// The calls of all listeners in the order they ran. It is shared by every component type here, so
// one comparison checks both who was called and when; SetUp empties it for each test.
std::vector<std::string> gCalls;

// Two callbacks of the same signature on one object, so tests can tell a match on the object from
// a match on object and method.
struct Listener : rw::Component {
    std::string tag;
    void OnEvent(const EventPayload& p) {
        // Tag "a" with an int32_t 40 gives "a:40", and an empty payload gives "a:null". any_cast
        // wants the exact type, so any other payload throws.
        gCalls.push_back(tag + (p.has_value() ? ":" + std::to_string(std::any_cast<int32_t>(p)) : ":null"));
    }
    void Other(const EventPayload&) { gCalls.push_back(tag + ".other"); }
};

class EventDispatcherTest : public rw::test::WorldTest {
protected:
    void SetUp() override { gCalls.clear(); }

    // A listener component on an object of its own.
    template <class T = Listener>
    T& Make(const std::string& tag = "") {
        T& t = engine.CreateObject(tag).AddComponent<T>();
        // Only Listener has a tag. if constexpr drops this assignment for the other component
        // types, which would not compile with it.
        if constexpr (std::is_same_v<T, Listener>) t.tag = tag;
        return t;
    }

    LogCapture log;  // after the engine: sees this test's lines only
};

TEST_F(EventDispatcherTest, PushRunsCallbacksInRegistrationOrderWithThePayload) {
    Listener &a = Make("a"), &b = Make("b");
    EventDispatcher::Register(EventID::UpdateWeight, &a, &Listener::OnEvent);
    EventDispatcher::Register(EventID::UpdateWeight, &b, &Listener::OnEvent);
    // A second event on the same object: pushing UpdateWeight must not reach this callback.
    EventDispatcher::Register(EventID::StartFollow, &b, &Listener::Other);

    // The type is spelled out because the payload has to hold exactly the int32_t that the
    // listener casts to.
    EventDispatcher::Push(EventID::UpdateWeight, int32_t{40});
    EventDispatcher::Push(EventID::StartFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:40", "b:40", "b.other"}));
    EXPECT_TRUE(log.empty());
}

// Push, RemoveListener and RemoveEvent each meet an event nobody registered. All three give the
// same warning with the event's name, and nothing is thrown or called.
TEST_F(EventDispatcherTest, EventsWithoutAnEntryWarnWithTheirName) {
    EventDispatcher::Push(EventID::StartFollow);
    Listener& a = Make("a");
    EventDispatcher::RemoveListener(EventID::MattressJump, &a, &Listener::OnEvent);
    EventDispatcher::RemoveEvent(EventID::ShowNetworkError);

    EXPECT_EQ(log.Lines(rw::LogLevel::Warning),
              (std::vector<std::string>{"The id: StartFollow does not exist.", "The id: MattressJump does not exist.",
                                        "The id: ShowNetworkError does not exist."}));
    EXPECT_TRUE(gCalls.empty());
}

// Registrations are a list, not a set: a, b, a runs a twice, in those places. Removing a once
// takes the later entry and leaves a, b; taking the first would have left b, a.
TEST_F(EventDispatcherTest, DuplicateRegistrationRunsTwiceAndOneRemovalTakesOne) {
    Listener &a = Make("a"), &b = Make("b");
    EventDispatcher::Register(EventID::StopFollow, &a, &Listener::OnEvent);
    EventDispatcher::Register(EventID::StopFollow, &b, &Listener::OnEvent);
    EventDispatcher::Register(EventID::StopFollow, &a, &Listener::OnEvent);
    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:null", "b:null", "a:null"}));

    // The last occurrence goes; another method of the same object is a different callback.
    gCalls.clear();
    // This method was never registered for the event, so the list must stay as it is. Were the
    // object alone compared, this call would remove an entry too and only one call would remain
    // below.
    EventDispatcher::RemoveListener(EventID::StopFollow, &a, &Listener::Other);
    EventDispatcher::RemoveListener(EventID::StopFollow, &a, &Listener::OnEvent);
    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:null", "b:null"}));
}

// An event exists only while it has callbacks, so removing the last one makes a later push warn
// just as for an event never registered.
TEST_F(EventDispatcherTest, RemovingTheLastCallbackRemovesTheEntry) {
    Listener& a = Make("a");
    EventDispatcher::Register(EventID::MattressJump, &a, &Listener::OnEvent);
    EXPECT_TRUE(EventDispatcher::HasExist(EventID::MattressJump));
    EventDispatcher::RemoveListener(EventID::MattressJump, &a, &Listener::OnEvent);
    EXPECT_FALSE(EventDispatcher::HasExist(EventID::MattressJump));
    EventDispatcher::Push(EventID::MattressJump);
    EXPECT_EQ(log.Lines(rw::LogLevel::Warning), (std::vector<std::string>{"The id: MattressJump does not exist."}));

    // RemoveEvent, then the listener's own removal on destruction: one warning more.
    EventDispatcher::Register(EventID::MattressJump, &a, &Listener::OnEvent);
    EventDispatcher::RemoveEvent(EventID::MattressJump);
    // The entry is already gone, so this removal adds the second warning.
    EventDispatcher::RemoveListener(EventID::MattressJump, &a, &Listener::OnEvent);
    EXPECT_EQ(log.Lines(rw::LogLevel::Warning).size(), 2u);
    EXPECT_TRUE(gCalls.empty());
}

// Pushes another event and changes the list of the event being pushed.
struct Nester : rw::Component {
    // Has to be set before the event is pushed, since OnStop registers it.
    Listener* late = nullptr;
    // The registration and the removal both touch the list that is being run at that moment; the
    // last line starts a push inside the push.
    void OnStop(const EventPayload&) {
        gCalls.push_back("nester");
        EventDispatcher::Register(EventID::StopFollow, late, &Listener::OnEvent);
        EventDispatcher::RemoveListener(EventID::StopFollow, this, &Nester::OnStop);
        EventDispatcher::Push(EventID::UpdateWeight, int32_t{7});
    }
};

// The first push runs the list as it stood at the start: nester, then the inner push to its end,
// then after. The late listener has to wait. The second push sees the changed list, without nester
// and with late at the end.
TEST_F(EventDispatcherTest, NestedPushesRunAtOnceAndListChangesWaitForTheNextPush) {
    Listener &inner = Make("inner"), &after = Make("after"), &late = Make("late");
    Nester& nester = Make<Nester>();
    nester.late = &late;
    EventDispatcher::Register(EventID::UpdateWeight, &inner, &Listener::OnEvent);
    EventDispatcher::Register(EventID::StopFollow, &nester, &Nester::OnStop);
    EventDispatcher::Register(EventID::StopFollow, &after, &Listener::OnEvent);

    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"nester", "inner:7", "after:null"}));

    gCalls.clear();
    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"after:null", "late:null"}));
}

// Records its call before the cast, so the log shows that it was reached even when the cast
// throws.
struct Thrower : rw::Component {
    void OnEvent(const EventPayload& p) {
        gCalls.push_back("thrower");
        (void)std::any_cast<int32_t>(p);  // a listener that expects an integer
    }
};

// The payload is a string where an int32_t is expected. The exception passes through Push
// unchanged to the caller, and the listener registered after the failing one is not run.
TEST_F(EventDispatcherTest, AFailingListenerStopsThePushAndTheErrorReachesThePusher) {
    Thrower& t = Make<Thrower>();
    Listener& after = Make("after");
    EventDispatcher::Register(EventID::UpdateWeight, &t, &Thrower::OnEvent);
    EventDispatcher::Register(EventID::UpdateWeight, &after, &Listener::OnEvent);
    EXPECT_THROW(EventDispatcher::Push(EventID::UpdateWeight, std::string("heavy")), std::bad_any_cast);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"thrower"}));
}

// Four ways for a listener to go, each without RemoveListener. The event must then have no entry,
// and it must take a new listener normally afterwards.
TEST_F(EventDispatcherTest, AListenerWhoseComponentIsGoneIsNotCalledAndCountsAsRemoved) {
    struct Case {
        const char* name;
        void (*destroy)(rw::Engine&, rw::SceneObject&);
    };
    const Case cases[] = {
        {"Destroy", [](rw::Engine& e, rw::SceneObject& o) { e.Destroy(o); e.RunFrames(1); }},
        {"DestroyImmediate", [](rw::Engine& e, rw::SceneObject& o) { e.DestroyImmediate(o); }},
        {"component only", [](rw::Engine& e, rw::SceneObject& o) {
             // Removes the component alone, which shows that the dispatcher goes by the life of
             // the component and not of its object.
             e.Destroy(*o.GetComponent<Listener>());
             e.RunFrames(1);
         }},
        {"scene unload", [](rw::Engine& e, rw::SceneObject&) { e.scenes().LoadScene("Next"); }},
    };
    // An empty scene, there only so that loading it unloads the current one.
    engine.scenes().Register({"Next", nullptr, [](rw::Scene&, std::any&) {}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gCalls.clear();
        Listener& gone = Make("gone");  // registers and never removes itself
        EventDispatcher::Register(EventID::StartFollow, &gone, &Listener::OnEvent);
        c.destroy(engine, gone.sceneObject());

        EXPECT_FALSE(EventDispatcher::HasExist(EventID::StartFollow));
        // Finds nobody and warns, once per round; the count at the end of the test relies on it.
        EventDispatcher::Push(EventID::StartFollow);
        EXPECT_TRUE(gCalls.empty());
        auto& kept = Make("kept");
        engine.DontDestroyOnLoad(kept.sceneObject());
        EventDispatcher::Register(EventID::StartFollow, &kept, &Listener::OnEvent);
        EventDispatcher::Push(EventID::StartFollow);
        EXPECT_EQ(gCalls, std::vector<std::string>{"kept:null"});
        // This listener lives on after its round, so it must be taken off by hand, or the next
        // round would still find an entry for the event.
        EventDispatcher::RemoveListener(EventID::StartFollow, &kept, &Listener::OnEvent);
    }
    EXPECT_EQ(log.Lines(rw::LogLevel::Warning).size(), std::size(cases));  // one push each found nobody
}

// Changes what a later listener of the same push will meet.
struct Meddler : rw::Component {
    // All three pointers have to be set before the push, because OnStop uses them unchecked.
    rw::Engine* engine = nullptr;
    Listener* removed = nullptr;
    Listener* destroyed = nullptr;
    // Takes one listener off the list and destroys another while both still wait for their turn in
    // the same push.
    void OnStop(const EventPayload&) {
        gCalls.push_back("meddler");
        EventDispatcher::RemoveListener(EventID::StopFollow, removed, &Listener::OnEvent);
        engine->DestroyImmediate(destroyed->sceneObject());
    }
};

// Removal only affects later pushes, so the removed listener still gets this one. Whether a
// component is alive is judged when its turn comes, so the destroyed one is passed over.
TEST_F(EventDispatcherTest, InAPushARemovedListenerStillRunsButADestroyedOneDoesNot) {
    Listener &removed = Make("removed"), &destroyed = Make("destroyed");
    Meddler& meddler = Make<Meddler>();
    meddler.engine = &engine;
    meddler.removed = &removed;
    meddler.destroyed = &destroyed;
    // Must be registered first: the other two are only affected if they come after it in the list.
    EventDispatcher::Register(EventID::StopFollow, &meddler, &Meddler::OnStop);
    EventDispatcher::Register(EventID::StopFollow, &removed, &Listener::OnEvent);
    EventDispatcher::Register(EventID::StopFollow, &destroyed, &Listener::OnEvent);

    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"meddler", "removed:null"}));
    gCalls.clear();
    EventDispatcher::RemoveListener(EventID::StopFollow, &meddler, &Meddler::OnStop);
    // The removed listener is off the list and the destroyed one counts as removed, so once the
    // meddler goes the event has no entry left.
    EXPECT_FALSE(EventDispatcher::HasExist(EventID::StopFollow));
}

}  // namespace
