// The event bus: order, duplicates, removal, the missing-entry warning and nested pushes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "support/log_capture.h"

using rw::test::LogCapture;

namespace {

std::vector<std::string> gCalls;

struct Listener {
    std::string tag;
    void OnEvent(const EventPayload& p) {
        gCalls.push_back(tag + (p.has_value() ? ":" + std::to_string(std::any_cast<int32_t>(p)) : ":null"));
    }
    void Other(const EventPayload&) { gCalls.push_back(tag + ".other"); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventDispatcher::RemoveAllEvent();
        gCalls.clear();
    }
    void TearDown() override { EventDispatcher::RemoveAllEvent(); }
    LogCapture log;
};

TEST_F(EventDispatcherTest, PushRunsCallbacksInRegistrationOrderWithThePayload) {
    Listener a{"a"}, b{"b"};
    EventDispatcher::Register(EventID::UpdateWeight, &a, &Listener::OnEvent);
    EventDispatcher::Register(EventID::UpdateWeight, &b, &Listener::OnEvent);
    EventDispatcher::Register(EventID::StartFollow, &b, &Listener::Other);

    EventDispatcher::Push(EventID::UpdateWeight, int32_t{40});
    EventDispatcher::Push(EventID::StartFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:40", "b:40", "b.other"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, EventsWithoutAnEntryWarnWithTheirName) {
    EventDispatcher::Push(EventID::StartFollow);
    Listener a{"a"};
    EventDispatcher::RemoveListener(EventID::MattressJump, &a, &Listener::OnEvent);
    EventDispatcher::RemoveEvent(EventID::ShowNetworkError);

    EXPECT_EQ(log.Lines(rw::LogLevel::Warning),
              (std::vector<std::string>{"The id: StartFollow does not exist.", "The id: MattressJump does not exist.",
                                        "The id: ShowNetworkError does not exist."}));
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(EventDispatcherTest, DuplicateRegistrationRunsTwiceAndOneRemovalTakesOne) {
    Listener a{"a"}, b{"b"};
    EventDispatcher::Register(EventID::StopFollow, &a, &Listener::OnEvent);
    EventDispatcher::Register(EventID::StopFollow, &b, &Listener::OnEvent);
    EventDispatcher::Register(EventID::StopFollow, &a, &Listener::OnEvent);
    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:null", "b:null", "a:null"}));

    // The last occurrence goes; another method of the same object is a different callback.
    gCalls.clear();
    EventDispatcher::RemoveListener(EventID::StopFollow, &a, &Listener::Other);
    EventDispatcher::RemoveListener(EventID::StopFollow, &a, &Listener::OnEvent);
    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:null", "b:null"}));
}

TEST_F(EventDispatcherTest, RemovingTheLastCallbackRemovesTheEntry) {
    Listener a{"a"};
    EventDispatcher::Register(EventID::MattressJump, &a, &Listener::OnEvent);
    EXPECT_TRUE(EventDispatcher::HasExist(EventID::MattressJump));
    EventDispatcher::RemoveListener(EventID::MattressJump, &a, &Listener::OnEvent);
    EXPECT_FALSE(EventDispatcher::HasExist(EventID::MattressJump));
    EventDispatcher::Push(EventID::MattressJump);
    EXPECT_EQ(log.Lines(rw::LogLevel::Warning), (std::vector<std::string>{"The id: MattressJump does not exist."}));

    // RemoveEvent, then the listener's own removal on destruction: one warning more.
    EventDispatcher::Register(EventID::MattressJump, &a, &Listener::OnEvent);
    EventDispatcher::RemoveEvent(EventID::MattressJump);
    EventDispatcher::RemoveListener(EventID::MattressJump, &a, &Listener::OnEvent);
    EXPECT_EQ(log.Lines(rw::LogLevel::Warning).size(), 2u);
    EXPECT_TRUE(gCalls.empty());
}

// Pushes another event and changes the list of the event being pushed.
struct Nester {
    Listener* late = nullptr;
    void OnStop(const EventPayload&) {
        gCalls.push_back("nester");
        EventDispatcher::Register(EventID::StopFollow, late, &Listener::OnEvent);
        EventDispatcher::RemoveListener(EventID::StopFollow, this, &Nester::OnStop);
        EventDispatcher::Push(EventID::UpdateWeight, int32_t{7});
    }
};

TEST_F(EventDispatcherTest, NestedPushesRunAtOnceAndListChangesWaitForTheNextPush) {
    Listener inner{"inner"}, after{"after"}, late{"late"};
    Nester nester{&late};
    EventDispatcher::Register(EventID::UpdateWeight, &inner, &Listener::OnEvent);
    EventDispatcher::Register(EventID::StopFollow, &nester, &Nester::OnStop);
    EventDispatcher::Register(EventID::StopFollow, &after, &Listener::OnEvent);

    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"nester", "inner:7", "after:null"}));

    gCalls.clear();
    EventDispatcher::Push(EventID::StopFollow);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"after:null", "late:null"}));
}

struct Thrower {
    void OnEvent(const EventPayload& p) {
        gCalls.push_back("thrower");
        (void)std::any_cast<int32_t>(p);  // a listener that expects an integer
    }
};

TEST_F(EventDispatcherTest, AFailingListenerStopsThePushAndTheErrorReachesThePusher) {
    Thrower t;
    Listener after{"after"};
    EventDispatcher::Register(EventID::UpdateWeight, &t, &Thrower::OnEvent);
    EventDispatcher::Register(EventID::UpdateWeight, &after, &Listener::OnEvent);
    EXPECT_THROW(EventDispatcher::Push(EventID::UpdateWeight, std::string("heavy")), std::bad_any_cast);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"thrower"}));
}

}  // namespace
