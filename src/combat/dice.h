// The die the combat aids roll, the tally the two dice rollers share, and the
// steps the dice roller and the internal damage roller have in common.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace kemi::combat {

// Counters 1..12 ([0] unused): faces 1..6 for the dice roller, two-dice
// totals 2..12 for the internal damage roller. Each clears what it uses.
extern std::array<std::uint16_t, 13> DieTally;

// Where the rolls come from: by default the toolkit's generator
// (screen::Random(6) + 1). Tests give their own rolls; an empty function
// puts the default back, as InitCombat does.
void SetDieSource(std::function<int()> source);
// One roll of the die, 1..6.
int RollDie();

// The question page of a roller, asked again until the answer reads as a
// whole number above 0 (blanks in front allowed); nothing on Esc.
std::optional<int> AskHowMany(std::string_view question, int answerWidth);
// The end of a roller: EscapePressed cleared, screen slot 1 put back and
// freed, the chart stepped back to the impulse it showed.
void EndRoller();

}  // namespace kemi::combat
