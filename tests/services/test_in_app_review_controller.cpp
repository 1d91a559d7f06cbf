// The store review flow: a frame later the review information, then the launch with it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "services/in_app_review_controller.h"
#include "support/world.h"

namespace {

// Both tasks stay pending until the test completes their sources, so the test decides in which
// frame the store answers.
class FakeReview : public rw::ReviewService {
public:
    rw::Task<rw::ReviewInfo> RequestReviewFlow() override {
        ++requests;
        return request.task();
    }
    rw::Task<void> LaunchReviewFlow(const rw::ReviewInfo& info) override {
        // Noted when the call is made, not when its task completes, so a launch still under way
        // already counts.
        launched.push_back(info.id);
        return launch.task();
    }
    int requests = 0;
    std::vector<int64_t> launched;
    rw::TaskSource<rw::ReviewInfo> request;
    rw::TaskSource<void> launch;
};

class InAppReviewTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::Services::SetReview(review);
        controller = &engine.CreateObject("Review").AddComponent<InAppReviewController>();
    }
    std::shared_ptr<FakeReview> review = std::make_shared<FakeReview>();
    InAppReviewController* controller = nullptr;
};

TEST_F(InAppReviewTest, TheFlowIsLaunchedWithTheInformationTheStoreGave) {
    controller->ReviewRequest();
    EXPECT_EQ(review->requests, 0);  // one frame first
    engine.RunFrames(1);
    EXPECT_EQ(review->requests, 1);
    // The request is still pending here, so these frames show that the launch waits for the
    // answer.
    engine.RunFrames(3);
    EXPECT_TRUE(review->launched.empty());

    review->request.SetResult(rw::ReviewInfo{42});
    engine.RunFrames(1);
    EXPECT_EQ(review->launched, (std::vector<int64_t>{42}));
    // Completes the launch as well, so that the flow can run to its end while the fixture is
    // alive.
    review->launch.SetResult();
    engine.RunFrames(1);
}

TEST_F(InAppReviewTest, AnErrorFromTheStoreEndsTheFlowSilently) {
    controller->ReviewRequest();
    engine.RunFrames(1);
    review->request.SetError(static_cast<int>(rw::ReviewErrorCode::PlayStoreNotFound), "no store");
    // Several frames, so that a late retry or a launch despite the error would show in the checks
    // below.
    engine.RunFrames(5);
    EXPECT_EQ(review->requests, 1);
    EXPECT_TRUE(review->launched.empty());
}

}  // namespace
