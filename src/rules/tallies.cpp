/*
 * Rolls a limited number of dice and counts the outcomes in the same loop, so that the list of
 * rolls and the counts agree.
 */
#include "rules/tallies.h"

#include <algorithm>

namespace kemi::combat {

DiceTally TallyDice(int dice, const DieSource& die) {
    DiceTally tally;
    const int n = std::clamp(dice, 0, MaxDice);
    tally.rolls.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int face = Roll(die);
        tally.rolls.push_back(face);
        ++tally.faces[static_cast<std::size_t>(face)];
    }
    return tally;
}

InternalDamageTally TallyInternalDamage(int points, const DieSource& die) {
    InternalDamageTally tally;
    const int n = std::clamp(points, 0, MaxInternalDamagePoints);
    tally.rolls.reserve(static_cast<std::size_t>(n));
    for (int point = 0; point < n; ++point) {
        // Two statements fix the order of the draws: the first die is rolled before the second. A
        // 2 and a 5 add one to totals[7].
        const int first = Roll(die);
        const int second = Roll(die);
        tally.rolls.push_back({first, second});
        ++tally.totals[static_cast<std::size_t>(first + second)];
    }
    return tally;
}

}  // namespace kemi::combat
