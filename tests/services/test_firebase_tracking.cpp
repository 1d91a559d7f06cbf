// Every analytics event with its parameters, in order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/log_capture.h"
#include "support/world.h"
#include "platform/services/services.h"
#include "services/fake_services.h"
#include "services/firebase_tracking.h"

using rw::test::LogCapture;

namespace {

using Params = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The test framework builds a new fixture for each test, so the recorder starts empty every time.
class FirebaseTrackingTest : public rw::test::CleanTest {
protected:
    void SetUp() override { rw::Services::SetAnalytics(analytics); }
    // Made with the fixture, before SetUp hands it over; the pointer kept here is how the tests
    // read what was sent.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(FirebaseTrackingTest, EachOperationSendsItsEventWithItsParametersInOrder) {
    struct Case {
        // A std::function, so that the table can mix plain static functions with lambdas that
        // supply arguments.
        std::function<void()> send;
        RecordedEvent expected;
    };
    // Stands for a parameter sent by name but without a value. An empty list in the table means
    // something else: the event carries no parameters.
    const std::optional<std::string> none;
    const std::vector<Case> cases = {
        {FirebaseTracking::TrackingFinish3GamePlay, {"FINISH_3_GAMEPLAY", {{"FINISH_3_GAMEPLAY", "1"}}}},
        {FirebaseTracking::TrackingFinish5GamePlay, {"FINISH_5_GAMEPLAY", {{"FINISH_5_GAMEPLAY", "1"}}}},
        {FirebaseTracking::TrackingFinish10GamePlay, {"FINISH_10_GAMEPLAY", {{"FINISH_10_GAMEPLAY", "1"}}}},
        {FirebaseTracking::TrackingFinish15GamePlay, {"FINISH_15_GAMEPLAY", {{"FINISH_15_GAMEPLAY", "1"}}}},
        {FirebaseTracking::TrackingFinish20GamePlay, {"FINISH_20_GAMEPLAY", {{"FINISH_20_GAMEPLAY", "1"}}}},
        {[&] {
             // The arguments land in the parameters by position: "31" is LEVEL_LENGTH, the first
             // none is LEVEL_MODE and the last "2" is KEY. Neighbouring arguments differ, so
             // swapping any two of them would fail the comparison.
             FirebaseTracking::TrackingLevelLength("31", "52", none, "DEAD_BED_TAP", "17", "64", none, "4", "3", "12",
                                                   "2", "1", "2");
         },
         {"LEVEL_LENGTH",
          {{"LEVEL_LENGTH", "31"}, {"LEVEL_UP", "52"}, {"LEVEL_MODE", none}, {"LEVEL_STATUS", "DEAD_BED_TAP"},
           {"LEVEL_BEAUTY", "17"}, {"LEVEL_SHAPE", "64"}, {"LEVEL_SPIN", none}, {"HAMBURGER", "4"},
           {"CUCUMBER", "3"}, {"LIPSTICK", "12"}, {"OBSTACLE_MUD", "2"}, {"UPGRADE_STYLE", "1"}, {"KEY", "2"}}}},
        {[] { FirebaseTracking::TrackingShopButton("2"); }, {"SHOP_BUTTON", {{"REMOTE_NUMBER", "2"}}}},
        {[] { FirebaseTracking::TrackingUnlockSkin("3", "4", "flip_card"); },
         {"SKIN_UNLOCK", {{"SKIN_CLOTH_SET", "3"}, {"SKIN_ID", "4"}, {"FROM_ITEM", "flip_card"}}}},
        {FirebaseTracking::TrackingMeetHentaiMan, {"HENTAI_MAN", {{"HENTAI_MAN", none}}}},
        {[] { FirebaseTracking::TrackingMeetBed("FAILED"); }, {"BED", {{"BED_STATUS", "FAILED"}}}},
        {FirebaseTracking::TrackingRewardAdUnlockSkin, {"REWARD_UNLOCKSKIN", {}}},
        {FirebaseTracking::TrackingRewardUpgrade, {"REWARD_UPGRADE", {}}},
        {FirebaseTracking::TrackingHentaimanInter, {"INTER_HENTAIMAN", {}}},
        {FirebaseTracking::TrackingInterEndGame, {"INTER_ENDGAME", {}}},
        {FirebaseTracking::TrackingRewardRevive, {"REWARD_REVIVE", {}}},
        {FirebaseTracking::TrackingRewardKey, {"REWARD_KEY", {}}},
    };
    for (const Case& c : cases) {
        // Without this the events of earlier cases would add up and the count of one below would
        // fail from the second case on.
        analytics->events.clear();
        c.send();
        // An assertion rather than an expectation, because events[0] does not exist when nothing
        // was sent. It ends the whole test at the first such case.
        ASSERT_EQ(analytics->events.size(), 1u) << c.expected.name;
        EXPECT_EQ(analytics->events[0], c.expected) << c.expected.name;
    }
}

TEST_F(FirebaseTrackingTest, OnlyTheMilestoneCountsSendAFinishEvent) {
    std::vector<std::string> sent;
    // Runs one past the last milestone, so that counts on both sides of each are tried.
    for (int count = 1; count <= 21; ++count) {
        analytics->events.clear();
        FirebaseTracking::TrackingFinishGamePlayCount(count);
        // The count is put in front so that an event sent at the wrong moment shows: 3 adds
        // "3:FINISH_3_GAMEPLAY", while 4 adds nothing.
        for (auto& e : analytics->events) sent.push_back(std::to_string(count) + ":" + e.name);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"3:FINISH_3_GAMEPLAY", "5:FINISH_5_GAMEPLAY", "10:FINISH_10_GAMEPLAY",
                                              "15:FINISH_15_GAMEPLAY", "20:FINISH_20_GAMEPLAY"}));
}

TEST_F(FirebaseTrackingTest, TheLogLineNamesTheEventAndEachParameter) {
    // Must exist before the calls, since it holds only the lines written during its life.
    LogCapture log;
    FirebaseTracking::TrackingUnlockSkin("0", "2", "shop");
    FirebaseTracking::TrackingMeetHentaiMan();
    auto info = log.Lines(rw::LogLevel::Info);
    ASSERT_EQ(info.size(), 2u);
    // Searching for a part leaves room for a prefix on the line, yet still fixes the order of the
    // parameters and the line breaks between them.
    EXPECT_NE(info[0].find("SKIN_UNLOCK\nName: SKIN_CLOTH_SET, Value: 0\nName: SKIN_ID, Value: 2\nName: FROM_ITEM, Value: shop"),
              std::string::npos);
    // A parameter without a value is still named in the log; what follows "Value: " is left open.
    EXPECT_NE(info[1].find("HENTAI_MAN\nName: HENTAI_MAN, Value: "), std::string::npos);
}

}  // namespace
