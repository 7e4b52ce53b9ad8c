// The exact odds of a volley before it is fired: for each entry the chance
// that one shot hits, the expected hits and damage, and for the whole volley
// the law of its damage, worked out from the weapon charts (not sampled).
// Pure functions of the range and the entries; nothing here rolls a die.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rules/weapons.h"

namespace kemi::combat {

// The most shots, in all, that an order may have for its odds to be worked out.
constexpr int MaxOddsShots = 1000;

// One weapon of the order: its number in the table of charts the odds are
// worked out from, and how many of it are fired (0 or more).
struct OddsEntry {
    int weapon = 0;
    int count = 0;
};

struct EntryOdds {
    int weapon = 0;
    int count = 0;
    double hitChance = 0;       // that one shot hits (scores above 0)
    double expectedHits = 0;    // count times hitChance
    double expectedDamage = 0;  // 0 for the anti-drone, whose hits do no damage
};

enum class OddsStatus {
    Exact,         // every figure is filled in
    TooManyShots,  // more than MaxOddsShots shots in all: only shots and shotLimit are filled in
    BadOrder,      // a range outside 0..MaxRange, a weapon number outside the table or a count below 0
};

struct VolleyOdds {
    OddsStatus status = OddsStatus::Exact;
    int range = 0;
    std::int64_t shots = 0;          // in the whole order, also when it is refused
    int shotLimit = MaxOddsShots;
    std::vector<EntryOdds> entries;  // in the order given
    double expectedDamage = 0;
    double sd = 0;                   // the standard deviation of the damage
    double noDamage = 1;             // the chance that the volley does no damage at all
    // atLeast[k]: the chance that the volley does at least k damage, from
    // atLeast[0] = 1 up to the most it can do. Chances too small for a double
    // (below about 2e-308, only in very large orders) read as 0.
    std::vector<double> atLeast{1.0};

    // The most damage the volley can do (0 when it is refused).
    std::int64_t MaxDamage() const { return static_cast<std::int64_t>(atLeast.size()) - 1; }
};

// The number of shots in the order (a negative count adds nothing).
std::int64_t ShotsIn(std::span<const OddsEntry> entries);

// The odds of firing the entries (weapons of charts) at the range.
// Anti-drone hits count as hits but add no damage: the damage of a volley is
// that of the weapons that do damage.
VolleyOdds OddsOf(int range, std::span<const OddsEntry> entries, const ChartTable& charts = BuiltInCharts());

// Whether every entry names a weapon of charts and fires 0 or more.
bool EntriesInTable(std::span<const OddsEntry> entries, const ChartTable& charts);

}  // namespace kemi::combat
