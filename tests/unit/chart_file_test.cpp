// Chart files: the card that kemi --charts prints reads back as the same
// charts; a chart of a file fires, rolls and gives odds as a built-in one
// with its numbers does; a file that does not read gives every problem with
// its place, and the built-in charts alone stay in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "rules/chart_card.h"
#include "pages/weapon_legend.h"
#include "rules/chart_file.h"
#include "text/text.h"
#include "rules/fire_order.h"
#include "rules/odds.h"
#include "rules/odds_span.h"
#include "rules/volley.h"
#include "rules/weapons.h"
#include "text/cp437.h"

namespace kemi::test {
namespace {

using namespace combat;

// A status other than 0 fails the calling test and shows the error text, but the output is still
// returned, so the caller goes on with whatever was printed.
std::string Card(const ChartTable& charts = BuiltInCharts(), const std::string* code = nullptr) {
    std::ostringstream out, err;
    EXPECT_EQ(PrintChartCard(out, err, code, charts), 0) << err.str();
    return out.str();
}

std::string CardOf(const std::string& code) { return Card(BuiltInCharts(), &code); }

// The chart of code as the card prints it, under another code and name.
std::string Renamed(const std::string& code, const std::string& head) {
    // Everything before the first colon, which is the code and name, gives way to head; the colon,
    // the rule and the rows stay. Renamed("HB", "QS   Quake shot") is thus HB's chart with a new
    // head line. A text without a colon would make substr throw.
    std::string text = CardOf(code);
    return head + text.substr(text.find(':'));
}

// Copying into a vector lets EXPECT_EQ compare whole tables: the number of charts, their order and
// each chart's fields.
std::vector<WeaponChart> Charts(const ChartTable& table) { return {table.Charts().begin(), table.Charts().end()}; }

// Heading and rows only, so a test must put a head line before them. The brackets 0, 1-8 and 9-100
// cover all ranges without a gap, as the reader demands.
const std::string P1Rows =
    "     range        1   2   3   4   5   6\n"
    "     0            9   8   7   6   5   4\n"
    "     1-8          4   3   3   2   1   0\n"
    "     9-100        1   0   0   0   0   0\n";

TEST(ChartFile, EveryBuiltInChartPrintedByTheCardReadsBackAsTheSameChart) {
    // The whole card goes in as printed, with its title and blank lines, so the reader has to
    // accept these as well as the charts.
    const ChartsInForce whole = ChartsFromFile("card.txt", Card());
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list. The other checks here that stream front() rely on the same.
    EXPECT_TRUE(whole.problems.empty()) << whole.problems.front();
    EXPECT_EQ(Charts(whole.table), Charts(BuiltInCharts()));  // places in the legend too
    // Weapon numbers start at 1. The origin follows from the code being in the file, not from a
    // difference in numbers: these charts equal the built-in ones and still count as replacements.
    for (int weapon = 1; weapon <= WeaponCount; ++weapon)
        EXPECT_EQ(whole.table.Origin(weapon), ChartOrigin::ReplacesBuiltIn) << weapon;

    for (const WeaponChart& builtIn : WeaponTable) {
        const ChartFile one = ReadChartFile(CardOf(std::string(builtIn.code)));
        ASSERT_TRUE(one.Reads()) << builtIn.code << ": " << one.problems.front().message;
        ASSERT_EQ(one.charts.size(), 1u);
        WeaponChart expected = builtIn;
        // The reader leaves the legend place at its default, so the built-in place has to be
        // cleared before the two can be equal.
        expected.place = {};  // the table's to give
        EXPECT_EQ(one.charts[0], expected) << builtIn.code;
    }
}

// What another device is handed of a table (the table's followers): the
// file's charts alone, which read back as the same table.
TEST(ChartFile, TheFileChartsOfATableReadBackAsTheSameTable) {
    EXPECT_EQ(FileChartsText(BuiltInCharts()), "");
    // One new code and one built-in code, so that both an added and a replacing chart make the
    // round trip. The new one stands first in the file, although it comes after the built-in
    // charts in the table.
    const std::string file = "XP   Ray gun 2: one die, damage per roll\n" + P1Rows +
                             "P1   Phaser-1: one die, damage per roll\n" + P1Rows;
    const ChartsInForce mine = ChartsFromFile("mine.txt", file);
    ASSERT_TRUE(mine.problems.empty()) << mine.problems.front();
    const std::string text = FileChartsText(mine.table);
    const ChartsInForce again = ChartsFromFile("mine.txt", text);
    EXPECT_TRUE(again.problems.empty()) << text;
    EXPECT_EQ(Charts(again.table), Charts(mine.table));
    // Equal charts alone would not show whether a chart came from the file, so the origins are
    // compared too.
    for (int weapon = 1; weapon <= mine.table.Count(); ++weapon)
        EXPECT_EQ(again.table.Origin(weapon), mine.table.Origin(weapon)) << weapon;
}

TEST(ChartFile, BlanksCommentsAndLineEndsReadAsTheCardDoes) {
    const std::string plain = "XP   Ray gun 2: one die, damage per roll\n" + P1Rows;
    const ChartFile expected = ReadChartFile(plain);
    ASSERT_TRUE(expected.Reads());
    // In turn: comments, blank lines, a tab inside a name and a blank before the colon; tabs with
    // CR LF and no line end after the last row; CR alone as line end; and the card's own title
    // line ahead of the chart.
    const std::vector<std::string> variants = {
        "# my charts\n\nXP Ray  gun\t2 :one die,  damage per roll   # a comment\n" + P1Rows + "\n# the end",
        "XP\tRay gun 2:\tone die, damage per roll\r\n\trange 1 2 3 4 5 6\r\n0 9 8 7 6 5 4\r\n1-8 4 3 3 2 1 0\r\n"
        "9-100 1 0 0 0 0 0",
        "XP Ray gun 2: one die, damage per roll\rrange 1 2 3 4 5 6\r0 9 8 7 6 5 4\r1-8 4 3 3 2 1 0\r9-100 1 0 0 0 0 0\r",
        std::string(ChartCardTitle) + "\n\n" + plain,
    };
    for (const std::string& text : variants) {
        const ChartFile read = ReadChartFile(text);
        ASSERT_TRUE(read.Reads()) << text << "\n" << read.problems.front().line << ": " << read.problems.front().message;
        EXPECT_EQ(read.charts, expected.charts) << text;
    }
}

// A file's chart with a built-in code takes that chart's place (and its place
// in the legend); the others come after the built-in ones in the file's order.
TEST(ChartFile, AFileReplacesBuiltInChartsInPlaceAndAddsItsOwnAfterThem) {
    // P2 stands before P1 in the file on purpose: the notices below still come in table order, P1
    // first, while ZAP and QS keep the file's order as the two numbers after the built-in ones.
    const std::string text = "ZAP  Zapper: one die, 99 = hit\n"
                             "     range        1   2   3   4   5   6\n"
                             "     0-100       99  99   0   0   0   0\n" +
                             Renamed("HB", "QS   Quake shot") + Renamed("P2", "P2   Phaser Mk 2") +
                             Renamed("P1", "P1   Phaser One");
    const ChartsInForce charts = ChartsFromFile("charts.txt", text);
    ASSERT_TRUE(charts.problems.empty()) << charts.problems.front();
    const ChartTable& table = charts.table;
    ASSERT_EQ(table.Count(), WeaponCount + 2);
    EXPECT_EQ(table.FileName(), "charts.txt");
    EXPECT_EQ(charts.notices, (std::vector<std::string>{"P1: the chart from charts.txt replaces the built-in one",
                                                        "P2: the chart from charts.txt replaces the built-in one"}));
    EXPECT_EQ(Weapon(1, table).name, "Phaser One");
    // Weapon without a table reads the built-in charts, so each such pair compares the file's
    // version with the original under the same number.
    EXPECT_EQ(Weapon(1, table).place, Weapon(1).place);
    EXPECT_EQ(Weapon(2, table).brackets, Weapon(2).brackets);
    EXPECT_EQ(table.Origin(1), ChartOrigin::ReplacesBuiltIn);
    EXPECT_EQ(table.Origin(3), ChartOrigin::BuiltIn);
    EXPECT_EQ(Weapon(3, table), Weapon(3));
    EXPECT_EQ(FindWeapon("ZAP", table), WeaponCount + 1);
    EXPECT_EQ(FindWeapon("QS", table), WeaponCount + 2);
    EXPECT_EQ(table.Origin(WeaponCount + 1), ChartOrigin::Added);
    // The added ones take the box's free places, a column at a time.
    EXPECT_EQ(Weapon(WeaponCount + 1, table).place, (LegendPlace{1, 5}));
    // The pair is column, then legend line: ZAP at {1, 5} is looked for in the first column of
    // legend[5] below, QS at {2, 6} in the second column of legend[6].
    EXPECT_EQ(Weapon(WeaponCount + 2, table).place, (LegendPlace{2, 6}));
    EXPECT_EQ(Weapon(WeaponCount + 2, table).rule, TwoDiceAgainstANumber);
    EXPECT_EQ(FindWeapon("ZAP"), std::nullopt) << "the built-in table is untouched";

    // The legend: the names in force at the built-in places, cut to what
    // their column holds, and the added weapons in the free places; the
    // rest as it was.
    const auto legend = WeaponLegend(table);
    const auto builtIn = WeaponLegend();
    ASSERT_EQ(legend.size(), builtIn.size());
    for (std::size_t i = 0; i < legend.size(); ++i) {
        // Legend lines are in code page 437, one byte to a character, so size() is the width on
        // screen. In UTF-8 the frame characters take several bytes, which is why the text is
        // converted only for the comparisons below.
        EXPECT_EQ(legend[i].size(), 80u) << i;
        if (i < 1 || i > 6) {
            EXPECT_EQ(legend[i], builtIn[i]) << i;
        }
    }
    // rfind with position 0 can match only at the start, so this asks whether the line begins with
    // the given text.
    EXPECT_EQ(text::Cp437ToUtf8(legend[5]).rfind("│  ZAP Zapper    │  DUO", 0), 0u) << text::Cp437ToUtf8(legend[5]);
    EXPECT_EQ(text::Cp437ToUtf8(legend[6]).rfind("│  TR  Trac/Rep  │  QS   Quake shot   │", 0), 0u)
        << text::Cp437ToUtf8(legend[6]);
    EXPECT_EQ(text::Cp437ToUtf8(legend[1]).rfind("│  P1  Phaser One│  DI", 0), 0u) << text::Cp437ToUtf8(legend[1]);
    // The first column holds ten characters of a name: "Phaser One" just fits, while "Phaser Mk 2"
    // has eleven and loses its 2.
    EXPECT_EQ(text::Cp437ToUtf8(legend[2]).rfind("│  P2  Phaser Mk │  DU", 0), 0u) << text::Cp437ToUtf8(legend[2]);
}

// Added weapons beyond the box's three free places stand four to a line
// under the legend, as many lines as the page holds, the last saying how
// many more there are when they do not all fit.
TEST(ChartFile, TheLegendListsTheAddedWeaponsTheBoxHasNoPlaceFor) {
    // Codes run from W1 to W99 at most, because W100 would pass the three characters a code may
    // have and the file would not read.
    const auto added = [](int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "W" + std::to_string(i) + "   Weapon " + std::to_string(i) +
                    ": one die, damage per roll\n     range  1 2 3 4 5 6\n     0-100  1 1 1 1 1 1\n";
        return WeaponLegend(ChartsFromFile("charts.txt", text).table);
    };
    // Three weapons go into the box, and the page holds eight lines of four below it, so 3 + 32 =
    // 35 is the most that can all be listed. With 36 the last line is given up for the count: 3 +
    // 28 are listed and 5 are left over. With 99, 68 are left over.
    const struct {
        int added;
        std::size_t lines;     // under the legend's 11
        std::string lastLine;  // the last of them, between the frame's sides, trimmed
    } cases[] = {
        {3, 0, ""},
        {4, 1, "W4   Weapon 4"},
        {35, 8, "W32  Weapon 32     W33  Weapon 33     W34  Weapon 34     W35  Weapon 35"},
        {36, 8, "and 5 more: kemi --charts"},
        {99, 8, "and 68 more: kemi --charts"},
    };
    for (const auto& c : cases) {
        const auto legend = added(c.added);
        ASSERT_EQ(legend.size(), WeaponLegendLines + c.lines) << c.added;
        for (const std::string& line : legend) EXPECT_EQ(line.size(), 80u) << c.added;
        // With nothing below the box, the last line belongs to the legend itself and does not have
        // the sides checked next.
        if (c.lines == 0) continue;
        const std::string last = legend.back();
        EXPECT_EQ(text::Cp437ToUtf8(last.substr(0, 2)), " │") << c.added;
        EXPECT_EQ(text::Cp437ToUtf8(last.substr(78)), "│ ") << c.added;
        // Two characters of frame on each side of the 80 leave 76 for the text.
        const std::string inside = last.substr(2, 76);
        EXPECT_EQ(text::StripChar(inside, text::Strip::Both, ' '), c.lastLine) << c.added;
    }
}

TEST(ChartFile, TheCardOfAFilesChartsSaysWhereTheyCameFromAndReadsBack) {
    const ChartTable table =
        ChartsFromFile("mine.txt", Renamed("P1", "P1   House P1") + Renamed("ADD", "AD2  Anti-drone2")).table;
    const std::string card = Card(table);
    // The two newlines before "#" require a blank line between the previous chart and the origin
    // line, and the head line must follow the origin line directly.
    EXPECT_NE(card.find("\n\n# from mine.txt, in place of the built-in chart\nP1   House P1: one die, damage per roll\n"),
              std::string::npos);
    EXPECT_NE(card.find("\n\n# from mine.txt\nAD2  Anti-drone2: one die, 99 = hit\n"), std::string::npos);
    // The AD2 chart is the last one from the file, so no origin line may follow its code.
    EXPECT_EQ(card.find("# from", card.find("AD2")), std::string::npos);
    const std::string code = "AD2";
    // When one chart is asked for, the origin line is the very first thing printed, with no title
    // or blank line ahead of it.
    EXPECT_EQ(Card(table, &code).rfind("# from mine.txt\nAD2  ", 0), 0u);

    // The origin lines begin with "#", so the reader skips them as comments. Only the charts are
    // compared: read from a whole card, even the unchanged built-in ones count as replacements.
    const ChartsInForce again = ChartsFromFile("card.txt", card);
    ASSERT_TRUE(again.problems.empty()) << again.problems.front();
    EXPECT_EQ(Charts(again.table), Charts(table));
}

// A file's chart with the numbers of a built-in one, under a code of its
// own: the same dice, results, hits and damage for the same seed, and the
// same odds at every range, for a chart of each rule.
TEST(ChartFile, AChartWithABuiltInChartsNumbersFiresAndGivesTheOddsOfThatChart) {
    // Each pair is a built-in code and the code its copy gets. "Z" also tries a code of a single
    // letter, right behind the count in an order.
    const std::vector<std::pair<std::string, std::string>> twins = {
        {"P4", "ZP4"}, {"ADD", "ZAD"}, {"HBO", "ZHB"}, {"PTP", "Z"}};
    std::string text;
    for (const auto& [builtIn, own] : twins) text += Renamed(builtIn, own + "  Own " + builtIn);
    const ChartTable table = ChartsFromFile("twins.txt", text).table;
    ASSERT_EQ(table.Count(), WeaponCount + 4);

    for (const auto& [builtIn, own] : twins) {
        SCOPED_TRACE(own + " as " + builtIn);
        for (int range = 0; range <= MaxRange; range += 3) {
            // An order is the range, then counts joined to codes: at range 12 the first pair gives
            // "12 7ZP4 2ZP4". Two entries for one weapon also show that the dice run on alike from
            // one entry to the next.
            const std::string order = std::to_string(range) + " 7" + own + " 2" + own;
            const FireOrder ours = ParseFireOrder(order, table);
            const FireOrder theirs = ParseFireOrder(std::to_string(range) + " 7" + builtIn + " 2" + builtIn);
            ASSERT_TRUE(ours.problems.empty() && ours.entries.size() == 2) << order;
            // Each volley gets a die of its own, started from the same seed. With one die shared
            // between them, the second volley would go on where the first stopped and the rolls
            // would differ.
            const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(range);
            const Volley a = ResolveVolley(range, ours.entries, SeededDie(seed), table);
            // The built-in side passes no table and so uses the default charts; only the weapon
            // number and the table differ between the two calls.
            const Volley b = ResolveVolley(range, theirs.entries, SeededDie(seed));
            ASSERT_EQ(a.entries.size(), b.entries.size());
            for (std::size_t e = 0; e < a.entries.size(); ++e) {
                EXPECT_EQ(a.entries[e].rule, b.entries[e].rule);
                EXPECT_EQ(a.entries[e].hits, b.entries[e].hits);
                EXPECT_EQ(a.entries[e].damage, b.entries[e].damage);
                for (std::size_t s = 0; s < a.entries[e].shots.size(); ++s) {
                    EXPECT_EQ(a.entries[e].shots[s].dice, b.entries[e].shots[s].dice);
                    EXPECT_EQ(a.entries[e].shots[s].result, b.entries[e].shots[s].result);
                }
            }
            EXPECT_EQ(a.totalDamage, b.totalDamage);

            const std::vector<OddsEntry> oursAsked = {{ours.entries[0].weapon, 7}};
            const std::vector<OddsEntry> theirsAsked = {{theirs.entries[0].weapon, 7}};
            // The odds are compared with no tolerance, so the copy must go through the same
            // calculation as the built-in chart, not merely come close.
            const VolleyOdds oddsA = OddsOf(range, oursAsked, table), oddsB = OddsOf(range, theirsAsked);
            EXPECT_EQ(oddsA.status, OddsStatus::Exact);
            EXPECT_EQ(oddsA.atLeast, oddsB.atLeast);
            EXPECT_EQ(oddsA.expectedDamage, oddsB.expectedDamage);
            EXPECT_EQ(oddsA.entries[0].hitChance, oddsB.entries[0].hitChance);
        }
        // The span takes in all ranges at once, so brackets that the steps of three above pass
        // over are compared here.
        const SpanOrder spanA = ReadSpanOrder("0-100 3" + own, table);
        const SpanOrder spanB = ReadSpanOrder("0-100 3" + builtIn);
        const std::vector<OddsEntry> askedA = {{spanA.order.entries.at(0).weapon, 3}};
        const std::vector<OddsEntry> askedB = {{spanB.order.entries.at(0).weapon, 3}};
        // The empty third argument is there to reach the table parameter behind it; the call for
        // the built-in chart leaves both at their defaults.
        const SpanOdds overA = OddsOver(*spanA.span, askedA, {}, table), overB = OddsOver(*spanB.span, askedB);
        ASSERT_EQ(overA.rows.size(), overB.rows.size());
        EXPECT_EQ(overA.amounts, overB.amounts);
        for (std::size_t r = 0; r < overA.rows.size(); ++r) {
            // Rows are matched by index, which is why their number is asserted first.
            EXPECT_EQ(overA.rows[r].changes, overB.rows[r].changes) << r;
            EXPECT_EQ(overA.rows[r].odds.atLeast, overB.rows[r].odds.atLeast) << r;
        }
    }
}

struct Expected {
    // Lines and columns count from 1, and blanks count as columns: "30-100" after five blanks is
    // at column 6.
    int line;
    int column;
    std::string message;  // the whole message, or its start when it ends in "..."
};

// Runs the text through both ReadChartFile and ChartsFromFile. The list must not be empty, since
// its first entry is used for the place and the notice. A failed ASSERT leaves only this function,
// so the test goes on with its next case.
void ExpectProblems(const std::string& what, const std::string& text, const std::vector<Expected>& expected) {
    SCOPED_TRACE(what);
    const ChartFile read = ReadChartFile(text);
    EXPECT_TRUE(read.charts.empty()) << "a chart of a file that does not read";
    ASSERT_EQ(read.problems.size(), expected.size()) << (read.problems.empty() ? "" : read.problems.front().message);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ChartProblem& got = read.problems[i];
        const Expected& want = expected[i];
        EXPECT_EQ(got.line, want.line) << got.message;
        EXPECT_EQ(got.column, want.column) << got.message;
        // The length check makes sure that some text stands before the dots; a message of just
        // "..." would be compared as it is, not taken as a start that fits anything.
        const bool start = want.message.size() > 3 && want.message.substr(want.message.size() - 3) == "...";
        if (start)
            EXPECT_EQ(got.message.rfind(want.message.substr(0, want.message.size() - 3), 0), 0u) << got.message;
        else
            EXPECT_EQ(got.message, want.message);
    }
    // Nothing of it is in force; the problems say where, with the file's name.
    const ChartsInForce charts = ChartsFromFile("charts.txt", text);
    EXPECT_EQ(Charts(charts.table), Charts(BuiltInCharts()));
    ASSERT_EQ(charts.problems.size(), expected.size());
    // The place is written as file, line and column, for example "charts.txt:5:6: " before the
    // message.
    EXPECT_EQ(charts.problems[0].rfind("charts.txt:" + std::to_string(expected[0].line) + ":" +
                                           std::to_string(expected[0].column) + ": ",
                                       0),
              0u)
        << charts.problems[0];
    // However many problems there are, one notice sums them up, with "a problem" for one and the
    // number for more.
    ASSERT_EQ(charts.notices.size(), 1u);
    EXPECT_EQ(charts.notices[0], "The charts of charts.txt are not used (" +
                                     (expected.size() == 1 ? std::string("a problem")
                                                           : std::to_string(expected.size()) + " problems") +
                                     "): the built-in charts alone are in force.");
}

TEST(ChartFile, AFileThatDoesNotReadGivesEveryProblemWithItsPlaceAndNoChart) {
    const std::string head = "XR1  X-ray: one die, damage per roll\n";
    const std::string heading = "     range        1   2   3   4   5   6\n";
    const std::string lastRow = "     9-100        1   0   0   0   0   0\n";
    // The file opens with a complete chart and goes on in comment lines of 100 bytes (2 + 97 + the
    // newline), so its size is the only thing to report.
    std::string large = head + heading + "     0-8 1 1 1 1 1 1\n" + lastRow;
    while (large.size() <= MaxChartFileBytes) large += "# " + std::string(97, '=') + "\n";
    int largeLine = 1, largeColumn = 1;  // where its 65537th byte stands
    for (std::size_t i = 0; i < MaxChartFileBytes; ++i) {
        largeColumn = large[i] == '\n' ? 1 : largeColumn + 1;
        largeLine += large[i] == '\n' ? 1 : 0;
    }

    ExpectProblems("a bracket below the one before",
                   head + heading + "     0-39     1 1 1 1 1 1\n     40       1 1 1 1 1 1\n     30-100   0 0 0 0 0 0\n",
                   {{5, 6, "range 30 is not above the bracket before it (40)"}});
    // A surplus result is reported where it stands: the 7 is the 17th character of its row. For a
    // missing one, in the next case, the place is just past the end, column 14 of a row of 13.
    ExpectProblems("seven results", head + heading + "0-8 4 3 3 2 1 0 7\n" + lastRow,
                   {{3, 17, "a row has six results, one for each face of the die: this is a seventh"}});
    ExpectProblems("five results", head + heading + "0-8 4 3 3 2 1\n" + lastRow,
                   {{3, 14, "a row has six results, one for each face of the die: this one has 5"}});
    ExpectProblems("a result of 300", head + heading + "0-8  4 300 3 2 1 0\n" + lastRow,
                   {{3, 8, "a result is at most 255, not 300"}});
    // With such a code, "21P" in an order could mean two of 1P or twenty-one of P.
    ExpectProblems("a code starting with a digit", "1P   Phaser: one die, damage per roll\n" + heading + "0-100 1 1 1 1 1 1\n",
                   {{1, 1, "a code begins with a letter, so that an order's count stands apart from it, not \"1P\""}});
    ExpectProblems("two charts with one code", head + heading + "0-100 1 1 1 1 1 1\n\n" + head + heading + "0-100 2 2 2 2 2 2\n",
                   {{5, 1, "XR1 is the code of the chart on line 1 already"}});
    ExpectProblems("a 65 KB file", large,
                   {{largeLine, largeColumn, "a chart file holds at most 64 KB (65536 bytes); this one goes on past it"}});
    ExpectProblems("an unknown rule", "XR1  X-ray: three dice\n     range     damage\n     0-100    5  never hits\n",
                   {{1, 13, "the rule is \"one die, damage per roll\", \"one die, 99 = hit\" or \"two dice against a "
                            "number\", not \"three dice\""}});
    // The rows under the stray heading belong to no chart either, yet the file gives one problem,
    // not one for each line.
    ExpectProblems("a missing head line", heading + "0-8 1 1 1 1 1 1\n" + lastRow,
                   {{1, 6, "a chart begins with a head line of its code, name and rule, such as \"P1   Phaser 1: "
                           "one die, damage per roll\""}});

    // Range 6 is in neither bracket. The row after the gap gets the blame, and 9-100 follows on
    // from 7-8, so there is no second problem.
    ExpectProblems("a gap between brackets", head + heading + "0-5 1 1 1 1 1 1\n7-8 1 1 1 1 1 1\n" + lastRow,
                   {{4, 1, "range 7 does not follow on from the bracket before it (0-5)"}});
    ExpectProblems("a first bracket not from 0", head + heading + "1-100 1 1 1 1 1 1\n",
                   {{3, 1, "the first bracket begins at range 0, not 1"}});
    ExpectProblems("a last bracket short of 100", head + heading + "0-8 1 1 1 1 1 1\n     9-99  0 0 0 0 0 0\n",
                   {{4, 6, "the last bracket goes on to range 100: 9-100"}});
    ExpectProblems("ranges past 100", head + heading + "0-101 1 1 1 1 1 1\n",
                   {{3, 1, "ranges go from 0 to 100, and \"0-101\" goes past"}});
    ExpectProblems("a hit that is not 99", "AD   Drone: one die, 99 = hit\n" + heading + "0-100 99 5 0 0 0 0\n",
                   {{3, 10, "with one die, 99 = hit, a result is 99 (a hit) or 0 (a miss), not 5"}});
    // Reading goes on after a bad row, so both rows are reported, each at the word that is wrong
    // and not at the start of its line.
    ExpectProblems("two dice: a total out of reach and a wrong word",
                   "HX   Hell: two dice against a number\n     range     damage\n0-5  9  hits on 13 or less\n"
                   "6-100 0  never hit\n",
                   {{3, 17, "two dice total 2 to 12, not \"13\""},
                    {4, 10, "after the damage, \"hits on N or less\" or \"never hits\", not \"never hit\""}});
    ExpectProblems("a heading for the other rule", head + "range damage\n0-100 1 1 1 1 1 1\n",
                   {{2, 1, "the column heading of a chart with one die is \"range 1 2 3 4 5 6\""}});
    ExpectProblems("no heading", head + "0-100 1 1 1 1 1 1\n",
                   {{2, 1, "the column heading, \"range 1 2 3 4 5 6\", comes between the head line and the rows"}});
    // Each chart takes three lines, which puts the head lines at 1, 4, 7, 10, 13 and 16. Unlike a
    // code asked of the card, one in a file is not accepted in lower case. A missing name is
    // reported at the colon, a missing colon just past the end of the line.
    ExpectProblems("codes and names out of shape",
                   "p1 Phaser: one die, damage per roll\n" + heading + "0-100 1 1 1 1 1 1\n" +
                       "LONG Phaser: one die, damage per roll\n" + heading + "0-100 1 1 1 1 1 1\n" +
                       "Q-1 Phaser: one die, damage per roll\n" + heading + "0-100 1 1 1 1 1 1\n" +
                       "Q2 Phaser Mark 2: one die, damage per roll\n" + heading + "0-100 1 1 1 1 1 1\n" +
                       "Q3: one die, damage per roll\n" + heading + "0-100 1 1 1 1 1 1\n" +
                       "Q4 Phaser one die\n" + heading + "0-100 1 1 1 1 1 1\n",
                   {{1, 1, "a code is in upper case: \"P1\", not \"p1\""},
                    {4, 1, "a code has at most 3 characters, not \"LONG\""},
                    {7, 1, "a code is made of letters and digits, not \"Q-1\""},
                    {10, 4, "a name has at most 11 characters, and \"Phaser Mark 2\" has 13"},
                    {13, 3, "the chart's name stands between its code and the colon, as in ..."},
                    {16, 18, "a head line is a code, a name, a colon and the chart's rule, as in ..."}});
    ExpectProblems("no rows", head + heading + "\n" + head.substr(0, 2) + "2" + head.substr(3) + heading + lastRow,
                   {{1, 1, "a chart has at least one row, its bracket from range 0"},
                    {6, 6, "the first bracket begins at range 0, not 9"}});
    ExpectProblems("not text", "XR1  X-r\x1b[2Jay: one die, damage per roll\n" + heading + "0-100 1 1 1 1 1 1\n",
                   {{1, 9, "a chart file is plain text: letters, digits, blanks and punctuation (this is byte 27)"}});
    // The row is 17 characters and 190 blanks, 207 in all. Blanks at the end count too, and the
    // place is the first character past the limit.
    ExpectProblems("a line too long", head + heading + "0-100 1 1 1 1 1 1" + std::string(190, ' ') + "\n",
                   {{3, 201, "a line holds at most 200 characters"}});
}

TEST(ChartFile, TheBoundsOfAFileAreItsAndNoFurther) {
    // 100 charts of 13 brackets and lines of 200 characters in 64 KB read...
    std::string charts;
    std::string rows = "range 1 2 3 4 5 6\n";
    // Every range up to 11 gets a bracket of its own and the thirteenth is "12-100", so the chart
    // uses all the brackets allowed and still ends at 100.
    for (int b = 0; b < BracketCount; ++b)
        rows += std::to_string(b) + (b + 1 == BracketCount ? "-100" : "") + " 1 1 1 1 1 1\n";
    for (int chart = 0; chart < MaxFileCharts; ++chart) {
        const std::string code = "Q" + std::to_string(chart);
        // The fixed part of the head line is 32 characters, so the blanks bring it to exactly 200,
        // whether the code has two characters (Q0) or three (Q99).
        charts += code + " Chart: one die, damage per roll" + std::string(200 - code.size() - 32, ' ') + "\n" + rows;
    }
    // Checked before the subtraction below, which is unsigned and would wrap if the charts alone
    // were over the limit.
    ASSERT_LE(charts.size(), MaxChartFileBytes);
    // Newlines fill the file up to exactly 65536 bytes, since blank lines add nothing to the
    // charts.
    const std::string text = charts + std::string(MaxChartFileBytes - charts.size(), '\n');
    const ChartFile read = ReadChartFile(text);
    ASSERT_TRUE(read.Reads()) << read.problems.front().line << ": " << read.problems.front().message;
    EXPECT_EQ(read.charts.size(), static_cast<std::size_t>(MaxFileCharts));
    const ChartTable table(read.charts, "a");
    EXPECT_EQ(table.Count(), WeaponCount + MaxFileCharts);
    EXPECT_EQ(UsedBrackets(table.Count(), table), BracketCount);

    // ... and a chart more, a bracket more, or a byte more do not.
    ExpectProblems("a 101st chart", charts + "R Chart: one die, damage per roll\n" + rows,
                   {{MaxFileCharts * (2 + BracketCount) + 1, 1, "a chart file holds at most 100 charts"}});
    ExpectProblems("a 14th bracket", "Q Chart: one die, damage per roll\n" + rows + "50-100 0 0 0 0 0 0\n",
                   {{2 + BracketCount + 1, 1, "a chart has at most 13 brackets; this is a 14th"}});
    // The text ends in a newline, so the added blank is the first character of a new line: the
    // number of newlines plus one, column 1.
    ExpectProblems("a byte more", text + " ", {{static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1, 1,
                                                "a chart file holds at most 64 KB..."}});
}

TEST(ChartFile, TheSampleFileAddsTwoWeaponsAndChangesABuiltInChart) {
    // Opened in binary so that the line ends reach the reader as they are in the file.
    // KEMI_SOURCE_DIR has to be defined by the build as a string.
    std::ifstream file(std::string(KEMI_SOURCE_DIR) + "/data/charts-sample.txt", std::ios::binary);
    ASSERT_TRUE(file);
    // The parentheses around the first iterator keep the line from being parsed as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const ChartsInForce charts = ChartsFromFile("charts-sample.txt", text);
    ASSERT_TRUE(charts.problems.empty()) << charts.problems.front();
    int added = 0, replaced = 0;
    for (int weapon = 1; weapon <= charts.table.Count(); ++weapon) {
        added += charts.table.Origin(weapon) == ChartOrigin::Added;
        if (charts.table.Origin(weapon) == ChartOrigin::ReplacesBuiltIn) {
            ++replaced;
            // A replacing chart keeps the built-in number, so the same number finds the original
            // in the default table.
            EXPECT_NE(Weapon(weapon, charts.table), Weapon(weapon)) << "a house rule changes the chart";
        }
    }
    EXPECT_EQ(added, 2);
    EXPECT_EQ(replaced, 1);
    // Only the replaced chart gives a notice; the two added ones give none.
    EXPECT_EQ(charts.notices.size(), 1u);
}

}  // namespace
}  // namespace kemi::test
