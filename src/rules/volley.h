// A volley resolved against the weapon charts: every shot's dice and result,
// each entry's hits and damage, and the totals. No screen: the fire report
// draws it, and every front end and test calls the same function.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/die.h"
#include "rules/fire_order.h"
#include "rules/weapons.h"

namespace kemi::combat {

struct Shot {
    // The die rolled; the two dice of a rule with two (one die: the second is 0).
    std::array<std::uint8_t, 2> dice{};
    // The chart's value for the shot: damage points, 99 for an anti-drone
    // hit, 0 for a miss.
    std::uint8_t result = 0;

    bool Hit() const { return result > 0; }
};

struct FiredEntry {
    FireEntry entry;
    ResultRule rule;          // its chart's
    std::vector<Shot> shots;  // count of them
    std::int64_t hits = 0;    // the shots that hit
    // The damage its shots did: their results added up; an anti-drone's
    // hits (its 99s) mark hits and do no damage.
    std::int64_t damage = 0;
};

struct Volley {
    int range = 0;
    std::vector<FiredEntry> entries;  // in the order fired
    std::int64_t shots = 0;           // of every entry (a hellbore's two dice are one shot)
    std::int64_t hits = 0;            // of every entry, the anti-drone's included
    std::int64_t totalDamage = 0;     // every entry's damage added up: the weapons that do damage
};

// One shot of the weapon (its number in charts) at range (0..100): as many
// rolls of die as its rule takes (one, or a hellbore's two), read against
// the range's bracket by its rule.
Shot FireShot(int weapon, int range, const DieSource& die, const ChartTable& charts = BuiltInCharts());

// Fires the entries (read against charts) in order at range, each of its
// count shots; the rolls come from die in the same order. A range outside
// 0..100 or an entry without a chart is a fault of the caller:
// std::out_of_range.
Volley ResolveVolley(int range, std::span<const FireEntry> entries, const DieSource& die,
                     const ChartTable& charts = BuiltInCharts());

}  // namespace kemi::combat
