#pragma once
// One environment variable set (or unset, for nullptr) while it lives; its value before, or its
// absence, comes back after.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace rw::test {

class EnvVar {
public:
    EnvVar(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* before = std::getenv(name_.c_str())) previous_ = before;
        Set(value);
    }
    ~EnvVar() { Set(previous_ ? previous_->c_str() : nullptr); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

    void Set(const char* value) {
        if (value) {
            setenv(name_.c_str(), value, 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace rw::test
