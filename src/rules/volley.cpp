#include "rules/volley.h"

#include <stdexcept>

#include "rules/weapons.h"

namespace kemi::combat {

Shot FireShot(int weapon, int range, const DieSource& die) {
    const int bracket = BracketFor(weapon, range);
    Shot shot;
    for (int i = 0; i < Weapon(weapon).rule.dice; ++i) shot.dice[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(Roll(die));
    shot.result = ShotResult(weapon, bracket, shot.dice[0], shot.dice[1]);
    return shot;
}

Volley ResolveVolley(int range, std::span<const FireEntry> entries, const DieSource& die) {
    if (range < 0 || range > MaxRange) throw std::out_of_range("a range outside 0..100");
    for (const FireEntry& entry : entries) Weapon(entry.weapon);  // refused before any roll
    Volley volley;
    volley.range = range;
    for (const FireEntry& entry : entries) {
        FiredEntry fired{entry, {}, 0, 0};
        const bool doesDamage = Weapon(entry.weapon).rule.doesDamage;
        fired.shots.reserve(entry.count);
        for (int i = 0; i < entry.count; ++i) {
            const Shot shot = FireShot(entry.weapon, range, die);
            fired.shots.push_back(shot);
            if (shot.Hit()) ++fired.hits;
            if (doesDamage) fired.damage += shot.result;
        }
        volley.shots += entry.count;
        volley.hits += fired.hits;
        volley.totalDamage += fired.damage;
        volley.entries.push_back(std::move(fired));
    }
    return volley;
}

}  // namespace kemi::combat
