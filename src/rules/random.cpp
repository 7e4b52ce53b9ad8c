/*
 * Turns the system clock's current tick count into a 64-bit seed.
 */
#include "rules/random.h"

#include <chrono>

namespace kemi::rules {

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace kemi::rules
