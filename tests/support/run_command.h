#pragma once
// A shell command run to its end (the game binary, mostly): what it printed and its exit status;
// and the report a --report run prints as its last line.
#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace rw::test {

struct RunOutput {
    int status = -1;  // -1: the command could not be started
    std::string out;
};

inline RunOutput RunCommand(const std::string& command) {
    RunOutput r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = WEXITSTATUS(pclose(pipe));
    return r;
}

// The last line of `out` as JSON; a discarded value where it is not JSON, null where there is none.
inline nlohmann::json LastLine(const std::string& out) {
    const size_t end = out.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

}  // namespace rw::test
