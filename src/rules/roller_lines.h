// The lines of the dice roller's and the internal damage roller's result
// pages, and how their question's answer is read: the pages draw these lines
// and the command line prints them, so the two always say the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/tallies.h"

namespace kemi::combat {

// A roller's answer: a whole number above 0, blanks in front allowed; nothing
// for any other answer (empty, a blank after the digits, 0). Digits beyond
// the 32-bit range read as its largest value.
std::optional<int> ReadHowMany(std::string_view answer);

// ---- The dice roller ------------------------------------------------------

// "One die", or "12 Die Rolls".
std::string DiceTitle(int dice);
// Items ten to a line, three blanks between them.
std::vector<std::string> TenToALine(const std::vector<std::string>& items);
// The rolls ten to a line; a last line that is not full is filled with
// blanks to 40 characters.
std::vector<std::string> RollsLines(const std::vector<int>& rolls);
// Three fields of 13 characters, "count x face", for faces first..first+2.
std::string FaceCountLine(const DiceTally& tally, int first);

// ---- The internal damage roller -----------------------------------------------

inline constexpr std::string_view InternalDamageTitle = "   Die Rolls for Internal Damage";
inline constexpr std::string_view TotalsHeading = "    2    3    4    5    6    7    8    9   10   11   12";
// Each total's count right-aligned under it, "    -" when it never came up.
std::string TotalsCountLine(const InternalDamageTally& tally);

}  // namespace kemi::combat
