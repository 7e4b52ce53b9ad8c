/*
 * Fires a volley in two passes: the first checks the range and every weapon, the second rolls.
 * FireShot settles one shot, and ResolveVolley adds the shots up by entry and then for the volley.
 */
#include "rules/volley.h"

#include <stdexcept>

#include "rules/weapons.h"

namespace kemi::combat {

Shot FireShot(int weapon, int range, const DieSource& die, const ChartTable& charts) {
    // Found before the dice are rolled, so a bad weapon number throws without using up a roll.
    const int bracket = BracketFor(weapon, range, charts);
    Shot shot;
    for (int i = 0; i < Weapon(weapon, charts).rule.dice; ++i)
        shot.dice[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(Roll(die));
    shot.result = ShotResult(weapon, bracket, shot.dice[0], shot.dice[1], charts);
    return shot;
}

Volley ResolveVolley(int range, std::span<const FireEntry> entries, const DieSource& die, const ChartTable& charts) {
    if (range < 0 || range > MaxRange) throw std::out_of_range("a range outside 0..100");
    for (const FireEntry& entry : entries) Weapon(entry.weapon, charts);  // refused before any roll
    Volley volley;
    volley.range = range;
    for (const FireEntry& entry : entries) {
        FiredEntry fired{entry, Weapon(entry.weapon, charts).rule, {}, 0, 0};
        fired.shots.reserve(entry.count);
        for (int i = 0; i < entry.count; ++i) {
            const Shot shot = FireShot(entry.weapon, range, die, charts);
            fired.shots.push_back(shot);
            // Hits and damage part ways here: anti-drone results of 99, 0 and 99 make two hits and
            // no damage.
            if (shot.Hit()) ++fired.hits;
            if (fired.rule.doesDamage) fired.damage += shot.result;
        }
        volley.shots += entry.count;
        volley.hits += fired.hits;
        volley.totalDamage += fired.damage;
        // Moved only after the totals above have read it.
        volley.entries.push_back(std::move(fired));
    }
    return volley;
}

}  // namespace kemi::combat
