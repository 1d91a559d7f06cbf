#pragma once
// The process-wide random generator. Seedable (--seed) so a run can be replayed; thread-safe.

#include <cstddef>
#include <string>

namespace rw {

class Random {
public:
    // Uniform whole number in [a, b); a when b <= a.
    static int Range(int a, int b);
    // Uniform real number between a and b, both included (either order).
    static float Range(float a, float b);
    // Uniform real number in [0, 1].
    static float value();
    // Restarts the sequence; the same seed gives the same numbers. Unseeded runs start from
    // the machine's entropy.
    static void InitState(unsigned seed);

    // length URL-safe characters (A-Z a-z 0-9 - _) from the machine's entropy, never from the
    // seeded sequence: ids and tokens must differ between runs with the same seed.
    static std::string EntropyText(size_t length);
};

}  // namespace rw
