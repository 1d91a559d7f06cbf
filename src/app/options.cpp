#include "app/options.h"

#include <cmath>

#include "platform/engine/text.h"

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        auto v = rw::ParseReal(text);
        if (!v || !std::isfinite(*v)) return false;
        out = static_cast<T>(*v);
    } else {
        auto v = rw::ParseWhole<T>(text);
        if (!v) return false;
        out = *v;
    }
    return true;
}

}  // namespace

const char* Usage() {
    return "usage: runway [--headless] [--bot] [--level N] [--data-dir DIR] [--seed N] [--log] [--offline]\n"
           "              [--seconds S | --until-result] [--report] [--screenshot FILE --at SECONDS] [--stats]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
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
        else if (a == "--log") o.log = true;
        else if (a == "--report") o.report = true;
        else if (a == "--until-result") o.untilResult = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--level") {
            int n = 0;
            if (!number(n, "a level number")) return std::nullopt;
            o.level = n;
        } else if (a == "--seed") {
            unsigned n = 0;
            if (!number(n, "a whole number")) return std::nullopt;
            o.seed = n;
        } else if (a == "--seconds") {
            float s = 0;
            if (!number(s, "a number of seconds")) return std::nullopt;
            if (s < 0) { error = "--seconds must not be negative"; return std::nullopt; }
            o.seconds = s;
        } else if (a == "--at") {
            if (!number(o.screenshotAt, "a game time in seconds")) return std::nullopt;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
