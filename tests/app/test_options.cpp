// The command line: what a bad one is told, and what a good one sets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {
namespace {

// Splits a line at white space, with no program name in front. Stream extraction never yields an
// empty word, hence the marker for one: "--at ''" becomes "--at" and an empty string. There is no
// other quoting, so an argument with a space in it cannot be written here.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w == "''" ? "" : w);
    return words;
}

TEST(Options, BadCommandLinesAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* line;  // '' stands for an empty argument
        const char* error;
    };
    // The whole message is compared, so a number must come back as typed: 4e7, not 40000000. nan,
    // inf and -inf count as no number at all, which is why -inf is not called negative. The pair
    // --at 3 and --seconds 2 stands in both orders because the two can be compared only once both
    // have been read.
    const Case cases[] = {
        {"--bogus", "unknown argument \"--bogus\""},
        {"--seconds", "--seconds needs a number of seconds"},
        {"--seconds abc", "--seconds needs a number of seconds, got \"abc\""},
        {"--seconds nan", "--seconds needs a number of seconds, got \"nan\""},
        {"--seconds inf", "--seconds needs a number of seconds, got \"inf\""},
        {"--seconds -1", "--seconds must not be negative, got -1"},
        {"--seconds 4e7", "--seconds must be at most 86400 (a day), got 4e7"},
        {"--seconds 1e300", "--seconds must be at most 86400 (a day), got 1e300"},
        {"--screenshot a.png --at -5", "--at must not be negative, got -5"},
        {"--screenshot a.png --at 1e9", "--at must be at most 86400 (a day), got 1e9"},
        {"--screenshot a.png --at -inf", "--at needs a number of seconds, got \"-inf\""},
        {"--screenshot a.png --at ''", "--at needs a number of seconds, got \"\""},
        {"--headless --at 2", "--at needs --screenshot"},
        {"--seconds 2 --screenshot a.png --at 3", "--at 3 is later than --seconds 2"},
        {"--screenshot a.png --at 3 --seconds 2", "--at 3 is later than --seconds 2"},
        {"--screenshot ''", "--screenshot needs a file name, got an empty one"},
        {"--screenshot", "--screenshot needs a file name"},
        {"--data-dir ''", "--data-dir needs a folder, got an empty one"},
        {"--level 2x", "--level needs a level number, got \"2x\""},
        {"--level 0", "--level must be 1 to 15, got 0"},
        {"--level 16", "--level must be 1 to 15, got 16"},
        {"--seed -1", "--seed needs a whole number, got \"-1\""},
        {"--bot-diet", "--bot-diet needs fat or thin"},
        {"--bot-diet vegan", "--bot-diet needs fat or thin, got \"vegan\""},
        {"--bot --bot-beauty 40", "--bot-beauty must be 0 to 39, got 40"},
        {"--bot --bot-beauty -1", "--bot-beauty must be 0 to 39, got -1"},
        {"--bot --bot-beauty x", "--bot-beauty needs a beauty, got \"x\""},
        {"--bot-beauty 5", "--bot-beauty needs --bot"},
        {"--bot --bot-story PoorLoverStory", "--bot-story needs --bot and --level"},
        {"--level 2 --bot-story PoorLoverStory", "--bot-story needs --bot and --level"},
        {"--bot --level 2 --bot-story PoorLoverStory --bot-beauty 5",
         "--bot-story chooses the beauty itself: give --bot-beauty or --bot-story, not both"},
        {"--bot --level 2 --bot-story", "--bot-story needs a story name"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the case before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(ParseOptions(Words(c.line), error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
}

TEST(Options, GoodCommandLinesSetWhatTheySay) {
    std::string error;
    auto o = ParseOptions(Words("--headless --seconds 86400 --report --seed 7 --data-dir d"), error);
    // Stops the test with the parser's message before o is dereferenced with nothing in it; the
    // later parses reuse both variables and need the same check.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->report);
    // Exactly a day is still allowed, and a float holds 86400 without rounding, so plain equality
    // works.
    EXPECT_EQ(o->seconds, 86400.0f);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "d");

    // A screenshot at or before an explicit end, or with no end given.
    for (const char* line : {"--screenshot a.png --at 2 --seconds 2", "--seconds 5 --screenshot a.png --at 0.5",
                             "--screenshot a.png --at 86400", "--screenshot a.png"}) {
        o = ParseOptions(Words(line), error);
        ASSERT_TRUE(o) << line << ": " << error;
        EXPECT_EQ(o->screenshot, "a.png") << line;
    }
    // o still holds the result of the loop's last line, the one without --at, so that line must
    // stay last in the list.
    EXPECT_EQ(o->screenshotAt, 0.0f) << "no --at: the first frame";

    // Both ends of the range; -1 and 40 are refused in the table above.
    for (int b : {0, 39}) {
        o = ParseOptions(Words("--bot --bot-beauty " + std::to_string(b)), error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->botBeauty, b);
    }

    o = ParseOptions(Words("--bot --level 3 --bot-story LoveChairStory"), error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->botStory, "LoveChairStory");

    // Zero is not negative, and --at 0 is not later than --seconds 0, so even a run of no length
    // may ask for a screenshot.
    o = ParseOptions(Words("--seconds 0 --screenshot a.png --at 0"), error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seconds, 0.0f);

    // The bot plays to win and declines revives unless told.
    o = ParseOptions(Words("--bot"), error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->botDiet, "");
    EXPECT_FALSE(o->botRevive);
    for (const char* diet : {"fat", "thin"}) {
        // Each diet is given together with --bot-revive, so both fields must move off the defaults
        // checked just before.
        o = ParseOptions(Words(std::string("--bot --bot-revive --bot-diet ") + diet), error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->botDiet, diet);
        EXPECT_TRUE(o->botRevive);
    }
}

}  // namespace
}  // namespace app
