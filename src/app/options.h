#pragma once
// The command line of the runway binary.
#include <optional>
#include <string>
#include <vector>

namespace app {

// The longest game time --seconds and --at take: a day, well inside the frame count's and the
// float game clock's reach.
constexpr float kMaxSeconds = 86400;

// The level scenes --level can start at.
constexpr int kMaxLevel = 15;

struct Options {
    bool headless = false;
    bool bot = false;
    bool botShop = false;  // the bot visits the shop after each win
    bool log = false;
    bool report = false;
    bool untilResult = false;
    bool offline = false;
    bool stats = false;
    // The bot's eating: "" plays to win, "fat" eats every fast food and no veggies, "thin" the
    // reverse. --bot-revive takes the revive offer instead of declining it.
    std::string botDiet;
    bool botRevive = false;
    std::optional<int> level;
    std::optional<int> botBeauty;  // --bot-beauty B: the bot ends the track with beauty B
    // --bot-story NAME (with --level): the bot ends the track with a beauty and a body type whose
    // story list or wheel can give that story.
    std::string botStory;
    std::optional<unsigned> seed;
    std::optional<float> seconds;
    std::string dataDir;
    std::string screenshot;
    float screenshotAt = 0;
    // --check-levels [DIR]: check the level files (DIR, or the content's levels/) and exit.
    bool checkLevels = false;
    std::string levelsDir;
};

// Parses argv; on a bad command line returns nothing and fills error (one line, naming the switch).
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
