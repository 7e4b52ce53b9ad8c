// The exact odds of a fire order on the command line: a line for each
// entry, the volley's expected damage and its spread, and the chance of at
// least each amount of damage with a bar of '#', in two columns when the
// list is long. Over a span of ranges: a row for each range, with a few
// amounts, and the chart of the span for --plot.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "cli/answers.h"
#include "cli/order.h"
#include "cli/output.h"
#include "rules/odds.h"
#include "rules/odds_plot.h"
#include "rules/odds_span.h"
#include "rules/weapons.h"
#include "text/text.h"

namespace kemi::cli {

namespace {

using text::IntToStr;
using text::LeftJustify;
using text::RightJustify;

constexpr int LineWidth = 80;
constexpr int ColumnGap = 4;
constexpr int OneColumnAtMost = 10;   // lines of the at-least list before it takes two columns
constexpr int ShownInFullAtMost = 40;  // amounts of damage always listed, however small their chance
constexpr std::string_view Heading = "WEAPONRY  HIT CHANCE  EXP. HITS  EXP. DAMAGE";
constexpr std::string_view Rule = "────────  ──────────  ─────────  ───────────";

// snprintf stops at the 31 characters that fit, so an enormous value would be cut off and not run
// past the buffer.
std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The figures of a line under the heading; the anti-drone, which does no
// damage, shows none, as on the report.
std::string FiguresLine(std::string_view weaponry, const std::string& hitChance, double hits,
                        const std::string& damage) {
    // The widths follow Heading and Rule: 10 + 10 + 2 + 9 + 2 + 11 = 44 columns. Change them
    // together, or the figures no longer stand under their titles.
    return LeftJustify(weaponry, 10, ' ') + RightJustify(hitChance, 10, ' ') + "  " +
           RightJustify(Fixed(hits), 9, ' ') + "  " + RightJustify(damage, 11, ' ');
}

// These two limits are those at which Percent turns to ">99.99%" and "<0.01%", so the amounts
// WriteAtLeast leaves out match the wording of its end lines. A chance of exactly 1 or 0 counts
// too.
bool ReadsAsCertain(double chance) { return chance >= 0.99995; }
bool ReadsAsNone(double chance) { return chance < 0.00005; }

// "k  chance  ####": the bar as long as the chance of width.
std::string AtLeastLine(const combat::VolleyOdds& odds, std::int64_t k, int labelWidth, int barWidth) {
    // The index is the damage itself, so k must lie within 0..MaxDamage().
    const double chance = odds.atLeast[static_cast<std::size_t>(k)];
    // Adding 0.5 before the cast rounds to the nearest whole '#': a chance of 0.5 with a width of
    // 27 gives 13.5 + 0.5, a bar of 14. A small chance may round to no bar at all.
    const int bar = static_cast<int>(chance * barWidth + 0.5);
    return RightJustify(std::to_string(k), labelWidth, ' ') + "  " + RightJustify(Percent(chance), 7, ' ') + " " +
           std::string(static_cast<std::size_t>(bar), '#');
}

// The chance of at least k damage for k from 1 to the most. A long list
// leaves out the amounts at its ends that read as certain or as none, and
// says so in a line for each end.
void WriteAtLeast(std::ostream& out, const combat::VolleyOdds& odds) {
    // With nothing but zero damage possible, the list from 1 to the most would be empty, so a
    // sentence takes its place.
    const std::int64_t most = odds.MaxDamage();
    if (most == 0) {
        out << "The volley can do no damage.\n";
        return;
    }
    std::int64_t first = 1, last = most;
    // Both loops stop when first meets last, so at least one amount is left to list even if all of
    // them read as certain or as none. With a most of 40 or less nothing is left out.
    if (most > ShownInFullAtMost) {
        while (first < last && ReadsAsCertain(odds.atLeast[static_cast<std::size_t>(first)])) ++first;
        while (last > first && ReadsAsNone(odds.atLeast[static_cast<std::size_t>(last)])) --last;
    }
    out << "Chance of at least this much damage:\n";
    if (first > 1) out << "1 to " << first - 1 << ": above 99.99% each\n";
    // last is the largest amount listed, so its digits set the label width for all the lines.
    const int labelWidth = static_cast<int>(std::to_string(last).size());
    const std::int64_t lines = last - first + 1;
    const bool twoColumns = lines > OneColumnAtMost;
    // Two columns get (80 - 4) / 2 = 38 characters each; a single one gets 79, which keeps the
    // longest line short of the full width.
    const int columnWidth = twoColumns ? (LineWidth - ColumnGap) / 2 : LineWidth - 1;
    // The 10 is what AtLeastLine puts between label and bar: two blanks, the chance in 7, one
    // blank. In two columns with two-digit labels the bar has 38 - 2 - 10 = 26.
    const int barWidth = columnWidth - labelWidth - 10;
    // Rounded up, so that an odd count puts the extra amount in the left column. The list runs
    // down the left column first and then down the right: amounts 5 to 50 are 46 lines in 23 rows,
    // the first pairing 5 with 28 and the last 27 with 50.
    const std::int64_t rows = twoColumns ? (lines + 1) / 2 : lines;
    for (std::int64_t row = 0; row < rows; ++row) {
        std::string line = AtLeastLine(odds, first + row, labelWidth, barWidth);
        // With an odd count the last row has no partner: for 1 to 11 there are 6 rows, and row 5
        // would ask for amount 12, past the end of the list.
        if (twoColumns && first + row + rows <= last)
            line = LeftJustify(line, columnWidth + ColumnGap, ' ') +
                   AtLeastLine(odds, first + row + rows, labelWidth, barWidth);
        out << TrimRight(line) << '\n';
    }
    if (last < most) out << last + 1 << " to " << most << ": below 0.01% each\n";
}

// Expects exact odds, with odds.entries in the same order as entries, since both are read with one
// index.
void WriteOdds(std::ostream& out, const combat::VolleyOdds& odds, const std::vector<combat::FireEntry>& entries,
               const combat::ChartTable& charts) {
    out << "Odds at range " << odds.range << ", " << odds.shots << (odds.shots == 1 ? " shot\n" : " shots\n")
        << Heading << '\n'
        << Rule << '\n';
    // The volley's expected hits are added up here from the entries; its expected damage is taken
    // ready-made from odds.
    double hits = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const combat::EntryOdds& line = odds.entries[i];
        const bool marksOnly = !combat::Weapon(entries[i].weapon, charts).rule.doesDamage;
        out << FiguresLine(IntToStr(entries[i].count) + " " + entries[i].code, Percent(line.hitChance),
                           line.expectedHits, marksOnly ? "" : Fixed(line.expectedDamage))
            << '\n';
        hits += line.expectedHits;
    }
    out << Rule << '\n'
        << FiguresLine("VOLLEY", "", hits, Fixed(odds.expectedDamage)) << '\n'
        << "Standard deviation of the damage " << Fixed(odds.sd) << ".  No damage: " << Percent(odds.noDamage)
        << ".\n";
    WriteAtLeast(out, odds);
}

// Every key of the answer is always there: null (or an empty list) where
// nothing was worked out.
Json OddsJson(const combat::VolleyOdds* odds, const std::vector<combat::FireEntry>& entries) {
    // There are three cases: no odds at all (no range was read), which gives nulls and empty
    // lists; odds that are not exact, which still give the range, the shots and each entry's count
    // and code; and exact odds, which fill in the figures.
    const bool exact = odds && odds->status == combat::OddsStatus::Exact;
    Json list = Json::array();
    for (std::size_t i = 0; odds && i < entries.size(); ++i) {
        Json entry = {{"count", entries[i].count}, {"code", entries[i].code}};
        entry["hit_chance"] = exact ? Json(odds->entries[i].hitChance) : Json();
        entry["expected_hits"] = exact ? Json(odds->entries[i].expectedHits) : Json();
        entry["expected_damage"] = exact ? Json(odds->entries[i].expectedDamage) : Json();
        list.push_back(entry);
    }
    Json answer = {{"range", odds ? Json(odds->range) : Json()}, {"entries", list}};
    answer["expected_damage"] = exact ? Json(odds->expectedDamage) : Json();
    answer["sd"] = exact ? Json(odds->sd) : Json();
    answer["no_damage"] = exact ? Json(odds->noDamage) : Json();
    // The whole list goes out, starting at damage 0, so a reader can use the damage as the index.
    // The text answer starts at 1 and may shorten its ends.
    answer["at_least"] = exact ? Json(odds->atLeast) : Json::array();
    answer["shots"] = odds ? Json(odds->shots) : Json();
    answer["shot_limit"] = combat::MaxOddsShots;
    return answer;
}

// ---- A span of ranges ------------------------------------------------------------

constexpr int MostLines = 30;       // of a span's table
// Counted against MostLines in ShownRows, so it must follow the number of lines WriteSpan puts
// before the rows.
constexpr int HeadLines = 3;        // its title, heading and rule
constexpr int RangeWidth = 7;       // "26-100"
constexpr std::string_view Mark = "*";

std::string SpanTitle(const combat::SpanOdds& odds, const std::vector<combat::FireEntry>& entries) {
    const combat::RangeSpan span = odds.span;
    std::string title = "Odds at ranges " + std::to_string(span.from) + " to " + std::to_string(span.to) + ", " +
                        std::to_string(odds.shots) + (odds.shots == 1 ? " shot" : " shots");
    const std::string name = combat::VolleyName(entries);
    // The volley's name is added only if the line stays within 80 characters with its ": ". "Odds
    // at ranges 1 to 20, 6 shots" has 31, which leaves room for a name of up to 47.
    if (!name.empty() && title.size() + 2 + name.size() <= static_cast<std::size_t>(LineWidth))
        title += ": " + name;
    return title;
}

// The rows shown: each range on its own, or, when they would not fit,
// each run of ranges with the same odds as one row; first and last range.
std::vector<std::pair<int, int>> ShownRows(const combat::SpanOdds& odds, bool marks) {
    std::vector<std::pair<int, int>> shown;
    // The footnote about marks takes a line of its own, so up to 27 ranges are shown singly
    // without marks and up to 26 with them. Merging is no hard limit: ranges that all differ still
    // take a row each.
    const bool eachRange = HeadLines + odds.span.Ranges() + (marks ? 1 : 0) <= MostLines;
    for (std::size_t i = 0; i < odds.rows.size(); ++i) {
        const int range = odds.rows[i].odds.range;
        // Extending the last row needs one to be there, so the first of odds.rows must not be
        // flagged sameAsNearer.
        if (!eachRange && odds.rows[i].sameAsNearer)
            shown.back().second = range;
        else
            shown.emplace_back(range, range);
    }
    return shown;
}

// A rule of '─' under the heading.
std::string SpanRule(std::size_t width) {
    std::string rule;
    // The character takes several bytes in UTF-8, so it is appended whole, width times; the usual
    // string(width, character) fills with single bytes.
    for (std::size_t i = 0; i < width; ++i) rule += "─";
    return rule;
}

void WriteSpan(std::ostream& out, const combat::SpanOdds& odds, const std::vector<combat::FireEntry>& entries) {
    const bool marks = std::any_of(odds.rows.begin(), odds.rows.end(),
                                   [](const combat::SpanRow& row) { return !row.changes.empty(); });
    const int amountWidth = 8;
    // The columns as they are joined below: range, mark, expected damage, deviation, no damage,
    // then 8 for each amount. Three amounts make 35 + 24 = 59, which leaves 80 - 59 - 2 = 19 for
    // the bar. A new column must be counted here too.
    const int fixed = RangeWidth + 1 + 9 + 8 + 10 + amountWidth * static_cast<int>(odds.amounts.size());
    const int barWidth = std::max(0, LineWidth - fixed - 2);
    // The largest expected damage of the span gets the full bar and the other rows are measured
    // against it.
    double most = 0;
    for (const combat::SpanRow& row : odds.rows) most = std::max(most, row.odds.expectedDamage);

    std::string heading = RightJustify("RANGE", RangeWidth, ' ') + " " + RightJustify("EXPECTED", 9, ' ') +
                          RightJustify("SD", 8, ' ') + RightJustify("NO DAMAGE", 10, ' ');
    for (const int amount : odds.amounts) heading += RightJustify(">=" + std::to_string(amount), amountWidth, ' ');
    // The title of the bars is 8 letters long, so it is left out where the bars have less room
    // than that.
    if (barWidth >= 8) heading += "  EXPECTED";
    out << SpanTitle(odds, entries) << '\n'
        << heading << '\n'
        << SpanRule(heading.size()) << '\n';
    for (const auto& [first, last] : ShownRows(odds, marks)) {
        // odds.rows holds one row per range in ascending order, so the distance from span.from is
        // the index. For a merged run the figures and the mark are those of its first range.
        const combat::SpanRow& row = odds.rows[static_cast<std::size_t>(first - odds.span.from)];
        const std::string ranges = first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
        std::string line = RightJustify(ranges, RangeWidth, ' ') + (row.changes.empty() ? " " : std::string(Mark)) +
                           RightJustify(Fixed(row.odds.expectedDamage), 9, ' ') + RightJustify(Fixed(row.odds.sd), 8, ' ') +
                           RightJustify(Percent(row.odds.noDamage), 10, ' ');
        for (const double chance : row.atLeast) line += RightJustify(Percent(chance), amountWidth, ' ');
        // The test of most avoids dividing by zero when no range does any damage. With a most of
        // 24, an expected 12 and a width of 19, the bar is 9.5 + 0.5, so 10.
        const int bar = most > 0 ? static_cast<int>(row.odds.expectedDamage / most * barWidth + 0.5) : 0;
        if (bar > 0) line += "  " + std::string(static_cast<std::size_t>(bar), '#');
        out << TrimRight(line) << '\n';
    }
    if (marks) out << Mark << " a chart bracket of a weapon fired begins at this range\n";
}

Json SpanJson(const combat::SpanOdds* odds, const std::vector<combat::FireEntry>& entries) {
    const bool exact = odds && odds->status == combat::OddsStatus::Exact;
    Json rows = Json::array();
    // Unlike the table, this gives each range its own row, with no runs merged. When the odds are
    // not exact the list stays empty, while the span, amounts, entries and shots are still given.
    for (std::size_t r = 0; exact && r < odds->rows.size(); ++r) {
        const combat::SpanRow& row = odds->rows[r];
        Json atLeast = Json::array();
        for (std::size_t a = 0; a < odds->amounts.size(); ++a)
            atLeast.push_back({{"damage", odds->amounts[a]}, {"chance", row.atLeast[a]}});
        Json changes = Json::array();
        // changes holds indexes into entries, so entries must be the list the odds were asked for,
        // in the same order.
        for (const std::size_t e : row.changes) changes.push_back(entries[e].code);
        rows.push_back({{"range", row.odds.range},
                        {"expected_damage", row.odds.expectedDamage},
                        {"sd", row.odds.sd},
                        {"no_damage", row.odds.noDamage},
                        {"at_least", atLeast},
                        {"percentile_10", row.low},
                        {"percentile_90", row.high},
                        {"bracket_change", !row.changes.empty()},
                        {"changes", changes}});
    }
    Json list = Json::array();
    for (std::size_t i = 0; odds && i < entries.size(); ++i)
        list.push_back({{"count", entries[i].count}, {"code", entries[i].code}});
    return {{"from", odds ? Json(odds->span.from) : Json()},
            {"to", odds ? Json(odds->span.to) : Json()},
            {"ranges", rows},
            {"at_least_amounts", odds ? Json(odds->amounts) : Json::array()},
            {"entries", list},
            {"shots", odds ? Json(odds->shots) : Json()},
            {"shot_limit", combat::MaxOddsShots}};
}


}  // namespace

int AnswerOdds(std::string_view order, Format format, std::ostream& out, std::ostream& err,
               const OddsOptions& options, const combat::ChartTable& charts) {
    const combat::SpanOrder read = combat::ReadSpanOrder(order, charts);
    std::vector<Problem> problems = OrderProblems(read.order, read.leftOut);
    const std::vector<combat::FireEntry>& entries = read.order.entries;
    std::vector<combat::OddsEntry> asked;
    // Copied in order, because the writers above match odds to entries by index.
    for (const combat::FireEntry& entry : entries) asked.push_back({entry.weapon, entry.count});

    // A span, or the single range's span for its chart.
    std::optional<combat::SpanOdds> span;
    if (read.order.range) {
        // A single range becomes a span from N to N, so one calculation serves the text, the JSON
        // and the chart.
        const combat::RangeSpan ranges = read.span ? *read.span : combat::RangeSpan{*read.order.range, *read.order.range};
        span = combat::OddsOver(ranges, asked, options.atLeast, charts);
        // Added before the problems are written, so it reaches the error stream, the JSON and the
        // exit status alike.
        if (span->status == combat::OddsStatus::TooManyShots)
            problems.push_back({combat::TooManyShotsNotice(span->shots), std::to_string(span->shots), false});
    }
    const bool exact = span && span->status == combat::OddsStatus::Exact;
    WriteProblems(err, problems);
    // Without exact odds the caller's string is left untouched.
    if (options.plot && exact) *options.plot = combat::OddsPlotSvg(*span, combat::VolleyName(entries));

    if (read.span) {
        if (format == Format::Json) {
            Json answer = SpanJson(span ? &*span : nullptr, entries);
            answer["problems"] = ProblemsJson(problems);
            WriteJson(out, answer);
        } else if (exact) {
            WriteSpan(out, *span, entries);
        }
        return StatusOf(problems);
    }
    std::optional<combat::VolleyOdds> odds;
    if (span) {
        // A span of one range has its odds in the front row. When they are not exact, OddsOf is
        // asked instead, so that the JSON answer has a range and a number of shots to show; the
        // text answer then prints nothing.
        odds = exact ? span->rows.front().odds : combat::OddsOf(span->span.from, asked, charts);
    }
    if (format == Format::Json) {
        Json answer = OddsJson(odds ? &*odds : nullptr, entries);
        answer["problems"] = ProblemsJson(problems);
        WriteJson(out, answer);
    } else if (exact) {
        WriteOdds(out, *odds, entries, charts);
    }
    return StatusOf(problems);
}

}  // namespace kemi::cli
