// The feedback panel: stars, the submit button's state, the slides, and what one submission
// sends to the service and makes of its answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/db_controller.h"
#include "platform/engine/engine.h"
#include "platform/system/device.h"
#include "platform/system/http_client.h"
#include "platform/system/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "services/api_request.h"
#include "services/feedback_server_stub.h"
#include "services/in_app_review_hub.h"
#include "support/closed_port.h"
#include "support/log_capture.h"
#include "support/run_until.h"
#include "support/world.h"

namespace {

using ::testing::HasSubstr;

// A loopback port that takes connections and never answers.
class SilentPort {
public:
    // The port in addr is zero at bind, so the system picks a free one. Nothing calls accept: the
    // kernel completes the handshake for the listen backlog, so a client connects, sends its
    // request and then waits until its own timeout.
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 4);
        socklen_t len = sizeof addr;
        // Reads back the port the system chose; addr still holds zero until this call.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Builds the panel by hand from the parts the hub points to, with the stub as its service. Tests
// drive the hub through its own handlers, then run frames until the stub, the log or the review
// flag shows the outcome.
class InAppReviewHubTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::Settings::Set("feedback.baseUrl", server.BaseUrl());
        rw::Settings::Set("feedback.projectId", "proj-test");
        db = &engine.CreateObject("DB").AddComponent<DBController>();
        api = &engine.CreateObject("APIRequest").AddComponent<APIRequest>();
        api->timeout = 1;  // the slow service's test waits this long

        rw::SceneObject& object = engine.CreateObject("InAppReviewHub");
        hub = &object.AddComponent<InAppReviewHub>();
        rw::SceneObject& main = engine.CreateObject("Main", &object.transform());
        panel = &main.AddComponent<rw::RectTransform>();
        // The body starts at the hidden height, where a finished close also leaves it, so the
        // first Open slides from the same place as later ones.
        panel->SetAnchoredPosition({0, hub->hiddenY});
        hub->main = panel;
        for (int i = 0; i < 5; ++i) {
            hub->stars.push_back(&engine.CreateObject("Star", &main.transform()).AddComponent<rw::Image>());
        }
        rw::SceneObject& field = engine.CreateObject("Feedback", &main.transform());
        field.AddComponent<rw::RectTransform>();
        hub->feedback = &field.AddComponent<rw::InputField>();
        hub->submitBtn = &engine.CreateObject("Submit", &main.transform()).AddComponent<rw::Button>();
        // Switched off only after the parts are wired; Open() is what brings the panel up in the
        // tests.
        object.SetActive(false);
        engine.RunFrames(1);
    }
    // Opened and slid in.
    void Opened() {
        hub->Open();
        // Half a second covers the whole slide, so the taps that follow do not land while the
        // panel is still moving.
        engine.RunSeconds(0.5f);
    }
    // Taps are zero-based star indexes, so 2 means three stars. It returns right after the press
    // without waiting for the request; the caller has to run frames until the result it needs
    // shows up.
    void Submit(const std::vector<int>& taps, const std::string& text = "") {
        Opened();
        for (int index : taps) hub->OnStarClick(index);
        hub->feedback->SetText(text);
        hub->OnSubmitClicked();
    }
    std::vector<std::string> Sprites() const {
        std::vector<std::string> out;
        for (const auto& star : hub->stars) out.push_back(star->sprite);
        return out;
    }
    // Gives the value as JSON text, so the number 3 reads "3" while a string would keep its
    // quotes. A body that does not parse gives "?", which matches no expected value.
    static std::string Star(const ReceivedRequest& r) {
        auto json = rw::ParseJson(r.body);
        return json ? json->at("star").dump() : "?";
    }

    rw::test::LogCapture log;
    FeedbackServerStub server;
    DBController* db = nullptr;
    APIRequest* api = nullptr;
    InAppReviewHub* hub = nullptr;
    rw::RectTransform* panel = nullptr;
};

TEST_F(InAppReviewHubTest, StarsFillUpToTheTappedOneAndTheLastTapIsSent) {
    Opened();
    const std::string full = hub->fullStar, empty = hub->emptyStar;
    EXPECT_EQ(Sprites(), std::vector<std::string>(5, empty));
    hub->OnStarClick(2);
    EXPECT_EQ(hub->star, 3);
    EXPECT_EQ(Sprites(), (std::vector<std::string>{full, full, full, empty, empty}));
    hub->OnStarClick(0);
    EXPECT_EQ(hub->star, 1);
    EXPECT_EQ(Sprites(), (std::vector<std::string>{full, empty, empty, empty, empty}));

    struct Case {
        std::vector<int> taps;
        const char* sent;
    };
    for (const Case& c : {Case{{2}, "3"}, Case{{2, 0}, "1"}, Case{{4}, "5"}}) {
        // The stub keeps every request it has received, so each case waits for one more than
        // before and then reads the last. Taps {2, 0} set the rating to 3 and then 1, and "1" is
        // what must be sent.
        const size_t before = server.received().size();
        Submit(c.taps);
        ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return server.received().size() == before + 1; }));
        EXPECT_EQ(Star(server.received().back()), c.sent);
    }
}

TEST_F(InAppReviewHubTest, SubmitIsOffUntilAStarIsTapped) {
    Opened();
    EXPECT_FALSE(hub->submitBtn->interactable());
    hub->OnSubmitClicked();  // as a press on the greyed button would, had it gone through
    // Gives a request sent by mistake time to reach the stub; checking at once would pass even if
    // one were on its way.
    engine.RunSeconds(0.5f);
    EXPECT_TRUE(server.received().empty());
    hub->OnStarClick(1);
    EXPECT_TRUE(hub->submitBtn->interactable());
}

TEST_F(InAppReviewHubTest, TheBodyIsTheFiveFieldsInOrderAndAnEmptyTextIsSent) {
    Submit({2});
    ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return !server.received().empty(); }));
    const ReceivedRequest r = server.received()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/feedbackV2");
    EXPECT_EQ(r.contentType, "application/json");
    // Compared as raw text, so a change in field order, added whitespace or a quoted star number
    // fails here. The tap on index 2 appears as 3.
    EXPECT_EQ(r.body, "{\"project_id\":\"proj-test\",\"ad_id\":\"" + rw::Device::uniqueIdentifier() +
                          "\",\"star\":3,\"feedback\":\"\",\"package_name\":\"" + rw::Device::packageIdentifier() + "\"}");
    EXPECT_TRUE(log.Has("Vao do submit"));
}

TEST_F(InAppReviewHubTest, OnlyASuccessfulAnswerMarksThePlayerAsReviewed) {
    struct Case {
        int status;
        const char* body;
        bool reviewed;
    };
    // The status decides, not the body: a 200 marks the player as reviewed even with HTML or
    // nothing in it, while 500 and 404 do not.
    for (const Case& c : {Case{500, R"({"success":0,"message":"down"})", false}, Case{404, "", false},
                          Case{200, R"({"success":1,"message":"ok"})", true}, Case{200, "<html>not json", true},
                          Case{200, "", true}}) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // The flag outlasts a case, so a true left by an earlier one would end the wait below
        // before this answer arrived.
        db->IS_REVIEW(false);
        const size_t errors = log.errors().size();
        server.Answer(c.status, c.body);
        Submit({4}, "hello");
        // Either outcome ends the wait, so a wrong one fails at the comparison below and not as a
        // timeout. Errors are counted against the number before the submission because the log
        // keeps those of earlier cases.
        ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return db->IS_REVIEW() || log.errors().size() > errors; }));
        EXPECT_EQ(db->IS_REVIEW(), c.reviewed);
        if (!c.reviewed) {
            EXPECT_THAT(log.errors().back(), HasSubstr("HTTP error " + std::to_string(c.status)));
        }
    }
}

TEST_F(InAppReviewHubTest, AServiceThatRefusesOrNeverAnswersEndsInALoggedError) {
    SilentPort silent;
    struct Case {
        const char* what;
        int port;
        const char* error;
    };
    // The expected words lack their first letter, so "Connect" and "connect" both match. The
    // silent case lasts until the one-second timeout set in SetUp runs out.
    for (const Case& c : {Case{"refused", rw::test::ClosedPort(), "onnect"}, Case{"silent", silent.port(), "imeout"}}) {
        SCOPED_TRACE(c.what);
        rw::Settings::Set("feedback.baseUrl", "http://127.0.0.1:" + std::to_string(c.port));
        const size_t errors = log.errors().size();
        Submit({3});
        ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return log.errors().size() > errors; }));
        EXPECT_THAT(log.errors().back(), HasSubstr(c.error));
        EXPECT_FALSE(db->IS_REVIEW());
        EXPECT_EQ(engine.System<rw::HttpClient>().pending(), 0) << "nothing is retried";
    }
}

TEST_F(InAppReviewHubTest, ADoubleSubmitSendsOneRequest) {
    Opened();
    hub->OnStarClick(4);
    hub->OnSubmitClicked();
    hub->OnSubmitClicked();
    // The first two presses fall in the same frame; the next tap and press come after a frame has
    // run, so both a repeat at once and one during the request are covered.
    engine.RunFrames(1);
    hub->OnStarClick(2);  // while it goes: ignored
    hub->OnSubmitClicked();
    ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return db->IS_REVIEW(); }));
    // A second request could arrive after the first has set the flag, so another second passes
    // before counting. The rating must still read 5; had the late tap counted, it could have
    // become 3.
    engine.RunSeconds(1);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(Star(server.received()[0]), "5");
}

TEST_F(InAppReviewHubTest, CloseWhileSlidingIsIgnored) {
    hub->Open();
    engine.RunFrames(3);
    EXPECT_TRUE(hub->isTransforming);
    hub->OnClose();
    engine.RunSeconds(0.5f);
    // The early close must neither hide the panel nor cut the slide short: it ends active at its
    // open height of 446.
    EXPECT_TRUE(hub->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 446);

    hub->OnClose();
    engine.RunFrames(3);
    hub->OnClose();  // sliding out: still ignored, and harmless
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(hub->sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -550);
}

TEST_F(InAppReviewHubTest, TheRequestLivesOnAfterThePanelIsGone) {
    // The stub records the request first and then holds the answer for 300 ms, which leaves time
    // to destroy the panel while the request is still open.
    server.Answer(200, R"({"success":1,"message":"ok"})", std::chrono::milliseconds(300));
    Submit({1}, "bye");
    engine.RunFrames(2);  // sent, the panel closing
    // Treat hub as gone from here on. The checks read only db and the stub, which do not belong to
    // the panel, so the flag can be set only if the answer's handling does not depend on it.
    engine.Destroy(hub->sceneObject());
    ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return db->IS_REVIEW(); }));
    EXPECT_EQ(server.received().size(), 1u);
}

}  // namespace
