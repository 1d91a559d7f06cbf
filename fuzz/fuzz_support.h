#pragma once
// What the harnesses share: a scratch folder for loaders that read files, and seeds made by the
// project's own writers for the loaders that have no shipped file.
//
// A harness is one fuzz_<name>.cpp; its first comment lines tell the build and scripts/fuzz.sh
// what it needs (see fuzz/README.md): "// links:", "// seeds:", "// max_len:".
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/engine/log.h"

namespace rw::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An uncaught exception's text, on the sanitizers' report stream: scripts/fuzz.sh closes the
// harness's own stderr (-close_fd_mask=2) and would otherwise show only the abort.
[[noreturn]] inline void ReportUncaught() {
    std::string text = "uncaught exception";
    try {
        if (auto e = std::current_exception()) std::rethrow_exception(e);
    } catch (const std::exception& e) {
        text += ": ";
        text += e.what();
    } catch (...) {
    }
    __sanitizer_report_error_summary(text.c_str());
    std::abort();
}

// Called from LLVMFuzzerInitialize. Hides the log's information and warning lines (errors
// still go to stderr, which scripts/fuzz.sh closes) and names uncaught exceptions. With
// RUNWAY_FUZZ_SEEDS set, write(folder) puts the harness's own seeds there and the process
// ends: that is how scripts/fuzz.sh asks for them.
inline void Setup(const std::function<void(const std::filesystem::path&)>& write = {}) {
    Log::SetEnabled(false);
    std::set_terminate(ReportUncaught);
    const char* folder = std::getenv("RUNWAY_FUZZ_SEEDS");
    if (!folder) return;
    if (write) {
        std::filesystem::create_directories(folder);
        write(folder);
    }
    std::exit(0);
}

// An empty folder of this process, on tmpfs where there is one so that the store's syncs
// cost nothing. Emptied on every call; removed at exit.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        return base / ("runway-fuzz-" + std::to_string(::getpid()));
    }();
    static const bool removedAtExit = [] {
        return std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }) == 0;
    }();
    (void)removedAtExit;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace rw::fuzz
