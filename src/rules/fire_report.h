// The fire report: one 24-character line per fire entry (count and code,
// hits, damage) between fixed lines, and the total of the volley. The
// weapons page and the command line's --fire both write a volley with these
// lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/volley.h"
#include "rules/weapons.h"

namespace kemi::combat {

// The fixed lines (code page 437).
inline constexpr std::string_view ReportTopFrame = "/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\";
inline constexpr std::string_view ReportHeading = "WEAPONRY  HITS    DAMAGE";
inline constexpr std::string_view ReportRule =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
inline constexpr std::string_view ReportBottomFrame = "\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/";

// "-" for 0, otherwise the number right-aligned in width (a longer number
// whole).
std::string FormatCount(std::int64_t value, int width);
// As FormatCount, but width blanks for a weapon whose hits do no damage
// (the anti-drone).
std::string FormatDamage(std::int64_t value, int width, const ResultRule& rule);
// 24 characters; hits of five digits take the first of the two blanks
// before the damage.
std::string ReportLine(const FiredEntry& fired);
// The damage of the weapons that do damage, "-" for none.
std::string TotalLine(std::int64_t totalDamage);
inline constexpr std::string_view NothingFiredNotice = "No valid weapons found in firing list.";
// "The weapon missed.", "Both weapons missed.", "All N weapons missed."
std::string MissedNotice(std::int64_t shots);

}  // namespace kemi::combat
