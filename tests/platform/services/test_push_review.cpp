// The local push messaging and store review services, driven frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/services/local_push.h"
#include "platform/services/local_review.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "service_test_util.h"
#include "support/hostile_json.h"
#include "support/log_capture.h"
#include "support/world.h"

namespace rw {
namespace {

// Drives the local push and review services through the test engine and checks what reaches a
// listener or a task. Push messages come in by InjectMessage or as lines appended to
// push_inbox.jsonl, and both surface through messageReceived while engine frames run. Review
// requests and launches hand back tasks, which a later frame, a tapped star or a direct answer
// completes. Both fixtures hold a data folder scope, and the tests reach the files the services
// read and write through it.
class PushTest : public test::WorldTest {
protected:
    LocalPushMessaging& push() { return engine.System<LocalPushMessaging>(); }

    test::DataDirScope dir;
};

TEST_F(PushTest, TokenComesOnceSomeoneListensAndStaysAcrossRuns) {
    std::vector<std::string> tokens;
    engine.RunFrames(2);
    // Connected after two frames without a listener: a token sent to nobody would be lost and the
    // count below would be 0. The three frames that follow show that it isn't sent again.
    ScopedConnection listening = push().tokenReceived.ConnectScoped([&](const std::string& t) { tokens.push_back(t); });
    engine.RunFrames(3);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_FALSE(tokens[0].empty());
    // A second instance built by hand, not the engine's own system. It must know the token without
    // a frame having run.
    LocalPushMessaging restarted(engine);  // a later run on the same data folder
    EXPECT_EQ(restarted.token(), tokens[0]);
}

TEST_F(PushTest, MessagesWaitForAListenerAndArriveOnTheMainThread) {
    PushMessage early;
    early.from = "/topics/early";
    push().InjectMessage(early);
    // Joined at once, so the worker's message is queued after the early one and the order expected
    // below is fixed.
    std::thread([this] {
        PushMessage m;
        m.from = "/topics/worker";
        push().InjectMessage(m);
    }).join();
    engine.RunFrames(2);  // nobody listens yet: kept

    std::vector<std::string> from;
    std::vector<std::thread::id> threads;
    ScopedConnection listening = push().messageReceived.ConnectScoped([&](const PushMessage& m) {
        from.push_back(m.from);
        threads.push_back(std::this_thread::get_id());
    });
    engine.RunFrames(1);
    // A single frame delivers the whole backlog in the order of injection, whichever thread a
    // message came from.
    EXPECT_EQ(from, (std::vector<std::string>{"/topics/early", "/topics/worker"}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    engine.RunFrames(3);
    EXPECT_EQ(from.size(), 2u);  // each once
}

TEST_F(PushTest, InboxLinesAreReadAndMalformedOnesSkipped) {
    std::vector<PushMessage> got;
    ScopedConnection listening = push().messageReceived.ConnectScoped([&](const PushMessage& m) { got.push_back(m); });
    engine.RunFrames(1);
    {
        // Four lines, of which two count: the second isn't JSON, and the third is valid JSON but
        // has a number where "from" needs text.
        std::ofstream inbox(dir / "push_inbox.jsonl", std::ios::app);
        inbox << R"({"from":"/topics/news","messageId":"7","data":{"k":"v","n":3},"notification":{"title":"Hi","body":"B"}})" << '\n';
        inbox << "{broken\n";
        inbox << R"({"from": 5})" << '\n';
        inbox << R"({"from":"/topics/last"})" << '\n';
    }
    // Runs for a stretch of time instead of a frame count, as the new lines need not be picked up
    // in the very next frame.
    engine.RunSeconds(1.2f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].from, "/topics/news");
    EXPECT_EQ(got[0].messageId, "7");
    EXPECT_EQ(got[0].data.at("k"), "v");
    // A value that isn't text is kept as its JSON text, so 3 becomes "3", while the string "v"
    // above loses its quotes.
    EXPECT_EQ(got[0].data.at("n"), "3");
    ASSERT_TRUE(got[0].notification.has_value());
    EXPECT_EQ(got[0].notification->title, "Hi");
    EXPECT_EQ(got[1].from, "/topics/last");
    engine.RunSeconds(2);
    EXPECT_EQ(got.size(), 2u);  // read once
}

TEST_F(PushTest, HostileMessagesAreRefusedWithTheProblem) {
    auto cases = test::HostileJsonTexts("data", LocalPushMessaging::kMaxMessageBytes, 10000);
    // Data values are kept as their JSON text: a deep one once overflowed the stack.
    for (const size_t depth : {10000, 100000}) {
        // Each level costs two bytes. Depth 10000 makes 20,000 brackets, which fit in the 65536
        // bytes allowed and hit the nesting limit; depth 100000 makes 200,000 and is refused for
        // its size.
        const std::string deep = std::string(depth, '[') + std::string(depth, ']');
        cases.push_back({"deep data value", R"({"from":"/topics/a","data":{"k":)" + deep + "}}",
                         depth < LocalPushMessaging::kMaxMessageBytes / 2 ? "nested deeper than" : "more than"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PushMessage message;
        // A marker value: a refused text must leave the caller's message as it was, not half
        // filled.
        message.from = "before";
        std::string error;
        EXPECT_FALSE(LocalPushMessaging::ParseMessage(c.text, message, &error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.problem));
        EXPECT_EQ(message.from, "before");
    }
}

TEST_F(PushTest, InboxSkipsOverlongAndHostileLinesAndReadsTheRest) {
    std::vector<std::string> from;
    auto received = push().messageReceived.ConnectScoped([&](const PushMessage& m) { from.push_back(m.from); });
    engine.RunFrames(1);
    const auto file = dir / "push_inbox.jsonl";
    // The value alone has as many bytes as a message may have, so the JSON around it puts the line
    // over the limit.
    const std::string overlong = R"({"from":"/topics/long","data":{"k":")" +
                                 std::string(LocalPushMessaging::kMaxMessageBytes, 'x') + "\"}}";
    {
        std::ofstream inbox(file, std::ios::app);
        inbox << R"({"from":"/topics/first"})" << '\n' << overlong << '\n';
        // 20,000 brackets stay under the size limit, so this line gets as far as the parser and is
        // refused for its depth.
        inbox << R"({"from":"/topics/deep","data":{"k":)" << std::string(10000, '[') << std::string(10000, ']')
              << "}}\n";
        inbox << R"({"from":"/topics/last"})" << '\n';
    }
    test::LogCapture log;
    engine.RunSeconds(1.2f);
    EXPECT_EQ(from, (std::vector<std::string>{"/topics/first", "/topics/last"}));
    ASSERT_EQ(log.warnings().size(), 2u);
    // overlong.size() leaves out the newline, so the reported size is that of the line's text
    // alone.
    EXPECT_EQ(log.warnings()[0], "Push: skipped a message of " + std::to_string(overlong.size()) + " bytes in " +
                                     file.string() + ", more than the 65536 allowed");
    EXPECT_THAT(log.warnings()[1], ::testing::StartsWith("Push: skipped a malformed message in " + file.string() +
                                                         ": invalid JSON: nested deeper than 64 levels"));
}

class ReviewTest : public test::WorldTest {
protected:
    // Tap aims at screen coordinates taken from a button's rectangle, so the screen size is set
    // before a test opens the dialog.
    void SetUp() override { engine.System<Input>().SetScreenSize(1080, 1920); }
    LocalReviewManager& review() { return engine.System<LocalReviewManager>(); }

    // Runs one frame, which is what answers the request. It uses EXPECT checks because gtest's
    // ASSERT macros can't be used in a function that returns a value.
    ReviewInfo Request() {
        Task<ReviewInfo> request = review().RequestReviewFlow();
        EXPECT_FALSE(request.IsCompleted());  // answered in a later frame
        engine.RunFrames(1);
        EXPECT_TRUE(request.IsCompletedSuccessfully());
        return request.Result();
    }

    // Press and release are queued in separate frames, so the input system sees the button held
    // for one frame and then let go.
    void Tap(Button& button) {
        vec2 p = button.GetComponent<RectTransform>()->screenRect().center();
        engine.System<Input>().QueuePointerDown(p.x, p.y);
        engine.RunFrames(1);
        engine.System<Input>().QueuePointerUp(p.x, p.y);
        engine.RunFrames(1);
    }

    test::DataDirScope dir;
};

TEST_F(ReviewTest, LaunchedFlowShowsTheDialogAndRecordsTheAnswer) {
    Task<void> flow = review().LaunchReviewFlow(Request());
    engine.RunFrames(1);
    EXPECT_TRUE(review().dialogOpen());
    EXPECT_FALSE(flow.IsCompleted());

    // What the engine sees is a real dialog: tap its fourth star.
    Button* fourth = nullptr;
    int stars = 0;
    for (auto& o : engine.objects()) {
        // The count goes up only for objects named "Star", as && skips the increment for others.
        // The fourth one found must be the one that records 4 stars below.
        if (o->name() == "Star" && ++stars == 4) fourth = o->GetComponent<Button>();
    }
    ASSERT_NE(fourth, nullptr);
    Tap(*fourth);
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_FALSE(review().dialogOpen());

    // Second flow answered "Not now".
    Task<void> second = review().LaunchReviewFlow(Request());
    // No frame runs after this call, so the answer itself has to complete the flow.
    review().NotNow();
    EXPECT_TRUE(second.IsCompletedSuccessfully());

    // Both answers land in the same file: a rating has a "stars" key, a refusal a "result" key,
    // and each lookup must find one record.
    auto answers = test::RecordsWith(dir / "reviews.jsonl", "stars");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["stars"], 4);
    auto later = test::RecordsWith(dir / "reviews.jsonl", "result");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]["result"], "not_now");
}

TEST_F(ReviewTest, ReviewInformationServesOneLaunch) {
    ReviewInfo info = Request();
    Task<void> first = review().LaunchReviewFlow(info);
    review().ChooseStars(5);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    // The first launch used up this information, so the same value is now refused, as is the
    // number 999 below, which no request here handed out.
    Task<void> reused = review().LaunchReviewFlow(info);
    EXPECT_TRUE(reused.IsFaulted());
    EXPECT_EQ(reused.ErrorCode(), static_cast<int>(ReviewErrorCode::NoActiveFlow));
    EXPECT_TRUE(review().LaunchReviewFlow(ReviewInfo{999}).IsFaulted());
}

TEST_F(ReviewTest, UnavailableStoreFaultsTheRequest) {
    LocalReviewOptions options;
    options.available = false;
    LocalReviewManager store(engine, options);
    Task<ReviewInfo> request = store.RequestReviewFlow();
    // This manager isn't one of the engine's systems, so the test has to call its frame step
    // itself for the request to be answered.
    store.BeginFrame();
    EXPECT_TRUE(request.IsFaulted());
    EXPECT_EQ(request.ErrorCode(), static_cast<int>(ReviewErrorCode::PlayStoreNotFound));
}

}  // namespace
}  // namespace rw
