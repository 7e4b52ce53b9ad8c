// The program's pseudo-random numbers: splitmix64, small, fast and the same
// on every machine, so that a seed gives the same numbers everywhere.
#pragma once

#include <cstdint>

namespace kemi::screen {

class RandomGenerator {
public:
    constexpr RandomGenerator() = default;
    explicit constexpr RandomGenerator(std::uint64_t seed) : state_(seed) {}

    constexpr std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number from 0 to n - 1 (0 when n is 0).
    constexpr std::uint32_t Below(std::uint32_t n) {
        if (n == 0) return 0;
        return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32);
    }

private:
    std::uint64_t state_ = 0;
};

}  // namespace kemi::screen
