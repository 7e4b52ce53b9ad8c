// Where the rolls of the combat aids come from. The rules (a volley, the
// tallies) take a die source and call it once a roll; the program, the tests
// and every front end hand in their own.
#pragma once

#include <cstdint>
#include <functional>

#include "rules/random.h"

namespace kemi::combat {

// One roll of a six-sided die each time it is called: 1 to 6.
using DieSource = std::function<int()>;

// A die of its own: a generator seeded with seed, shared with nothing. The
// generator is held by value, so a copy of the die rolls on from where the
// original stood, apart from it.
DieSource SeededDie(std::uint64_t seed);
// The die of one purpose for the program's seed (rules::PurposeSeed).
DieSource DieFor(std::uint64_t seed, rules::RollPurpose purpose);

// One roll of die. A source that gives anything but 1 to 6 is a fault of the
// caller: std::out_of_range.
int Roll(const DieSource& die);

// The dice the pages roll, one for each page, so that a page's n-th roll
// is the same whatever the other pages rolled before it.
struct Dice {
    DieSource weapons;    // the weapons screen's volleys
    DieSource dice;       // the dice roller
    DieSource internals;  // the internal damage roller
};

// Each page's die for the program's seed, as the command line's answers
// roll them: the first volley of `--fire ORDER --seed N` is the first volley
// of the weapons page of a run with `--seed N`, and likewise for the dice
// and internal damage.
Dice DiceFor(std::uint64_t seed);

}  // namespace kemi::combat
