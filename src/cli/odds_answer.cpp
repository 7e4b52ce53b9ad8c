// The exact odds of a fire order on the command line: a line for each
// entry, the volley's expected damage and its spread, and the chance of at
// least each amount of damage with a bar of '#', in two columns when the
// list is long.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "cli/answers.h"
#include "cli/order.h"
#include "cli/output.h"
#include "combat/odds.h"
#include "combat/weapons.h"
#include "screen/screen.h"

namespace kemi::cli {

namespace {

using screen::IntToStr;
using screen::LeftJustify;
using screen::RightJustify;

constexpr int LineWidth = 80;
constexpr int ColumnGap = 4;
constexpr int OneColumnAtMost = 10;   // lines of the at-least list before it takes two columns
constexpr int ShownInFullAtMost = 40;  // amounts of damage always listed, however small their chance
constexpr std::string_view Heading = "WEAPONRY  HIT CHANCE  EXP. HITS  EXP. DAMAGE";
constexpr std::string_view Rule = "────────  ──────────  ─────────  ───────────";

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The figures of a line under the heading; the anti-drone, which does no
// damage, shows none, as on the report.
std::string FiguresLine(std::string_view weaponry, const std::string& hitChance, double hits,
                        const std::string& damage) {
    return LeftJustify(weaponry, 10, ' ') + RightJustify(hitChance, 10, ' ') + "  " +
           RightJustify(Fixed(hits), 9, ' ') + "  " + RightJustify(damage, 11, ' ');
}

bool ReadsAsCertain(double chance) { return chance >= 0.99995; }
bool ReadsAsNone(double chance) { return chance < 0.00005; }

// "k  chance  ####": the bar as long as the chance of width.
std::string AtLeastLine(const combat::VolleyOdds& odds, std::int64_t k, int labelWidth, int barWidth) {
    const double chance = odds.atLeast[static_cast<std::size_t>(k)];
    const int bar = static_cast<int>(chance * barWidth + 0.5);
    return RightJustify(std::to_string(k), labelWidth, ' ') + "  " + RightJustify(Percent(chance), 7, ' ') + " " +
           std::string(static_cast<std::size_t>(bar), '#');
}

// The chance of at least k damage for k from 1 to the most. A long list
// leaves out the amounts at its ends that read as certain or as none, and
// says so in a line for each end.
void WriteAtLeast(std::ostream& out, const combat::VolleyOdds& odds) {
    const std::int64_t most = odds.MaxDamage();
    if (most == 0) {
        out << "The volley can do no damage.\n";
        return;
    }
    std::int64_t first = 1, last = most;
    if (most > ShownInFullAtMost) {
        while (first < last && ReadsAsCertain(odds.atLeast[static_cast<std::size_t>(first)])) ++first;
        while (last > first && ReadsAsNone(odds.atLeast[static_cast<std::size_t>(last)])) --last;
    }
    out << "Chance of at least this much damage:\n";
    if (first > 1) out << "1 to " << first - 1 << ": above 99.99% each\n";
    const int labelWidth = static_cast<int>(std::to_string(last).size());
    const std::int64_t lines = last - first + 1;
    const bool twoColumns = lines > OneColumnAtMost;
    const int columnWidth = twoColumns ? (LineWidth - ColumnGap) / 2 : LineWidth - 1;
    const int barWidth = columnWidth - labelWidth - 10;
    const std::int64_t rows = twoColumns ? (lines + 1) / 2 : lines;
    for (std::int64_t row = 0; row < rows; ++row) {
        std::string line = AtLeastLine(odds, first + row, labelWidth, barWidth);
        if (twoColumns && first + row + rows <= last)
            line = LeftJustify(line, columnWidth + ColumnGap, ' ') +
                   AtLeastLine(odds, first + row + rows, labelWidth, barWidth);
        out << TrimRight(line) << '\n';
    }
    if (last < most) out << last + 1 << " to " << most << ": below 0.01% each\n";
}

void WriteOdds(std::ostream& out, const combat::VolleyOdds& odds, const std::vector<combat::FireEntry>& entries) {
    out << "Odds at range " << odds.range << ", " << odds.shots << (odds.shots == 1 ? " shot\n" : " shots\n")
        << Heading << '\n'
        << Rule << '\n';
    double hits = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const combat::EntryOdds& line = odds.entries[i];
        const bool marksOnly = !combat::Weapon(entries[i].weapon).rule.doesDamage;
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

Json OddsJson(const combat::VolleyOdds& odds, const std::vector<combat::FireEntry>& entries) {
    Json list = Json::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Json entry = {{"count", entries[i].count}, {"code", entries[i].code}};
        if (odds.status == combat::OddsStatus::Exact) {
            entry["hit_chance"] = odds.entries[i].hitChance;
            entry["expected_hits"] = odds.entries[i].expectedHits;
            entry["expected_damage"] = odds.entries[i].expectedDamage;
        }
        list.push_back(entry);
    }
    Json answer = {{"range", odds.range}, {"entries", list}};
    if (odds.status == combat::OddsStatus::Exact) {
        answer["expected_damage"] = odds.expectedDamage;
        answer["sd"] = odds.sd;
        answer["no_damage"] = odds.noDamage;
        answer["at_least"] = odds.atLeast;
    }
    answer["shots"] = odds.shots;
    answer["shot_limit"] = odds.shotLimit;
    return answer;
}

}  // namespace

int AnswerOdds(std::string_view order, Format format, std::ostream& out, std::ostream& err) {
    GivenOrder given = ReadGivenOrder(order);
    std::vector<combat::OddsEntry> asked;
    for (const combat::FireEntry& entry : given.order.entries) asked.push_back({entry.weapon, entry.count});
    std::optional<combat::VolleyOdds> odds;
    if (given.order.range) {
        odds = combat::OddsOf(*given.order.range, asked);
        if (odds->status == combat::OddsStatus::TooManyShots)
            given.problems.push_back({"The odds are worked out for at most " + IntToStr(odds->shotLimit) +
                                          " shots in all; this order has " + std::to_string(odds->shots) + ".",
                                      std::to_string(odds->shots), false});
    }
    WriteProblems(err, given.problems);

    if (format == Format::Json) {
        Json answer = odds ? OddsJson(*odds, given.order.entries) : Json{{"range", nullptr}, {"entries", Json::array()}};
        answer["problems"] = ProblemsJson(given.problems);
        WriteJson(out, answer);
    } else if (odds && odds->status == combat::OddsStatus::Exact) {
        WriteOdds(out, *odds, given.order.entries);
    }
    return StatusOf(given.problems);
}

}  // namespace kemi::cli
