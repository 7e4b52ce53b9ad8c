// The reference card printed by kemi --charts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "rules/chart_card.h"
#include "rules/weapons.h"

namespace kemi::test {
namespace {

struct Card {
    int status;
    std::string out, err;
};

// A null code asks for the whole card, any other for that one chart. Both streams are captured, so
// a test can check that the one it does not expect text on stays empty.
Card Print(const std::string* code) {
    std::ostringstream out, err;
    const int status = combat::PrintChartCard(out, err, code);
    return {status, out.str(), err.str()};
}

// A literal such as "P4" lands here, because it converts to std::string but not to a string
// pointer; a bare nullptr prefers the overload above.
Card Print(const std::string& code) { return Print(&code); }

TEST(ChartCard, OneChartAsRangeSpansWithTheirSixResults) {
    const Card card = Print("P4");
    EXPECT_EQ(card.status, 0);
    EXPECT_EQ(card.err, "");
    EXPECT_EQ(card.out,
              "P4   Phaser 4: one die, damage per roll\n"
              "     range        1   2   3   4   5   6\n"
              "     0-3         20  20  20  20  15  15\n"
              "     4-5         20  20  15  15  12  10\n"
              "     6           20  15  12  11  10   9\n"
              "     7           15  12  11  10   9   8\n"
              "     8           12  11  10   9   8   7\n"
              "     9           10   9   8   8   7   6\n"
              "     10           8   8   7   6   5   5\n"
              "     11-13        6   6   5   4   3   3\n"
              "     14-17        5   4   4   3   2   1\n"
              "     18-25        4   3   2   1   0   0\n"
              "     26-40        3   2   1   0   0   0\n"
              "     41-70        2   1   0   0   0   0\n"
              "     71-100       1   0   0   0   0   0\n");
    EXPECT_EQ(Print("p4").out, card.out);  // typed in lower case, as at the fire order
}

TEST(ChartCard, HellboresShowDamageAndTheNumberToRoll) {
    // From range 9 on the damage is 0, yet the rows stay apart because the number to roll still
    // changes.
    EXPECT_EQ(Print("HBO").out,
              "HBO  HB overload: two dice against a number\n"
              "     range     damage\n"
              "     0-1           30  hits on 11 or less\n"
              "     2             25  hits on 10 or less\n"
              "     3-4           22  hits on 9 or less\n"
              "     5-8           19  hits on 8 or less\n"
              "     9-15           0  hits on 7 or less\n"
              "     16-22          0  hits on 6 or less\n"
              "     23-40          0  hits on 5 or less\n"
              "     41-100         0  never hits\n");
}

TEST(ChartCard, AnUnknownCodeIsAnErrorWithStatus2) {
    for (const std::string code : {"XYZ", "", "P1X", "DIOX"}) {
        const Card card = Print(code);
        EXPECT_EQ(card.status, 2) << code;
        EXPECT_EQ(card.out, "") << code;
        // The quotes are part of the search: for the empty code it looks for two quotes in a row,
        // where a bare empty string would be found in any text.
        EXPECT_NE(card.err.find("\"" + code + "\""), std::string::npos) << card.err;
    }
}

TEST(ChartCard, TheWholeCardIsPlainAsciiWithEveryChartInTableOrder) {
    const Card card = Print(nullptr);
    EXPECT_EQ(card.status, 0);
    // Bytes above 127 fail whether char is signed or not: they come out below ' ' or above '~'.
    for (char c : card.out) ASSERT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int(c);
    std::size_t at = 0;
    for (const auto& chart : combat::WeaponTable) {
        // The code is padded to five columns, giving "\nP4   Phaser 4: " for P4. The leading
        // newline ties the match to the start of a line, and a code longer than five would wrap
        // the unsigned count.
        const std::string title = "\n" + std::string(chart.code) +
                                  std::string(5 - chart.code.size(), ' ') + std::string(chart.name) + ": ";
        const std::size_t found = card.out.find(title, at);
        ASSERT_NE(found, std::string::npos) << chart.code;
        // The next search starts past this title, so a chart printed out of table order is not
        // found.
        at = found + 1;
    }
    EXPECT_NE(card.out.find("ADD  Anti-drone: one die, 99 = hit\n"), std::string::npos);
}

}  // namespace
}  // namespace kemi::test
