// The dice roller's and the internal damage roller's rolls, as values: what
// was rolled and how often each face or total came up. The pages draw them.
#pragma once

#include <array>
#include <vector>

#include "rules/die.h"

namespace kemi::combat {

constexpr int MaxDice = 50;                     // more asked for roll 50
constexpr int MaxInternalDamagePoints = 9999;   // the most the question's answer holds

struct DiceTally {
    std::vector<int> rolls;      // every face, in the order rolled
    std::array<int, 7> faces{};  // [f]: how often face f came up, f 1..6 ([0] unused)
};

// Rolls dice dice, one roll each: at most MaxDice, none for 0 or less.
DiceTally TallyDice(int dice, const DieSource& die);

struct InternalDamageTally {
    std::vector<std::array<int, 2>> rolls;  // the two dice of every point, in order
    std::array<int, 13> totals{};           // [t]: how often the two dice made t, t 2..12
};

// Rolls two dice for every point of damage: at most MaxInternalDamagePoints,
// none for 0 or less.
InternalDamageTally TallyInternalDamage(int points, const DieSource& die);

}  // namespace kemi::combat
