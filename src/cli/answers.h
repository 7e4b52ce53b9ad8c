// The answers without a screen: each reads the line a person would type on
// the matching page, by the same rules, and writes the answer to out as text
// or as one JSON object, and each refused part of the line to err, one line
// each. Each returns the exit status: 0 when the whole line was understood,
// 1 when a part of it was refused.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/die.h"
#include "rules/weapons.h"

namespace kemi::cli {

enum class Format { Text, Json };

// The turn's chart for the speeds of the line: every speed's moves by
// impulse, and every impulse's movers; or only those of impulse (1..32).
int AnswerSchedule(std::string_view speeds, std::optional<int> impulse, Format format, std::ostream& out,
                   std::ostream& err);
// The fire order fired against charts: each entry's hits and damage, every
// shot's dice and result, and the total.
int AnswerFire(std::string_view order, const combat::DieSource& die, Format format, std::ostream& out,
               std::ostream& err, const combat::ChartTable& charts = combat::BuiltInCharts());
// The dice the line asks for (a number, 1 or more, that combat::ReadHowMany
// reads; more than 50 roll 50): the rolls and how often each face came up.
int AnswerDice(std::string_view howMany, const combat::DieSource& die, Format format, std::ostream& out,
               std::ostream& err);
// Two dice for each point of internal damage the line asks for (as for
// AnswerDice; at most 9999): the rolls and how often each total came up.
int AnswerInternals(std::string_view howMany, const combat::DieSource& die, Format format, std::ostream& out,
                    std::ostream& err);
struct OddsOptions {
    std::vector<int> atLeast;     // amounts for a span (ascending); none: round ones that fit
    std::string* plot = nullptr;  // where the SVG chart of the odds goes, if wanted
};
// The exact odds of the fire order: each entry's chance to hit, expected hits
// and damage; the volley's expected damage, its spread, and the chance of at
// least each amount of damage. The range word may be a span, A-B: then a row
// for each range (ranges with the same odds share a row when the rows would
// not fit 30 lines), with the chance of at least each of a few amounts.
int AnswerOdds(std::string_view order, Format format, std::ostream& out, std::ostream& err,
               const OddsOptions& options = {}, const combat::ChartTable& charts = combat::BuiltInCharts());
// A chart file checked: its charts, and whether each replaces a built-in
// one or adds a weapon, on out; or every problem with its line and column
// on err. Status 0 when the file reads, 1 when it does not.
int AnswerCheckCharts(std::string_view fileName, std::string_view text, std::ostream& out, std::ostream& err);

}  // namespace kemi::cli
