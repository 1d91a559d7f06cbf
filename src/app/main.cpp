// runway: plays in a window, or headless for tests and tools.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/data_folder.h"
#include "app/options.h"
#include "app/run.h"
#include "app/story_route.h"
#include "bot/bot.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/service_worker.h"
#include "platform/services/services.h"
#include "platform/system/device.h"
#include "platform/system/paths.h"
#include "platform/system/prefs_store.h"
#include "platform/system/random.h"
#include "platform/system/settings.h"
#include "scenes/content_tables.h"
#include "scenes/game_scenes.h"
#include "scenes/level_scene.h"
#include "scenes/level_file.h"

namespace {

// Prints the report as one line of JSON on stdout. ordered_json keeps insertion order, so the
// fields come out as assigned here, and a reordering changes the output. It reads the engine's
// clock, so main calls it after the run but before the engine's block ends.
void PrintReport(rw::Engine& engine) {
    nlohmann::ordered_json report;
    const GameReportFields game = CurrentReportFields();
    report["level"] = game.level;
    report["displayedLevel"] = game.displayedLevel;
    report["result"] = game.result;
    report["state"] = game.state;
    report["levelStatus"] = game.levelStatus;
    report["weight"] = game.weight;
    report["beauty"] = game.beauty;
    report["keys"] = game.keys;
    report["score"] = game.score;
    report["story"] = game.story;
    report["endLineTime"] = game.endLineTime;
    report["failingReason"] = game.failingReason;
    report["hamburger"] = game.hamburger;
    report["cucumber"] = game.cucumber;
    report["lipStick"] = game.lipStick;
    report["mud"] = game.mud;
    report["key"] = game.key;
    report["timeScale"] = engine.time().timeScale;
    report["networkPopupOpen"] = game.networkPopupOpen;
    // The same number as "keys" above, under a second name; a change to one has to keep the other
    // in step.
    report["NUM_OF_KEY"] = game.keys;
    report["ownedSkins"] = game.ownedSkins;
    report["wornSkins"] = game.wornSkins;
    report["gameTime"] = engine.time().time;
    report["frames"] = engine.time().frameCount;
    std::printf("%s\n", report.dump().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    // Skips the program's own name. A refused command line ends with status 2 and writes only to
    // stderr.
    auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "runway: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    rw::Log::SetEnabled(options->log);

    // An empty variable counts as unset: both fall back to the folder compiled in as
    // RUNWAY_DATA_DIR.
    const char* content = std::getenv("RUNWAY_CONTENT_DIR");
    const std::filesystem::path contentDir = content && *content ? content : RUNWAY_DATA_DIR;
    // Ends the process before the data folder is chosen or the store is opened. Problems go to
    // stdout one a line; the status is 1 if there are any, else 0.
    if (options->checkLevels) {
        const auto dir = options->levelsDir.empty() ? contentDir / "levels" : std::filesystem::path(options->levelsDir);
        const std::vector<std::string> problems = CheckLevelDirectory(dir);
        for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
        return problems.empty() ? 0 : 1;
    }

    // --bot-story: the beauty and the body type that the level's lists can give the story for.
    std::optional<StoryRoute> route;
    if (!options->botStory.empty()) {
        if (!FindStoryKind(options->botStory)) {
            std::fprintf(stderr, "runway: --bot-story: no story is called \"%s\"\n", options->botStory.c_str());
            return 2;
        }
        std::string why;
        // ParseOptions refuses --bot-story without --level, so options->level holds a number here.
        // The file is read just to choose the route, before the engine exists.
        const std::optional<LevelData> level = LoadLevelFile(LevelFilePath(contentDir / "levels", *options->level), why);
        if (level) route = RouteToStory(level->endArea, options->botStory);
        // Reached both when the file did not load and when no list of the level holds the story;
        // the parentheses are added only when why has a text.
        if (!route) {
            std::fprintf(stderr, "runway: --bot-story: no story list of level %d can give %s%s\n", *options->level,
                         options->botStory.c_str(), why.empty() ? "" : (" (" + why + ")").c_str());
            return 2;
        }
    }

    // Content first (settings name the services), then the user's folder and the store.
    rw::Paths::SetContentDir(contentDir);
    rw::Settings::LoadDefault();
    // Clips, animator controllers and the named tables once, before any scene builds a model.
    rw::LoadAnimationContent(rw::Paths::ContentDir());
    LoadContentTables(rw::Paths::ContentDir());
    rw::Paths::SetDataDir(options->dataDir.empty() ? app::DefaultDataFolder() : std::filesystem::path(options->dataDir));
    rw::PrefsStore store;
    if (!store.Open(rw::PrefsStore::DefaultFile())) {
        std::fprintf(stderr, "runway: cannot open the store in %s\n", rw::Paths::DataDir().c_str());
        return 1;
    }
    // The store is a local of main, declared ahead of the engine's block, so it outlives the
    // engine and the objects that read it through this pointer.
    rw::PrefsStore::SetPrefs(&store);
    // Seeded before any scene loads, so numbers drawn while loading follow the seed too.
    if (options->seed) rw::Random::InitState(*options->seed);
    // A simulated run is online unless told otherwise, so tests and the bot never freeze on the
    // machine's own network.
    const bool simulated = options->headless || !options->screenshot.empty();
    // --offline wins over the simulated default. A window run without it sets no override at all.
    if (options->offline) rw::Device::SetReachabilityOverride(rw::NetworkReachability::NotReachable);
    else if (simulated) rw::Device::SetReachabilityOverride(rw::NetworkReachability::ReachableViaLocalAreaNetwork);

    int status = 0;
    {
        rw::Engine engine;
        const bool simulatedClock = options->headless || !options->screenshot.empty();
        // Simulated runs take the services' latencies on the simulated clock too, so they answer
        // on the same frame however fast the machine runs.
        if (simulatedClock) rw::ServiceClock::FollowEngine(engine);
        rw::Services::InstallLocal(engine);
        engine.System<rw::AudioSystem>().clips().SetContentDir(rw::Paths::ContentDir().string());
        // --level accepts 1 to 15, so 0 is free to mean that no level was given.
        RegisterScenes(engine.scenes(), BootOptions{options->log, options->level.value_or(0)});
        engine.scenes().LoadScene(kBootSceneIndex);
        app::RunStats stats;
        app::RunHooks hooks;
        // Without --stats the pointer stays null, which tells the run that nothing is to be
        // collected.
        if (options->stats) hooks.stats = &stats;
        hooks.failed = [] { return !LevelError().empty(); };
        hooks.finished = [] { return LevelResultKnown(); };
        // Declared after the engine, so it is destroyed first: the bot works on the engine it is
        // given here.
        std::optional<Bot> bot;
        if (options->bot) {
            BotConfig config;
            config.takeRevive = options->botRevive;
            // An empty botDiet matches neither word and leaves the plan's default diet.
            // ParseOptions lets no third word through.
            if (options->botDiet == "fat") config.plan.diet = BotDiet::Fat;
            if (options->botDiet == "thin") config.plan.diet = BotDiet::Thin;
            config.targetBeauty = options->botBeauty;
            // A route sets both halves of what picks the list. For a thin story at beauty 25 the
            // bot aims for beauty 25 and an end weight of 15 to 50.
            if (route) {
                config.targetBeauty = route->beauty;
                // Clear of the fat threshold (65) on either side, within what food steps can reach.
                config.endWeight = route->fat ? WeightBand{75, 100} : WeightBand{15, 50};
            }
            config.visitShop = options->botShop;
            bot.emplace(engine, config);
            // The hook holds a reference to the local bot, not a copy, so it may be called only
            // while this block runs.
            hooks.beforeFrame = [&bot](rw::Engine&) { bot->Frame(); };
        }
        // With both --screenshot and --headless given, the screenshot run is the one taken.
        if (!options->screenshot.empty()) status = app::RunScreenshot(engine, *options, hooks);
        else if (options->headless) status = app::RunHeadless(engine, *options, hooks);
        else status = app::RunWindow(engine, *options, hooks);
        // Both outputs need the engine, so they stay inside its block. With --stats and --report
        // together the stats line comes first.
        if (options->stats) std::printf("%s\n", stats.JsonLine(engine).c_str());
        if (options->report) PrintReport(engine);
        // Checked last so that it replaces the run's own status: a level error ends with 2 even if
        // the run returned 0.
        if (!LevelError().empty()) {
            std::fprintf(stderr, "runway: %s\n", LevelError().c_str());
            status = 2;
        }
    }
    // After the engine: its objects let go of the services as they are destroyed.
    rw::Services::Reset();
    // The clock may have been following the engine, which is gone by now, so it goes back to real
    // time.
    rw::ServiceClock::UseRealTime();
    return status;
}
