/*
 * Turns the words of the command line into an Options, or into nothing and a one-line error.
 * ParseOptions walks the words once, left to right; a switch with a value takes the next word
 * through small lambdas that also move the loop's index past it. The rules between switches are
 * checked after the walk, so the order in which switches are given does not matter to them. The
 * number helpers leave their output untouched when they refuse a text.
 */
#include "app/options.h"

#include <cmath>

#include "platform/engine/text.h"

namespace app {
namespace {

// T follows the caller's variable: int for --level and --bot-beauty, unsigned for --seed. The
// message is left to the caller, which knows the switch.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto v = rw::ParseWhole<T>(text);
    if (!v) return false;
    out = *v;
    return true;
}

// A game time: refused with a message when it is no number, negative or past kMaxSeconds.
bool ParseSeconds(const std::string& name, const std::string& text, float& out, std::string& error) {
    auto v = rw::ParseReal(text);
    // Must come before the range checks: a NaN compares false with both limits and would pass
    // them.
    if (!v || !std::isfinite(*v)) {
        error = name + " needs a number of seconds, got \"" + text + "\"";
        return false;
    }
    if (*v < 0) {
        error = name + " must not be negative, got " + text;
        return false;
    }
    if (*v > kMaxSeconds) {
        // The cast to int makes the limit read 86400; to_string on the float would add six
        // decimals. The limit itself is accepted.
        error = name + " must be at most " + std::to_string(static_cast<int>(kMaxSeconds)) + " (a day), got " + text;
        return false;
    }
    out = static_cast<float>(*v);
    return true;
}

}  // namespace

// Ends with a newline, since main prints it straight after the error and adds none.
const char* Usage() {
    return "usage: runway [--headless] [--bot [--bot-beauty B | --bot-story NAME] [--bot-shop]] [--level N] [--data-dir DIR] [--seed N] [--log] [--offline]\n"
           "              [--seconds S | --until-result] [--report] [--screenshot FILE --at SECONDS] [--stats]\n"
           "              [--bot-diet fat|thin] [--bot-revive]\n"
           "       runway --check-levels [DIR]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // A filled atText also records that --at was given; screenshotAt cannot, as its default of 0
    // is a time --at accepts.
    std::string atText, secondsText;  // as given, for the messages
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like: "--data-dir --log" names a folder "--log"
        // and does not turn logging on. The pointer is into args, so it stays good for the whole
        // call.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        // For names and folders, where an empty string in Options means the switch was not given.
        // Without this check an empty value would be silently ignored.
        auto text = [&](const char* what) -> const std::string* {
            const std::string* v = value(what);
            if (v && v->empty()) {
                error = a + " needs " + what + ", got an empty one";
                return nullptr;
            }
            return v;
        };
        // Fills given only on success, with the text as typed.
        auto seconds = [&](float& out, std::string& given) {
            const std::string* v = value("a number of seconds");
            if (!v || !ParseSeconds(a, *v, out, error)) return false;
            given = *v;
            return true;
        };
        auto number = [&](auto& out, const char* what) {
            const std::string* v = value(what);
            if (!v) return false;
            if (!ParseNumber(*v, out)) {
                error = a + " needs " + what + ", got \"" + *v + "\"";
                return false;
            }
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--bot") o.bot = true;
        else if (a == "--bot-shop") o.botShop = true;
        else if (a == "--log") o.log = true;
        else if (a == "--report") o.report = true;
        else if (a == "--until-result") o.untilResult = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--bot-revive") o.botRevive = true;
        else if (a == "--bot-diet") {
            const std::string* v = value("fat or thin");
            if (!v) return std::nullopt;
            // Refused here because main compares with these two words and would pass over a
            // misspelt one in silence.
            if (*v != "fat" && *v != "thin") {
                error = "--bot-diet needs fat or thin, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.botDiet = *v;
        }
        else if (a == "--check-levels") {
            o.checkLevels = true;
            // The folder is optional: the next word is taken unless it starts with "--". So
            // "--check-levels --log" leaves --log to be read as a switch, and levelsDir stays
            // empty for main to use the content's levels.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.levelsDir = args[++i];
        }
        else if (a == "--level") {
            int n = 0;
            if (!number(n, "a level number")) return std::nullopt;
            // 1 and 15 pass; 0 and 16 are refused.
            if (n < 1 || n > kMaxLevel) {
                error = "--level must be 1 to " + std::to_string(kMaxLevel) + ", got " + std::to_string(n);
                return std::nullopt;
            }
            o.level = n;
        } else if (a == "--bot-beauty") {
            int b = 0;
            if (!number(b, "a beauty")) return std::nullopt;
            // Both ends are allowed. As 0 is a real beauty, Options keeps this one as an optional.
            if (b < 0 || b > 39) {
                error = "--bot-beauty must be 0 to 39, got " + std::to_string(b);
                return std::nullopt;
            }
            o.botBeauty = b;
        } else if (a == "--bot-story") {
            const std::string* v = text("a story name");
            if (!v) return std::nullopt;
            o.botStory = *v;
        } else if (a == "--seed") {
            unsigned n = 0;
            if (!number(n, "a whole number")) return std::nullopt;
            o.seed = n;
        } else if (a == "--seconds") {
            float s = 0;
            if (!seconds(s, secondsText)) return std::nullopt;
            o.seconds = s;
        } else if (a == "--at") {
            if (!seconds(o.screenshotAt, atText)) return std::nullopt;
        } else if (a == "--data-dir") {
            const std::string* v = text("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            const std::string* v = text("a file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // From here on switches are checked against each other, once all are known: "--bot-beauty 20
    // --bot" is as good as the reverse.
    if (o.botBeauty && !o.bot) {
        error = "--bot-beauty needs --bot";
        return std::nullopt;
    }
    // The level is needed because main looks for the story in that level's own lists.
    if (!o.botStory.empty() && (!o.bot || !o.level)) {
        error = "--bot-story needs --bot and --level";
        return std::nullopt;
    }
    if (!o.botStory.empty() && o.botBeauty) {
        error = "--bot-story chooses the beauty itself: give --bot-beauty or --bot-story, not both";
        return std::nullopt;
    }
    // --at only says when the screenshot is taken, and the screenshot ends the run.
    if (!atText.empty() && o.screenshot.empty()) {
        error = "--at needs --screenshot";
        return std::nullopt;
    }
    // Equal times pass: --at 10 with --seconds 10 is accepted, --at 12 is not.
    if (!atText.empty() && o.seconds && o.screenshotAt > *o.seconds) {
        error = "--at " + atText + " is later than --seconds " + secondsText;
        return std::nullopt;
    }
    if (o.botShop && !o.bot) {
        error = "--bot-shop needs --bot";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
