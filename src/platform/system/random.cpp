#include "platform/system/random.h"

#include <cstdint>
#include <mutex>
#include <random>

namespace rw {
namespace {

// The mapping from raw bits to ranges is our own, so a seed gives the same numbers with any
// standard library.
struct RandomState {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

RandomState& State() {
    static RandomState state;
    return state;
}

uint32_t NextBits() {
    RandomState& s = State();
    std::lock_guard lock(s.mutex);
    return static_cast<uint32_t>(s.engine());
}

}  // namespace

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t bits;
    do {
        bits = NextBits();
    } while (bits >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(bits % span));
}

float Random::value() {
    // 24 bits: every result is exact in a float, and 1 is reachable.
    return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) {
    float t = value();
    float r = a + (b - a) * t;
    // Rounding must not step outside the bounds.
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

void Random::InitState(unsigned seed) {
    RandomState& s = State();
    std::lock_guard lock(s.mutex);
    s.engine.seed(seed);
}

std::string Random::EntropyText(size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device entropy;
    std::uniform_int_distribution<int> pick(0, 63);
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) text += kAlphabet[pick(entropy)];
    return text;
}

}  // namespace rw
