// The fire report: one 24-character line per fire entry (count and code,
// hits, damage) between fixed lines, and the total of the volley.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "combat/fire_order.h"

namespace kemi::combat {

// The fixed lines (code page 437).
inline constexpr std::string_view ReportTopFrame = "/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\";
inline constexpr std::string_view ReportHeading = "WEAPONRY  HITS    DAMAGE";
inline constexpr std::string_view ReportRule =
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4  \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";
inline constexpr std::string_view ReportBottomFrame = "\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/";

struct EntryResult {
    std::uint16_t hits = 0;
    std::int32_t damage = 0;
};

// Fires the entry's count shots at range, one roll each (two dice for a
// hellbore against its number); every result is added to the damage, and
// every result above 0 is a hit.
EntryResult FireShots(const FireEntry& entry, int range);

// "-" for 0, otherwise the number right-aligned in width.
std::string FormatCount(std::int32_t value, int width);
// As FormatCount, but width blanks for the anti-drone, which shows no damage.
std::string FormatDamage(std::int32_t value, int width, std::string_view code);
std::string ReportLine(const FireEntry& entry, const EntryResult& result);
std::string TotalLine(std::int32_t totalDamage);
// "The weapon missed.", "Both weapons missed.", "All N weapons missed."
std::string MissedNotice(std::int32_t shots);

}  // namespace kemi::combat
