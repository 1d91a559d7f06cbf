// The game and its feedback service together: the service's own program on a free loopback port,
// the game headless from its boot scene, a rating given through the panel's buttons with the
// pointer, and the row it leaves in the service's database.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "bot/bot_hands.h"
#include "core/db_controller.h"
#include "feedback_store.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/services/service_worker.h"
#include "platform/services/services.h"
#include "platform/system/device.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "scenes/content_tables.h"
#include "scenes/game_scenes.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/world.h"

// Starts the feedback service as a child process, plays the headless game through its rating panel
// with queued pointer and key events, then reads the stored row from the same database file. The
// child passes its URL back through a pipe, and the test puts that URL into the settings before
// the boot scene loads. Input is only queued, so frames have to run between events for the game to
// act on them.
extern char** environ;

namespace {

// runway-feedback as a child process; its address is the first line it prints.
class FeedbackProcess {
public:
    // Blocks until the child has printed its first line, closed its output or run out of time. A
    // failure on the way leaves url_ empty, which is what the test checks.
    explicit FeedbackProcess(const std::string& db) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string binary = RUNWAY_FEEDBACK_BINARY;
        std::string dbArg = db;
        // Port 0 makes the system pick a free port, so the address is known only from what the
        // child prints.
        char* argv[] = {binary.data(), const_cast<char*>("--db"), dbArg.data(), const_cast<char*>("--port"),
                        const_cast<char*>("0"), nullptr};
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end. Otherwise a child that dies early would never
        // show up as end of file in the read below.
        close(out[1]);
        // "listening on http://127.0.0.1:PORT\n", within a few seconds.
        std::string line;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit) {
            pollfd p{out[0], POLLIN, 0};
            // Waits 100 ms at most, so the time limit is checked again even when the child stays
            // silent.
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[256];
            // A read may bring only part of the line, so the pieces are joined until a newline
            // appears.
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        close(out[0]);
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) == 0) url_ = line.substr(prefix.size(), line.find('\n') - prefix.size());
    }
    ~FeedbackProcess() {
        // A pid of -1 must not reach kill(), where it means every process the user may signal.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Waits for the child to exit, so it neither stays a zombie nor outlives this object.
        waitpid(pid_, &status, 0);
    }
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

class FeedbackEndToEnd : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::Paths::SetContentDir(RUNWAY_DATA_DIR);
        ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);
        rw::LoadAnimationContent(RUNWAY_DATA_DIR);
        rw::Device::SetReachabilityOverride(rw::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine.System<rw::Input>().SetScreenSize(1080, 1920);
        // As the headless game runs: the local services answer on the engine's clock.
        rw::ServiceClock::FollowEngine(engine);
        rw::Services::InstallLocal(engine);
    }
    void TearDown() override {
        // The local services were installed on this engine and the clock follows it, so both are
        // let go before WorldTest::TearDown() destroys it.
        rw::Services::Reset();
        rw::ServiceClock::UseRealTime();
        WorldTest::TearDown();
    }
    // The middle of the text box on screen.
    std::optional<rw::vec2> FieldOnScreen(const char* name) {
        // Lays out first, so the rectangle read below matches the current state. The named object
        // must have a RectTransform, as the result is not checked.
        engine.System<rw::UISystem>().Layout();
        for (const auto& object : engine.objects()) {
            if (object->name() != name || !object->activeInHierarchy()) continue;
            const rw::Rect r = object->GetComponent<rw::RectTransform>()->screenRect();
            return rw::vec2{r.x + r.width / 2, r.y + r.height / 2};
        }
        return std::nullopt;
    }
    // A press and release on the button (or the text box), as a finger does; false when it does not show.
    bool Press(const char* name, bool field = false) {
        engine.RunFrames(2);
        std::optional<rw::vec2> at = field ? FieldOnScreen(name) : ButtonOnScreen(engine, name);
        if (!at) return false;
        rw::Input& input = engine.System<rw::Input>();
        input.QueuePointerDown(at->x, at->y);
        // Press and release go into separate frames, so the game sees the button held down before
        // it is let go.
        engine.RunFrames(1);
        input.QueuePointerUp(at->x, at->y);
        engine.RunFrames(1);
        return true;
    }
};

TEST_F(FeedbackEndToEnd, ARatingGivenOnThePanelIsARowInTheServicesDatabase) {
    rw::test::TempDir dir("runway-feedback-e2e");
    const std::string db = (dir / "feedback.db").string();
    // Declared after dir, so the child has ended before the folder with its database is removed.
    FeedbackProcess service(db);
    ASSERT_FALSE(service.url().empty()) << "the service did not start";
    rw::Settings::Set("feedback.baseUrl", service.url());
    rw::Settings::Set("feedback.projectId", "runway-e2e");

    RegisterScenes(engine.scenes(), BootOptions{false, 2});
    engine.scenes().LoadScene(kBootSceneIndex);
    engine.RunSeconds(3);  // the level's start screen is in

    ASSERT_TRUE(Press("RateBtn"));
    engine.RunSeconds(0.5f);  // slid in
    ASSERT_TRUE(Press("StarBtn4"));
    ASSERT_TRUE(Press("FeedbackInput", true));
    rw::Input& input = engine.System<rw::Input>();
    input.QueueText("So cute!");
    engine.RunFrames(1);
    input.QueueKey(rw::Key::Enter, true);
    engine.RunFrames(1);
    // No frame is run here, since Press() begins by running two, which take in this release.
    input.QueueKey(rw::Key::Enter, false);
    ASSERT_TRUE(Press("SubmitBtn"));

    DBController* store = DBController::Instance();
    ASSERT_NE(store, nullptr);
    // The answer comes from another process over a real socket, so the number of frames it takes
    // is not fixed.
    ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return store->IS_REVIEW(); })) << "the service's answer";
    engine.RunSeconds(0.5f);
    EXPECT_FALSE(ButtonOnScreen(engine, "SubmitBtn")) << "the panel closed";

    // Opens the file through a second store while the service still runs, so the check rests on
    // what was written to disk and not on the game's own view.
    feedback::FeedbackStore rows;
    ASSERT_TRUE(rows.Open(db));
    const auto all = rows.All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].record.project_id, "runway-e2e");
    EXPECT_EQ(all[0].record.ad_id, rw::Device::uniqueIdentifier());
    EXPECT_EQ(all[0].record.star, 4);
    EXPECT_EQ(all[0].record.feedback, "So cute!");
    EXPECT_EQ(all[0].record.package_name, rw::Device::packageIdentifier());
    EXPECT_FALSE(all[0].receivedAt.empty());
}

}  // namespace
