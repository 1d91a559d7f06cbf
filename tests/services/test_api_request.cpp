// The request behind the feedback panel: where it goes, what a missing address does, and the
// typed variant's parse of the answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/system/settings.h"
#include "services/api_request.h"
#include "services/feedback_server_stub.h"
#include "support/run_until.h"
#include "support/world.h"

namespace {

// The stub starts with the fixture, but a request reaches it only once a test has put
// server.BaseUrl() into feedback.baseUrl. The test for a missing address sets nothing and relies
// on that setting being empty when it starts.
class APIRequestTest : public rw::test::WorldTest {
protected:
    void SetUp() override { api = &engine.CreateObject("APIRequest").AddComponent<APIRequest>(); }
    FeedbackServerStub server;
    APIRequest* api = nullptr;
};

TEST_F(APIRequestTest, TheAddressIsTheBaseAndTheParameter) {
    struct Case {
        const char* base;
        const char* url;
    };
    // Base and parameter meet at exactly one slash, whether or not the base ends in one. An empty
    // base gives an empty address, not "/feedbackV2".
    for (const Case c : {Case{"https://feedback.example.com", "https://feedback.example.com/feedbackV2"},
                         Case{"https://feedback.example.com/api/", "https://feedback.example.com/api/feedbackV2"},
                         Case{"", ""}}) {
        rw::Settings::Set("feedback.baseUrl", c.base);
        EXPECT_EQ(APIRequest::Url("feedbackV2"), c.url) << c.base;
    }
}

TEST_F(APIRequestTest, WithoutAnAddressTheCallbackHasAnErrorAtOnce) {
    std::optional<std::string> error;
    // No frame runs between this call and the check, so the callback has to fire inside Request
    // itself; an error delivered a frame later would leave the optional empty.
    api->Request(APIRequest::APIMethod::Post, "feedbackV2", "{}", {},
                 [&](const std::string& e, const std::optional<ResBase>& result) {
                     error = e;
                     EXPECT_FALSE(result);
                 });
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("feedback.baseUrl"), std::string::npos);
}

// A reply with a field of its own, as a later route of the service may send.
struct Ticket {
    int ticket = 0;
    // Anything but an integer counts as no ticket: {"ticket":7} gives 7, while {"ticket":"7"},
    // {"ticket":7.5} and {} give nullopt. The type is checked before get<int>, so that call meets
    // only integers.
    static std::optional<Ticket> Parse(std::string_view text) {
        auto json = rw::ParseJson(text);
        if (!json || !json->is_object() || !json->contains("ticket") || !(*json)["ticket"].is_number_integer()) {
            return std::nullopt;
        }
        return Ticket{(*json)["ticket"].get<int>()};
    }
};

TEST_F(APIRequestTest, TheTypedVariantDeliversTheBaseResultAndItsOwnType) {
    rw::Settings::Set("feedback.baseUrl", server.BaseUrl());
    server.Answer(200, R"({"success":1,"message":"ok","ticket":7})");
    bool done = false;
    api->Request<Ticket>(APIRequest::APIMethod::Get, "ticket", "", {},
                         [&](const std::string& error, const std::optional<ResBase>& base, const std::optional<Ticket>& t) {
                             // Set before the assertions, because a failed ASSERT leaves only this
                             // lambda; the wait below then still ends.
                             done = true;
                             EXPECT_EQ(error, "");
                             ASSERT_TRUE(base);
                             EXPECT_EQ(base->success, 1);
                             EXPECT_EQ(base->message, "ok");
                             ASSERT_TRUE(t);
                             EXPECT_EQ(t->ticket, 7);
                         });
    ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return done; }));
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "GET");
}

TEST_F(APIRequestTest, AnAnswerIsParsedOnlyWhenItIsTheServicesShape) {
    struct Case {
        const char* text;
        bool parsed;
    };
    // Missing fields are accepted, so {} parses, but a field of the wrong type, a top-level array,
    // HTML or an empty text does not.
    for (const Case c : {Case{R"({"success":1,"message":"ok"})", true}, Case{R"({})", true},
                         Case{R"({"success":"yes"})", false}, Case{R"([1])", false}, Case{"<html>", false},
                         Case{"", false}}) {
        EXPECT_EQ(ResBase::Parse(c.text).has_value(), c.parsed) << c.text;
    }
}

}  // namespace
