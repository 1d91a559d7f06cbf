// The feedback service on a free loopback port: what it stores, what it refuses and why, and
// that a body's text reaches the database only as a value.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>
#include <vector>

#include "feedback_check.h"
#include "feedback_server.h"
#include "feedback_store.h"
#include "platform/engine/json_text.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace {

using ::testing::HasSubstr;

// The body the game sends, as JSON, with one member replaced or removed.
std::string Body(const std::string& field = "", const rw::Json* value = nullptr) {
    // The starting body is one the service accepts, so a refusal can be put down to the one
    // changed member. With value pointing to 6, Body("star", value) sends star 6, while
    // Body("star") sends no star at all.
    rw::Json body;
    body["project_id"] = "runway-local";
    body["ad_id"] = "3f2b8c1e-0000-4000-8000-000000000001";
    body["star"] = 4;
    body["feedback"] = "Love it";
    body["package_name"] = "com.runway.game";
    if (!field.empty()) {
        // A null pointer removes the member. A pointer to a JSON null keeps it with the value
        // null, which the service answers differently: "must be a string" instead of "missing
        // field".
        if (value) body[field] = *value;
        else body.erase(field);
    }
    return body.dump();
}

// Runs the real routes over HTTP inside the test process, with a database file of its own for each
// test. Tests send a body with Post(), check the status and Message(), then look into store
// directly to see what was kept.
class FeedbackServiceTest : public rw::test::CleanTest {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes GoogleTest skip the test body, so no test posts to a store
        // that did not open.
        ASSERT_TRUE(store.Open(dir / "feedback.db", &error)) << error;
    }
    httplib::Result Post(const std::string& body, const std::string& type = "application/json",
                         const std::string& path = "/feedbackV2") {
        // The result holds no response when the connection fails, so callers check it before they
        // read the status or pass it to Message().
        httplib::Client client("127.0.0.1", server.port());
        return client.Post(path, body, type);
    }
    // The answer's message, checking the answer's shape.
    static std::string Message(const httplib::Result& r, int success) {
        auto json = rw::ParseJson(r->body);
        EXPECT_TRUE(json && json->is_object()) << r->body;
        if (!json || !json->is_object()) return "";
        // The default of -1 is neither 0 nor 1, so an answer without "success" fails the check
        // too.
        EXPECT_EQ(json->value("success", -1), success) << r->body;
        return json->value("message", "");
    }

    rw::test::TempDir dir{"runway-feedback-service"};
    feedback::FeedbackStore store;
    feedback::ServerOptions options;
    // Stays the last member: its routes refer to store and options, and members are destroyed in
    // reverse order, so the server goes before what it uses.
    rw::test::LocalHttpServer server{[this](httplib::Server& s) { feedback::AddFeedbackRoutes(s, store, options); }};
};

TEST_F(FeedbackServiceTest, AGoodBodyIsStoredOnceWithTheTimeItArrived) {
    auto r = Post(Body());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_FALSE(Message(r, 1).empty());
    const auto rows = store.All();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].record.project_id, "runway-local");
    EXPECT_EQ(rows[0].record.ad_id, "3f2b8c1e-0000-4000-8000-000000000001");
    EXPECT_EQ(rows[0].record.star, 4);
    EXPECT_EQ(rows[0].record.feedback, "Love it");
    EXPECT_EQ(rows[0].record.package_name, "com.runway.game");
    // The pattern has to match the whole text, so a UTC offset in place of the Z, or fractions of
    // a second, would fail. Only the shape is checked, as the time itself varies.
    EXPECT_THAT(rows[0].receivedAt, ::testing::MatchesRegex("20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-9:]+Z"));
}

TEST_F(FeedbackServiceTest, EachBadFieldIsRefusedByNameAndNothingIsStored) {
    // The cases keep pointers to these values, so they need names and must outlive the table. 3.0
    // is a whole number but a real in JSON, and 2001 characters is one past the limit.
    const rw::Json empty = "", zero = 0, six = 6, three = 3, threeAsReal = 3.0, threeAsText = "3",
                   yes = true, null = nullptr, list = rw::Json::array({1}), longText = std::string(2001, 'a');
    struct Case {
        std::string field;
        const rw::Json* value;  // nullptr: the field left out
        std::string reason;
    };
    // Each case breaks a single rule. For the range of star, 0 and 6 are the nearest integers
    // outside 1 to 5.
    const std::vector<Case> cases = {
        {"project_id", nullptr, "missing field \"project_id\""},
        {"ad_id", nullptr, "missing field \"ad_id\""},
        {"star", nullptr, "missing field \"star\""},
        {"feedback", nullptr, "missing field \"feedback\""},
        {"package_name", nullptr, "missing field \"package_name\""},
        {"project_id", &three, "\"project_id\" must be a string"},
        {"ad_id", &null, "\"ad_id\" must be a string"},
        {"feedback", &list, "\"feedback\" must be a string"},
        {"package_name", &yes, "\"package_name\" must be a string"},
        {"project_id", &empty, "\"project_id\" must not be empty"},
        {"star", &threeAsReal, "\"star\" must be an integer"},
        {"star", &threeAsText, "\"star\" must be an integer"},
        {"star", &yes, "\"star\" must be an integer"},
        {"star", &zero, "\"star\" must be 1 to 5"},
        {"star", &six, "\"star\" must be 1 to 5"},
        {"feedback", &longText, "\"feedback\" is longer than 2000 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + ": " + c.reason);
        auto r = Post(Body(c.field, c.value));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400);
        EXPECT_THAT(Message(r, 0), HasSubstr(c.reason));
    }
    // One check after the loop covers all cases, since a row stored by any of them would still be
    // there.
    EXPECT_TRUE(store.All().empty());
}

TEST_F(FeedbackServiceTest, TheTextLimitCountsCharactersAndAnEmptyTextIsAllowed) {
    // 2000 characters of two bytes each: 4000 bytes, still within the limit.
    std::string twoByteLetters;
    // A limit counted in bytes would refuse this text, as 4000 is more than 2000.
    for (int i = 0; i < 2000; ++i) twoByteLetters += "\xC3\xA9";
    const rw::Json accented = twoByteLetters;
    const rw::Json empty = "";
    // An empty feedback text is accepted, unlike an empty project_id, which is refused.
    for (const rw::Json* text : {&accented, &empty}) {
        auto r = Post(Body("feedback", text));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
    }
    const auto rows = store.All();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(feedback::Utf8Length(rows[0].record.feedback), 2000u);
    EXPECT_EQ(rows[1].record.feedback, "");
}

TEST_F(FeedbackServiceTest, BadBodiesAreRefused) {
    struct Case {
        const char* what;
        std::string body;
        std::string type;
        int status;
    };
    // The text/plain case sends a good body, so only its type can be the cause. The byte 0xFF
    // occurs nowhere in valid UTF-8. For the large body, insert(1, ...) puts a "pad" member right
    // after the opening brace: its 17 * 1024 = 17408 letters alone exceed 16384 bytes, and the
    // JSON stays well formed, so the size is what gets it refused.
    const std::vector<Case> cases = {
        {"invalid JSON", "{\"project_id\": \"p\",", "application/json", 400},
        {"not an object", "[1, 2, 3]", "application/json", 400},
        {"nested too deep", std::string(50, '[') + std::string(50, ']'), "application/json", 400},
        {"invalid UTF-8", "{\"project_id\":\"\xff\"}", "application/json", 400},
        {"not JSON at all", Body(), "text/plain", 415},
        {"larger than 16 KB", Body("feedback", nullptr).insert(1, "\"pad\":\"" + std::string(17 * 1024, 'a') + "\","),
         "application/json", 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = Post(c.body, c.type);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        // Only the presence of a message is checked here, not its wording.
        EXPECT_FALSE(Message(r, 0).empty());
    }
    EXPECT_TRUE(store.All().empty());
}

TEST_F(FeedbackServiceTest, SqlLookingTextIsStoredVerbatimAndNeverRun) {
    // The texts try to end a quoted SQL string and add a statement of their own. Run as SQL, they
    // would drop the table, empty it or add a row, and the row count below would show it.
    const std::vector<std::string> texts = {
        "'); DROP TABLE feedback; --",
        "\" OR 1=1; DELETE FROM feedback; --",
        "Robert'); INSERT INTO feedback VALUES (99,'x','x','x',5,'x','x'); --",
    };
    for (const std::string& t : texts) {
        const rw::Json value = t;
        auto r = Post(Body("feedback", &value));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
    }
    // Pasted between single quotes, this would still be valid SQL: 'x' || (SELECT count(*) FROM
    // feedback) || ''. With three rows stored it would give "x3" and the insert would succeed, so
    // only comparing the stored text can tell the difference.
    const rw::Json id = "x' || (SELECT count(*) FROM feedback) || '";
    ASSERT_EQ(Post(Body("project_id", &id))->status, 200);

    const auto rows = store.All();  // the table is still there, with exactly these rows
    // Three texts and one project id make four rows, read back in the order they were posted.
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(rows[i].record.feedback, texts[i]);
    EXPECT_EQ(rows[3].record.project_id, "x' || (SELECT count(*) FROM feedback) || '");
}

TEST_F(FeedbackServiceTest, OnlyTheFeedbackRouteIsServed) {
    ASSERT_EQ(Post(Body(), "application/json", "/elsewhere")->status, 404);
    httplib::Client client("127.0.0.1", server.port());
    // The path is right but the method is not: the route answers POST, and a GET gets the same 404
    // as an unknown path.
    EXPECT_EQ(client.Get("/feedbackV2")->status, 404);
    EXPECT_TRUE(store.All().empty());
}

TEST(FeedbackServiceOptions, ABasePathAndAListOfProjects) {
    rw::test::TempDir dir{"runway-feedback-options"};
    feedback::FeedbackStore store;
    ASSERT_TRUE(store.Open(dir / "feedback.db"));
    feedback::ServerOptions options;
    // Given without a leading slash, yet served under /api/v2/feedbackV2. The options are filled
    // in before the server is made, because its routes are added from them.
    options.basePath = "api/v2";
    options.projects = {"runway-local"};
    rw::test::LocalHttpServer server{[&](httplib::Server& s) { feedback::AddFeedbackRoutes(s, store, options); }};
    httplib::Client client("127.0.0.1", server.port());
    EXPECT_EQ(client.Post("/api/v2/feedbackV2", Body(), "application/json")->status, 200);
    const rw::Json other = "someone-else";
    // The body is well formed, so the 403 comes from the project missing in the list, not from the
    // 400 checks on fields.
    EXPECT_EQ(client.Post("/api/v2/feedbackV2", Body("project_id", &other), "application/json")->status, 403);
    // With a base path set, the bare route is no longer served.
    EXPECT_EQ(client.Post("/feedbackV2", Body(), "application/json")->status, 404);
    // Of the three posts only the first may leave a row.
    EXPECT_EQ(store.All().size(), 1u);
}

TEST(FeedbackStore, ADatabaseThatCannotBeOpenedSaysWhere) {
    feedback::FeedbackStore store;
    std::string error;
    EXPECT_FALSE(store.Open("/nonexistent-dir/for/sure/feedback.db", &error));
    EXPECT_THAT(error, HasSubstr("/nonexistent-dir/for/sure/feedback.db"));
    // Inserting into a store that failed to open reports failure through its return value.
    EXPECT_FALSE(store.Insert({"p", "a", 3, "", "n"}, &error));
}

}  // namespace
