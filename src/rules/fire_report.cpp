// The fire report's lines: one per fire entry, the total, and the notices
// that take the report's place.
#include "rules/fire_report.h"

#include <algorithm>
#include <string>

#include "rules/weapons.h"
#include "text/text.h"

namespace kemi::combat {

// ReportLine fills the same width: 10 for count and code, 4 for hits, 2 blanks and 8 for damage
// make 24.
static_assert(ReportTopFrame.size() == 24 && ReportHeading.size() == 24 && ReportRule.size() == 24 &&
              ReportBottomFrame.size() == 24);

std::string FormatCount(std::int64_t value, int width) {
    const std::string text = value == 0 ? "-" : std::to_string(value);
    // A negative width counts as 0; cast to size_t as it stands, it would become a huge number.
    const auto n = static_cast<std::size_t>(std::max(width, 0));
    return text.size() >= n ? text : std::string(n - text.size(), ' ') + text;
}

std::string FormatDamage(std::int64_t value, int width, const ResultRule& rule) {
    if (!rule.doesDamage) return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return FormatCount(value, width);
}

std::string ReportLine(const FiredEntry& fired) {
    const FireEntry& entry = fired.entry;
    const std::string hits = FormatCount(fired.hits, 4);
    // Hits of 12345 take five characters and one blank follows: 10 + 5 + 1 is 16, the same start
    // for the damage as 10 + 4 + 2.
    return text::LeftJustify(text::IntToStr(entry.count) + " " + entry.code, 10, ' ') + hits +
           (hits.size() > 4 ? " " : "  ") + FormatDamage(fired.damage, 8, fired.rule);
}

// The label is 16 characters long, which puts the total under the damage column.
std::string TotalLine(std::int64_t totalDamage) { return "TOTAL           " + FormatCount(totalDamage, 8); }

std::string MissedNotice(std::int64_t shots) {
    if (shots == 1) return "The weapon missed.";
    if (shots == 2) return "Both weapons missed.";
    return "All " + std::to_string(shots) + " weapons missed.";
}

}  // namespace kemi::combat
