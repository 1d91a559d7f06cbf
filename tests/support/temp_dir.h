/*
 * Ties a scratch folder's life to one object: the constructor creates it under the system's
 * temporary folder and the destructor deletes it. The two free helpers take a path from there or
 * anywhere else. Both open files in binary mode, so text comes back byte for byte.
 */
#pragma once
// A fresh temporary folder per test, removed with everything in it; whole-file reads and writes.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace rw::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "runway-test") {
        std::random_device rd;
        // Two random draws go into the name, so folders with the same prefix that are alive
        // together do not collide.
        path_ = std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // File system errors go into ec and are dropped: an exception leaving a destructor would
        // end the program.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace rw::test
