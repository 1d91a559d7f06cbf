// runway: plays in a window, or headless for tests and tools.
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

void PrintReport(rw::Engine& engine) {
    nlohmann::ordered_json report;
    report["level"] = 0;
    report["displayedLevel"] = 0;
    report["result"] = "NONE";
    report["weight"] = 0;
    report["beauty"] = 0;
    report["keys"] = 0;
    report["score"] = 0;
    report["failingReason"] = "";
    report["gameTime"] = engine.time().time;
    report["frames"] = engine.time().frameCount;
    std::printf("%s\n", report.dump().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "runway: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    rw::Log::SetEnabled(options->log);

    rw::Engine engine;
    engine.scenes().Register({"Boot", nullptr, [](rw::Scene&, std::any&) {}});
    engine.scenes().LoadScene(0);
    engine.RunSeconds(options->seconds.value_or(1.0f));
    if (options->report) PrintReport(engine);
    return 0;
}
