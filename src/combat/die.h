// Where the rolls of the combat aids come from. The rules (a volley, the
// tallies) take a die source and call it once a roll; the program, the tests
// and every front end hand in their own.
#pragma once

#include <cstdint>
#include <functional>

namespace kemi::combat {

// One roll of a six-sided die each time it is called: 1 to 6.
using DieSource = std::function<int()>;

// The toolkit's generator (screen::Random), which --seed seeds and the
// program's sounds share: the program's own die.
DieSource ToolkitDie();
// A die of its own: a generator seeded with seed, shared with nothing.
DieSource SeededDie(std::uint64_t seed);

// One roll of die. A source that gives anything but 1 to 6 is a fault of the
// caller: std::out_of_range.
int Roll(const DieSource& die);

// The die the pages roll (the weapons screen, the dice roller, the internal
// damage roller): ToolkitDie until another is set; an empty source puts
// ToolkitDie back, as InitCombat does.
void SetDieSource(DieSource die);
const DieSource& PageDie();

}  // namespace kemi::combat
