#pragma once
// CI installs Mesa, Xvfb and xdotool itself, so there a missing context or window is a failure;
// elsewhere the test is skipped with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#define RW_SKIP_UNLESS_CI(message)                                               \
    do {                                                                          \
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true") \
            FAIL() << message;                                                    \
        GTEST_SKIP() << message;                                                  \
    } while (0)
