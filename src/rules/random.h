// The program's pseudo-random numbers: splitmix64, small, fast and the same
// on every machine, so that a seed gives the same numbers everywhere.
#pragma once

#include <cstdint>

namespace kemi::rules {

class RandomGenerator {
public:
    static constexpr std::uint64_t Gamma = 0x9E3779B97F4A7C15ULL;

    constexpr RandomGenerator() = default;
    explicit constexpr RandomGenerator(std::uint64_t seed) : state_(seed) {}

    // splitmix64's finaliser: every bit of z stirred into every bit out.
    static constexpr std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    constexpr std::uint64_t Next() { return Mix(state_ += Gamma); }

    // A whole number from 0 to n - 1 (0 when n is 0).
    constexpr std::uint32_t Below(std::uint32_t n) {
        if (n == 0) return 0;
        return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32);
    }

private:
    std::uint64_t state_ = 0;
};

// What the program rolls for. Each purpose rolls from a generator of its
// own, so that what one of them rolls never shifts what another rolls.
enum class RollPurpose : std::uint64_t {
    Weapons = 1,    // the weapons page's volleys (and --fire)
    Dice = 2,       // the dice roller (and --dice)
    Internals = 3,  // the internal damage roller (and --internals)
    Sounds = 4,     // the movement noise and the title fanfare's last note
};

// The seed of one purpose's generator, made from the program's one seed:
// the purpose's number-th value of a generator seeded with seed, that is
// Mix(seed + purpose * Gamma). Every front end and the command line make
// their generators through it, so the same seed rolls the same for each.
constexpr std::uint64_t PurposeSeed(std::uint64_t seed, RollPurpose purpose) {
    return RandomGenerator::Mix(seed + static_cast<std::uint64_t>(purpose) * RandomGenerator::Gamma);
}

// A seed from the system clock, for a run without a given seed.
std::uint64_t ClockSeed();

}  // namespace kemi::rules
