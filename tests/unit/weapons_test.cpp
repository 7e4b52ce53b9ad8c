// The weapon charts: bracket selection, lookups, the legend, and every value
// held against the published tables in tests/data/weapon-charts.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "pages/weapon_legend.h"
#include "rules/weapons.h"
#include "text/cp437.h"
#include "support/published_charts.h"

namespace kemi::test {
namespace {

using namespace combat;
using Faces = std::array<int, 6>;

// Reads a chart the way a shot does, from code to weapon number, then from range to bracket, then
// one result per die face. Weapons, brackets and faces count from 1 while the array counts from 0,
// hence face - 1. The values are the raw table entries: for a two-dice chart such as HBO the first
// is the score and the second the highest sum that hits, and only ShotResult, tested further down,
// applies that rule.
Faces ResultsAt(const char* code, int range) {
    const int weapon = WeaponNumber(code);
    const int bracket = BracketFor(weapon, range);
    Faces faces{};
    for (int face = 1; face <= 6; ++face) faces[static_cast<std::size_t>(face - 1)] = Result(weapon, bracket, face);
    return faces;
}

TEST(WeaponCharts, TheBracketIsTheLastWhoseMinimumIsNotAboveTheRange) {
    struct Case {
        const char* code;
        int range;
        // Counted from 1, as BracketFor returns it.
        int bracket;
        Faces results;
    };
    // The pairs of neighbouring ranges sit on either side of a bracket's start: P1 is still in
    // bracket 7 at range 8 and enters bracket 8 at 9, and likewise goes from 11 to 12 between 75
    // and 76.
    const Case cases[] = {
        {"P1", 0, 1, {9, 8, 7, 6, 5, 4}},
        {"P1", 8, 7, {4, 3, 3, 2, 1, 0}},
        {"P1", 9, 8, {3, 2, 1, 0, 0, 0}},  // a range equal to a minimum uses that bracket
        {"P1", 75, 11, {1, 0, 0, 0, 0, 0}},
        {"P1", 76, 12, {0, 0, 0, 0, 0, 0}},
        {"P1", 100, 12, {0, 0, 0, 0, 0, 0}},
        {"P4", 70, 12, {2, 1, 0, 0, 0, 0}},
        {"P4", 100, 13, {1, 0, 0, 0, 0, 0}},  // every bracket used: the 13th applies
        {"ADD", 0, 1, {0, 0, 0, 0, 0, 0}},
        {"ADD", 3, 4, {99, 99, 99, 99, 0, 0}},
        {"ADD", 4, 5, {0, 0, 0, 0, 0, 0}},
        {"ADD", 100, 5, {0, 0, 0, 0, 0, 0}},
        {"PT", 1, 1, {0, 0, 0, 0, 0, 0}},
        {"PT5", 1, 1, {10, 10, 10, 10, 10, 10}},
        {"PT8", 12, 5, {16, 16, 0, 0, 0, 0}},
        {"HBO", 10, 5, {0, 7, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at range " + std::to_string(c.range));
        // The bracket is checked on its own as well, since neighbouring brackets can hold equal
        // results and would hide a wrong choice.
        EXPECT_EQ(BracketFor(WeaponNumber(c.code), c.range), c.bracket);
        EXPECT_EQ(ResultsAt(c.code, c.range), c.results);
    }
}

TEST(WeaponCharts, FindsTheFirstExactCodeInTableOrder) {
    // The numbers are places in the weapon table, counted from 1. The misses show that the whole
    // code must match, including case: "P" is only the start of P1, "DIOX" runs past DIO, and "P1
    // " has a trailing blank.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"P1", 1}, {"DI", 6}, {"DIO", 9}, {"ADD", 11}, {"PTP", 19}, {"HB", 20}, {"HBO", 21},
        {"ABC", std::nullopt}, {"", std::nullopt}, {"P", std::nullopt}, {"p1", std::nullopt},
        {"DIOX", std::nullopt}, {"P1 ", std::nullopt},
    };
    for (const auto& [code, weapon] : cases) EXPECT_EQ(FindWeapon(code), weapon) << '"' << code << '"';
}

TEST(WeaponCharts, LookupsOutsideTheTableAreRefused) {
    // Each argument is tried just outside its ends: charts run from 1 to 21, brackets from 1 to 13
    // and faces from 1 to 6. Since counting starts at 1, a 0 must be refused and not taken as the
    // first place.
    EXPECT_THROW(Weapon(0), std::out_of_range);
    EXPECT_THROW(Weapon(22), std::out_of_range);
    EXPECT_THROW(Result(1, 0, 1), std::out_of_range);
    EXPECT_THROW(Result(1, 14, 1), std::out_of_range);
    EXPECT_THROW(Result(1, 1, 0), std::out_of_range);
    EXPECT_THROW(Result(1, 1, 7), std::out_of_range);
    EXPECT_THROW(BracketFor(1, -1), std::out_of_range);
}

TEST(WeaponLegend, ElevenLinesOf80CharactersNamingEveryChart) {
    const auto& legend = WeaponLegend();
    ASSERT_EQ(legend.size(), 11u);
    std::string all;
    for (const std::string& line : legend) {
        // The lines are in CP437, one byte per character, so the byte count is the width on
        // screen. In UTF-8 each box glyph would take three bytes.
        EXPECT_EQ(line.size(), 80u);
        // Cp437 turns a character without a glyph into a question mark, and the legend has none of
        // its own, so finding one means a failed conversion.
        EXPECT_EQ(line.find('?'), std::string::npos) << "a glyph that did not convert";
        all += text::Cp437ToUtf8(line) + "\n";
    }
    EXPECT_EQ(text::Cp437ToUtf8(legend[0].substr(0, 9)), "┌────────");
    // The cast matters where char is signed: there the byte 0xDA would compare as -38 and not as
    // 218.
    EXPECT_EQ(static_cast<unsigned char>(legend[0][0]), 0xDA);  // CP437 single-line corner
    EXPECT_EQ(text::Cp437ToUtf8(legend[9]),
              "│  Sample:  At range 10 firing 2 P1's, a P2 and 4 disruptors:  10 2P1 P2 4 DI  │");
    EXPECT_EQ(text::Cp437ToUtf8(legend[10].substr(0, 2)), "└┬");
    // Every chart stands in the legend as its code, blanks, then its name.
    for (const WeaponChart& chart : WeaponTable) {
        // The bar and two blanks tie the code to the start of a cell, and the blank at the end
        // stops a name from matching as the beginning of a longer word. The inner replace puts a
        // backslash before each dot, plus and slash, so "PT 2+3" becomes "PT 2\+3" and the plus is
        // read literally. A name with another regex character needs that character added to the
        // class.
        const std::regex entry("│  " + std::string(chart.code) + " +" +
                               std::regex_replace(std::string(chart.name), std::regex(R"([.+/])"), R"(\$&)") + " ");
        EXPECT_TRUE(std::regex_search(all, entry)) << chart.code;
    }
}

// The legend as the fire order page shows it, line by line: the box of codes
// is made from the table's places, so this holds the places and the widths.
TEST(WeaponLegend, ReadsAsTheFireOrderPageHasAlwaysShownIt) {
    // Kept in UTF-8 so that the box can be read here; each legend line is converted from CP437
    // before it is compared.
    const std::array<std::string, 11> expected = {
        "┌────────────────┬────────────────────┬──────────────────┬─────────────────────┐",
        "│  P1  Phaser 1  │  DI   Disruptor    │  PT   Photorp    │  FB   Fusion beam   │",
        "│  P2  Phaser 2  │  DU   DI with UIM  │  PT5  PT 2+3     │  FBO  FB overload   │",
        "│  P3  Phaser 3  │  DD   DI DERFACS   │  PT6  PT 2+4     │  HB   Hellbore      │",
        "│  P4  Phaser 4  │  DIO  DI overload  │  PT7  PT 2+5     │  HBO  HB overload   │",
        "│                │  DUO  DU overload  │  PT8  PT 2+6     │                     │",
        "│  TR  Trac/Rep  │                    │  PTP  PT Proxim. │  ADD  Anti-drone    │",
        "└┬───────────────┴────────────────────┴──────────────────┴────────────────────┬┘",
        "┌┴────────────────────────────────────────────────────────────────────────────┴┐",
        "│  Sample:  At range 10 firing 2 P1's, a P2 and 4 disruptors:  10 2P1 P2 4 DI  │",
        "└┬────────────────────────────────────────────────────────────────────────────┬┘",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(text::Cp437ToUtf8(WeaponLegend()[i]), expected[i]) << "line " << i + 1;
}

// Each kind of rule, from the published charts of that kind: every used
// bracket, every roll of its dice, and whether a hit does damage.
TEST(WeaponRules, EachKindReadsItsChartsAsPublished) {
    const auto published = ReadPublishedCharts(std::string(KEMI_TEST_DATA) + "/weapon-charts.md");
    // The two flags together decide the kind, and no two rows share the same pair, so a chart can
    // fall into one kind at most.
    struct Kind {
        const char* what;
        bool twoDice;
        bool doesDamage;
        std::vector<std::string> some;  // charts of the kind, among others
    };
    const Kind kinds[] = {
        {"one die, damage", false, true, {"P1", "DIO", "PT", "PTP"}},
        {"one die, 99 = hit", false, false, {"ADD"}},
        {"two dice against a number", true, true, {"HB", "HBO"}},
    };
    // Charts matched over all kinds, compared with the size of the table at the end.
    std::size_t charts = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        std::vector<std::string> codes;
        for (const auto& [number, chart] : published) {
            if (chart.twoDice != kind.twoDice || chart.doesDamage != kind.doesDamage) continue;
            codes.push_back(chart.code);
            const ResultRule& rule = Weapon(number).rule;
            EXPECT_EQ(rule.dice, kind.twoDice ? 2 : 1) << chart.code;
            EXPECT_EQ(rule.doesDamage, kind.doesDamage) << chart.code;
            for (std::size_t b = 0; b < chart.used.size(); ++b) {
                const auto& results = chart.used[b].results;
                // The published list counts from 0, the bracket argument of ShotResult from 1.
                const int bracket = static_cast<int>(b + 1);
                for (int first = 1; first <= 6; ++first) {
                    if (!kind.twoDice) {
                        // With one die the face picks its own result, so a roll of 3 reads
                        // results[2].
                        EXPECT_EQ(ShotResult(number, bracket, first), results[static_cast<std::size_t>(first - 1)])
                            << chart.code << " bracket " << bracket << " roll " << first;
                        continue;
                    }
                    // All 36 pairs are tried. With a score of 4 and a highest sum of 5, rolls of 1
                    // and 4 hit for 4, while 2 and 4 make 6 and score 0.
                    for (int second = 1; second <= 6; ++second)
                        EXPECT_EQ(ShotResult(number, bracket, first, second),
                                  first + second <= results[1] ? results[0] : 0)
                            << chart.code << " bracket " << bracket << " rolls " << first << "+" << second;
                }
            }
        }
        // Without these names a kind that matched no chart would pass, as the loop above would
        // have checked nothing.
        for (const std::string& code : kind.some)
            EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
        charts += codes.size();
    }
    // A chart that does no damage but rolls two dice would fit none of the rows and be skipped
    // without a check; the count then falls short and fails here.
    EXPECT_EQ(charts, static_cast<std::size_t>(WeaponCount)) << "a chart of no kind";
}

TEST(WeaponCharts, EveryChartHoldsThePublishedValues) {
    const auto published = ReadPublishedCharts(std::string(KEMI_TEST_DATA) + "/weapon-charts.md");
    ASSERT_EQ(published.size(), static_cast<std::size_t>(WeaponCount));
    for (const auto& [number, expected] : published) {
        const WeaponChart& chart = Weapon(number);
        SCOPED_TRACE("chart " + std::to_string(number) + " " + expected.code);
        EXPECT_EQ(chart.code, expected.code);
        EXPECT_EQ(chart.rule.dice, expected.twoDice ? 2 : 1);
        EXPECT_EQ(chart.rule.doesDamage, expected.doesDamage);
        // The published tables may give no name for a chart; the name is then not compared.
        if (!expected.name.empty()) {
            EXPECT_EQ(chart.name, expected.name);
        }
        // An ASSERT, so a wrong number of brackets ends the test here, before the values are
        // compared slot by slot.
        ASSERT_EQ(UsedBrackets(number), static_cast<int>(expected.used.size()));
        for (std::size_t b = 0; b < chart.brackets.size(); ++b) {
            // The loop covers every slot of the chart, not just the used ones. Past the published
            // brackets a slot must equal a default RangeBracket, so with 5 published the sixth
            // onward is held against the default and a stray value there fails.
            const RangeBracket want = b < expected.used.size() ? expected.used[b] : RangeBracket{};
            EXPECT_EQ(chart.brackets[b].minRange, want.minRange) << "bracket " << b + 1;
            EXPECT_EQ(chart.brackets[b].results, want.results) << "bracket " << b + 1;
        }
    }
}

}  // namespace
}  // namespace kemi::test
