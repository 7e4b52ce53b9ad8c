// The answers without a screen: their text and JSON for given lines and
// dice, held against the rules (the schedule's whole-number rule, the main
// screen itself, the odds engine's figures), and what each writes to the
// error stream and returns for what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/answers.h"
#include "cli/output.h"
#include "rules/chart_file.h"
#include "rules/fire_order.h"
#include "rules/odds.h"
#include "pages/main_screen.h"
#include "rules/schedule.h"
#include "pagedisp/colour_scheme.h"
#include "screen/screen.h"
#include "support/scripted_die.h"
#include "support/program.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

using namespace cli;
using Lines = std::vector<std::string>;
using nlohmann::json;

// Gives these faces in order; a roll beyond them is a fault of the test.
combat::DieSource Given(std::vector<int> faces) { return ScriptedDie::Given(std::move(faces)).Source(); }

// The columns a UTF-8 line takes: one a character.
std::size_t Columns(const std::string& line) {
    // A UTF-8 continuation byte has the form 10xxxxxx, so masking with 0xC0 gives 0x80 for it and
    // something else for the first byte of a character. Counting the first bytes counts
    // characters: the Rule below is 64 bytes long, as each of its 20 dashes takes three, but it
    // counts as 24 columns.
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// std::getline drops the newline that ends a line, so a text that ends in a newline gives no extra
// empty line, and an empty text gives no lines at all. Blank lines inside the text stay, as empty
// strings, so the tests can hold them against "".
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What an answer wrote and returned.
struct Written {
    Lines out;
    Lines err;
    int status;
    // Uses EXPECT and not ASSERT, as a gtest ASSERT can stand only in a function that returns
    // void. After an empty output it parses "null" in place of calling front() on an empty vector,
    // which would be undefined; a later at() on that null throws, and gtest reports it.
    json Json() const {
        EXPECT_EQ(out.size(), 1u) << "a JSON answer is one line";
        return json::parse(out.empty() ? std::string("null") : out.front());
    }
};

// Runs one answer against two fresh string streams, so that a test can tell what went to the
// output from what went to the error stream. The answer is called first and its status kept; the
// streams are split into lines after it has returned.
template <typename Answer>
Written Answered(Answer answer) {
    std::ostringstream out, err;
    const int status = answer(out, err);
    return {SplitLines(out.str()), SplitLines(err.str()), status};
}

// The die is built anew from the faces for this one call, so two calls with the same faces start
// from the first face. Too few faces make the roll throw and the test fail; faces left over go
// unnoticed, since the die itself is not kept.
Written Fire(const std::string& order, std::vector<int> dice, Format format = Format::Text) {
    return Answered([&](std::ostream& out, std::ostream& err) { return AnswerFire(order, Given(dice), format, out, err); });
}

// Without an impulse the answer covers the whole turn; with one it covers that impulse alone. An
// empty optional stands for the first case, so there is no special number that a caller must
// avoid.
Written Schedule(const std::string& speeds, std::optional<int> impulse = {}, Format format = Format::Text) {
    return Answered([&](std::ostream& out, std::ostream& err) { return AnswerSchedule(speeds, impulse, format, out, err); });
}

// Takes no dice, since the odds are worked out and not rolled. The options come last because just
// a few tests set them, for the amounts of a span or for a plot.
Written Odds(const std::string& order, Format format = Format::Text, const OddsOptions& options = {}) {
    return Answered([&](std::ostream& out, std::ostream& err) { return AnswerOdds(order, format, out, err, options); });
}

// ---- --fire --------------------------------------------------------------------

const std::string Rule = "────────  ────  ────────";
// The heading fixes the columns that the expected lines below rely on: DICE begins at column 27,
// counted from 0. The wrapping test uses the same 27 as the indent of a continued line, so a
// change of the layout touches both places.
const std::string Heading = "WEAPONRY  HITS    DAMAGE   DICE";

// Goes through the text report from a clean volley to refused orders. The faces are taken in the
// order of the entries, and a refused entry takes none: "10 H 65536P1 P2" is given a single face,
// and P2 rolls it.
TEST(FireAnswer, TheReportLinesWithTheirDiceAndTheTotal) {
    struct Case {
        std::string order;
        std::vector<int> dice;
        Lines out;
        Lines err;
        int status;
    };
    // In the first case the two P1 roll 1 and 4, for 3 and 0; P2 rolls 6, for 0; the four DI roll
    // 2, 2, 5 and 1, for 3+3+0+3. That is one hit for 3, none, and three hits for 9: a total of
    // 12. In the second, 3+3 is 6 and misses on 5 or less, while 1+4 is 5 and hits for 4.
    const std::vector<Case> cases = {
        // The worked example: P1 from 9 (3 2 1 0 0 0), P2 (2 1 1 0 0 0), DI (3 3 3 3 0 0).
        {"10 2P1 P2 4 DI", {1, 4, 6, 2, 2, 5, 1},
         {"Range 10", Heading, Rule, "2 P1         1         3   1 4", "1 P2         -         -   6",
          "4 DI         3         9   2 2 5 1", Rule, "TOTAL                 12"},
         {}, 0},
        // A hellbore's two dice; HB at 23 hits on 5 or less for 4.
        {"23 2HB", {3, 3, 1, 4}, {"Range 23", Heading, Rule, "2 HB         1         4   3+3 1+4", Rule,
                                  "TOTAL                  4"},
         {}, 0},
        // Anti-drone hits count as hits and add nothing to the total.
        {"2 3ADD P1", {1, 2, 3, 3},
         {"Range 2", Heading, Rule, "3 ADD        3             1 2 3", "1 P1         1         5   3", Rule,
          "TOTAL                  5"},
         {}, 0},
        {"2 ADD", {1}, {"Range 2", Heading, Rule, "1 ADD        1             1", Rule, "TOTAL                  -"},
         {}, 0},
        // The notices of the report page follow the report.
        {"20 3P3", {1, 2, 3},
         {"Range 20", Heading, Rule, "3 P3         -         -   1 2 3", Rule, "TOTAL                  -",
          "All 3 weapons missed."},
         {}, 0},
        {"10 0P1", {}, {"Range 10", Heading, Rule, "0 P1         -         -", Rule, "TOTAL                  -",
                        "No valid weapons found in firing list."},
         {}, 0},
        // A refused entry: its box's text and the entry on one line; the rest is fired.
        {"10 H 65536P1 P2", {1},
         {"Range 10", Heading, Rule, "1 P2         1         2   1", Rule, "TOTAL                  2"},
         {"kemi: Unrecognized weapon in firing list: \"H\"", "kemi: Count too large in firing list: \"65536P1\""},
         1},
        {"10 P1 3", {1}, {"Range 10", Heading, Rule, "1 P1         1         3   1", Rule, "TOTAL                  3"},
         {"kemi: Unrecognized weapon in firing list: \"\""}, 1},
        {"10 xyz", {}, {"Range 10", "No valid weapons found in firing list."},
         {"kemi: Unrecognized weapon in firing list: \"XYZ\""}, 1},
        // A refused range: nothing is fired and nothing is answered.
        {"10P1 P2", {}, {}, {"kemi: Invalid range value:  10P1"}, 1},
        {"150 P1", {}, {}, {"kemi: This program has a maximum range of 100 hexes"}, 1},
        {"   ", {}, {}, {"kemi: Invalid range value:  "}, 1},
        // Past the 40 characters the page takes: said, and not fired.
        {"0 P1" + std::string(36, ' ') + "P2P2", {1},
         {"Range 0", Heading, Rule, "1 P1         1         9   1", Rule, "TOTAL                  9"},
         {"kemi: Only the first 40 characters of a fire order count; this was left out: \"P2P2\""}, 1},
        // Bytes from outside reach the error stream as '?'.
        {"10 \x1b[2J", {}, {"Range 10", "No valid weapons found in firing list."},
         {"kemi: Unrecognized weapon in firing list: \"?[2\""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // A status of 1 goes with a line on the error stream. Missing with the whole volley, or
        // firing a count of 0, is a valid order with a notice in the report, and the status stays
        // 0.
        const Written w = Fire(c.order, c.dice);
        EXPECT_EQ(w.out, c.out);
        EXPECT_EQ(w.err, c.err);
        EXPECT_EQ(w.status, c.status);
    }
}

// Range 0 with sixes gives 4 a shot, so 60 shots give 60 hits and 240. A face and its blank take
// two columns, and from column 27 to column 80 there is room for 27 faces, so the 60 faces need at
// least three lines.
TEST(FireAnswer, ALongEntryWrapsItsDiceUnderTheFirst) {
    const Written w = Fire("0 60P1", std::vector<int>(60, 6));
    // Guards the loop below: three lines stand before the dice and two after them. The bound
    // w.out.size() - 2 is unsigned and would wrap round to a huge number on an answer of fewer
    // than two lines.
    ASSERT_GE(w.out.size(), 6u);
    std::size_t dice = 0;
    for (std::size_t i = 3; i < w.out.size() - 2; ++i) {
        const std::string& line = w.out[i];
        EXPECT_LE(Columns(line), 80u) << line;
        const std::string lead = i == 3 ? "60 P1       60       240   " : std::string(27, ' ');
        // An ASSERT, because the loop after it starts at column 27. A line that equals the
        // 27-character lead up to there is long enough to be read from that point on.
        ASSERT_EQ(line.substr(0, 27), lead);
        // Faces stand two columns apart, so stepping by 2 lands on the digits and skips the blanks
        // between them. A face of two characters, or a wider gap, would put something other than
        // '6' under the index.
        for (std::size_t at = 27; at < line.size(); at += 2) {
            EXPECT_EQ(line[at], '6') << line;
            ++dice;
        }
    }
    // The count over the wrapped lines shows that no face was lost or doubled where one line ends
    // and the next begins; the checks within the loop would not notice a missing one.
    EXPECT_EQ(dice, 60u);
    EXPECT_EQ(w.out.back(), "TOTAL                240");
}

TEST(FireAnswer, JsonHoldsEveryShotKeyByKey) {
    // HB at 2: the two dice 3 and 6; ADD at 2 hits on 1 to 3 and scores 99.
    const json a = Fire("2 HB 3ADD h", {3, 6, 6, 3, 3}, Format::Json).Json();
    // The five faces are shared out in order: HB takes 3 and 6 as the two dice of one shot, and
    // the three ADD take 6, 3 and 3. That is why HB has a single element in "shots" although it
    // used two faces.
    const json hb = a.at("entries").at(0);
    EXPECT_EQ(a.at("range"), 2);
    EXPECT_EQ(hb.at("count"), 1);
    EXPECT_EQ(hb.at("code"), "HB");
    EXPECT_EQ(hb.at("shots").size(), 1u);
    EXPECT_EQ(hb.at("shots").at(0).at("dice"), json::array({3, 6}));
    // The damage is read from the answer and then compared with the entry's damage and the total.
    // The test thus checks that the three figures agree without fixing the chart's number; that it
    // is above 0 is what makes the shot a hit.
    const int hbDamage = hb.at("shots").at(0).at("result");
    EXPECT_GT(hbDamage, 0);
    EXPECT_EQ(hb.at("hits"), 1);
    EXPECT_EQ(hb.at("damage"), hbDamage);
    const json add = a.at("entries").at(1);
    EXPECT_EQ(add.at("code"), "ADD");
    // A result of 99 marks a hit that does no damage. The face 6 misses with 0 and the two 3s give
    // 99, so the entry has 2 hits and a damage of 0, and the total below is the hellbore's alone.
    // Adding up the raw results would give 198 too much.
    EXPECT_EQ(add.at("shots"), json::parse(R"([{"dice":[6],"result":0},{"dice":[3],"result":99},{"dice":[3],"result":99}])"));
    EXPECT_EQ(add.at("hits"), 2);
    EXPECT_EQ(add.at("damage"), 0);
    EXPECT_EQ(a.at("total"), hbDamage);
    // The lower-case "h" of the order comes back as "H": the text of a refused code is shown in
    // capitals. The refusal leaves the two entries before it as they were.
    EXPECT_EQ(a.at("problems"), json::parse(R"([{"message":"Unrecognized weapon in firing list:","text":"H","left_out":0}])"));

    const Written refused = Fire("-5 P1", {}, Format::Json);
    // In JSON a refused range still gives a full answer on the output, with a null range and an
    // empty list, where the text form writes nothing there. The comparison is between parsed
    // values, so the line breaks of the expected text do not matter.
    EXPECT_EQ(refused.Json(), json::parse(R"({"range":null,"entries":[],"total":0,"problems":
        [{"message":"Invalid range value:  -5","text":"-5","left_out":0}]})"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, Lines{"kemi: Invalid range value:  -5"});
}

TEST(FireAnswer, TheSameSeedTheSameVolley) {
    // Each call seeds a new die, so the two runs with 7 share no state and can agree only through
    // the seed. The order rolls 29 dice, two for each of the 4 HB and one for each other shot, and
    // the JSON holds them all, so a difference in a single face would show.
    const auto fire = [](std::uint64_t seed) {
        return Answered([&](std::ostream& out, std::ostream& err) {
                   return AnswerFire("3 4HB 9DI 12P1", combat::SeededDie(seed), Format::Json, out, err);
               })
            .out;
    };
    EXPECT_EQ(fire(7), fire(7));
    EXPECT_NE(fire(7), fire(8));
}

// ---- --schedule -------------------------------------------------------------------

// The impulse of speed s's n-th move: the smallest i with i s >= 32 n.
int ImpulseOfMove(int s, int n) { return (32 * n + s - 1) / s; }

TEST(ScheduleAnswer, TheTableShowsEachMoveOnItsImpulse) {
    const Written w = Schedule("5 10 31 24 10");
    EXPECT_EQ(w.status, 0);
    EXPECT_TRUE(w.err.empty());
    ASSERT_GE(w.out.size(), 8u);
    EXPECT_EQ(w.out[0], "Each speed's moves, by impulse: the last digit of the move's number");
    // Two lines number the 32 columns: this one has the tens digit, from impulse 10 on, and the
    // next the units. Read downwards, 1 over 4 is impulse 14.
    EXPECT_EQ(w.out[2], "                           1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3 3 3");
    EXPECT_EQ(w.out[3], "IMPULSE  1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2");
    const std::vector<int> speeds = {5, 10, 24, 31};
    for (std::size_t row = 0; row < speeds.size(); ++row) {
        const int s = speeds[row];
        std::string cells(32, '.');
        // For speed 5 the moves fall on impulses 7, 13, 20, 26 and 32. As no speed is above 32,
        // two moves of a speed cannot share an impulse, and no cell is written twice. The number
        // is cut to its last digit to fit one column, so move 10 shows as 0.
        for (int n = 1; n <= s; ++n) cells[static_cast<std::size_t>(ImpulseOfMove(s, n) - 1)] = char('0' + n % 10);
        std::string expected = (row == 0 ? "SPEED " : "      ") + text::RightJustify(std::to_string(s), 2, ' ');
        for (char c : cells) expected += std::string(" ") + c;
        EXPECT_EQ(w.out[4 + row], expected);
    }
    EXPECT_EQ(w.out[8], "");
    // After the blank line comes the list by impulse. With at most four movers none of its lines
    // has to wrap, so it has exactly 32 lines, and line i - 1 of it belongs to impulse i.
    const Lines impulses(w.out.begin() + 9, w.out.end());
    ASSERT_EQ(impulses.size(), 32u);
    EXPECT_EQ(impulses[0], "IMPULSE  1  Nobody moves");
    // A speed s has made i s / 32 moves, rounded down, by impulse i, and moves where that number
    // rises. At impulse 7 this is 35/32, 70/32, 168/32 and 217/32: moves 1, 2, 5 and 6. At impulse
    // 14 speed 5 stays at 2 and speed 10 at 4, so just 24 and 31 are listed.
    EXPECT_EQ(impulses[6], "IMPULSE  7   5 (1)  10 (2)  24 (5)  31 (6)");
    EXPECT_EQ(impulses[13], "IMPULSE 14  24 (10) 31 (13)");
    EXPECT_EQ(impulses[31], "IMPULSE 32   5 (5)  10 (10) 24 (24) 31 (31)");
}

TEST(ScheduleAnswer, EveryImpulseOfAFullTurnListsItsMoversEightToALine) {
    std::string all;
    for (int s = 1; s <= 32; ++s) all += std::to_string(s) + " ";
    const Written w = Schedule(all);
    // On impulse 32 every speed makes its last move, whose number is the speed itself, so all 32
    // are listed. At eight to a line that takes the last four lines of the answer, the widest case
    // there is for the list.
    const Lines tail(w.out.end() - 4, w.out.end());
    EXPECT_EQ(tail, (Lines{"IMPULSE 32   1 (1)   2 (2)   3 (3)   4 (4)   5 (5)   6 (6)   7 (7)   8 (8)",
                           "             9 (9)  10 (10) 11 (11) 12 (12) 13 (13) 14 (14) 15 (15) 16 (16)",
                           "            17 (17) 18 (18) 19 (19) 20 (20) 21 (21) 22 (22) 23 (23) 24 (24)",
                           "            25 (25) 26 (26) 27 (27) 28 (28) 29 (29) 30 (30) 31 (31) 32 (32)"}));
    for (const std::string& line : w.out) EXPECT_LE(Columns(line), 80u) << line;
}

// One impulse reads as the main screen's lines for it: the impulse, the
// movers' speeds and their move numbers, at the screen's columns.
TEST(ScheduleAnswer, OneImpulseReadsAsTheMainScreenShowsIt) {
    struct Case {
        std::vector<int> speeds;
        int impulse;
    };
    std::vector<int> all;
    for (int s = 1; s <= 32; ++s) all.push_back(s);
    // The cases differ in how many movers there are: some of the speeds, none at all (speeds 1 and
    // 2 do not move on impulse 5), all three of three, all 32, and the 17 speeds from 16 up that
    // move on impulse 2. They cover an answer with no rows as well as one with several.
    const std::vector<Case> cases = {{{5, 10, 24, 31}, 7}, {{1, 2}, 5}, {{10, 16, 32}, 16}, {all, 32}, {all, 2}};
    for (const Case& c : cases) {
        std::string line;
        for (int s : c.speeds) line += std::to_string(s) + " ";
        SCOPED_TRACE(line + "at " + std::to_string(c.impulse));
        const Written w = Schedule(line, c.impulse);

        // The expected text is not written out here but drawn by the main screen itself on a
        // scripted console. The console is declared before the screen built on it, so it is
        // destroyed after the screen.
        ScriptedConsole console;
        screen::Screen screen(console);
        constexpr pagedisp::ColourScheme colour = pagedisp::ColourScheme::Colour();
        movement::Turn turn;
        for (int s : c.speeds) movement::ListSpeed(turn, s, true);
        movement::DrawMainScreen(screen, colour);
        // The turn is stepped and the chart redrawn one impulse at a time, as no jump to an
        // impulse is used here. Whatever an earlier impulse left on the screen would therefore
        // still be in the cells compared below.
        while (turn.impulse < c.impulse) {
            movement::StepForward(turn);
            movement::DrawChart(screen, colour, turn);
        }
        const auto row = [&screen](int r) {
            // Reads 79 characters of a screen row and cuts the blanks at its end, since the
            // answer's lines carry none. On a row of blanks find_last_not_of gives npos, and npos
            // + 1 is 0, so the whole text is erased and the row reads "".
            std::string text = TextAt(screen.cells, 2, r, 79);
            return text.erase(text.find_last_not_of(' ') + 1);
        };
        ASSERT_FALSE(w.out.empty());
        EXPECT_EQ(w.out[0], row(9).substr(0, 10));
        // After the impulse line come the lines of the movers and then as many lines of move
        // numbers. The ASSERT on 1 + 2 rows rejects an odd remainder, which the division would
        // otherwise hide.
        const std::size_t rows = (w.out.size() - 1) / 2;
        ASSERT_EQ(w.out.size(), 1 + 2 * rows);
        for (std::size_t r = 0; r < 3; ++r) {
            // The screen has three rows for the speeds, from 19, and three for the move numbers,
            // from 22. Where the answer has fewer rows, the screen's row must be blank: "" is
            // compared with it, so movers that the answer left out would be noticed.
            EXPECT_EQ(r < rows ? w.out[1 + r] : "", row(19 + static_cast<int>(r))) << "movers row " << r;
            EXPECT_EQ(r < rows ? w.out[1 + rows + r] : "", row(22 + static_cast<int>(r))) << "moves row " << r;
        }
    }
}

TEST(ScheduleAnswer, JsonHoldsEveryImpulseKeyByKey) {
    // Besides the order and the double 5, the list holds a 33, one past the highest speed. It must
    // appear among the problems and nowhere in the speeds or the impulses.
    const json a = Schedule("31 5 24 10 5 33", {}, Format::Json).Json();
    EXPECT_EQ(a.at("speeds"), json::array({5, 10, 24, 31}));
    ASSERT_EQ(a.at("impulses").size(), 32u);
    for (int i = 1; i <= 32; ++i) {
        const json& impulse = a.at("impulses").at(static_cast<std::size_t>(i - 1));
        EXPECT_EQ(impulse.at("impulse"), i);
        // Made an array from the start: a default json is null, and on an impulse where nobody
        // moves it would then differ from the empty list in the answer. The outer loop goes by
        // rising speed, which is the order the moves must have.
        json expected = json::array();
        for (int s : {5, 10, 24, 31})
            for (int n = 1; n <= s; ++n)
                if (ImpulseOfMove(s, n) == i) expected.push_back({{"speed", s}, {"move", n}});
        EXPECT_EQ(impulse.at("moves"), expected) << "impulse " << i;
    }
    EXPECT_EQ(a.at("problems"),
              json::parse(R"([{"message":"Given speed (33) exceeds 32 -- ignored.","text":"33","left_out":0}])"));

    // With an impulse asked for, "impulses" is still a list, now with one element, so a reader of
    // the JSON can treat both forms alike. The speeds are listed whether they move on it or not.
    EXPECT_EQ(Schedule("5 10", 7, Format::Json).Json(),
              json::parse(R"({"speeds":[5,10],"impulses":[{"impulse":7,"moves":[{"speed":5,"move":1},
                  {"speed":10,"move":2}]}],"problems":[]})"));
}

TEST(ScheduleAnswer, BadTokensHaveTheSpeedEntrysNoticesAndTheRestIsCharted) {
    // Five tokens are refused and two, 5 and 7, are kept. The last notice has no text because of
    // the two blanks before the 7: between them lies an empty token. Impulse 32 is chosen because
    // each speed moves there, so both kept ones show.
    const Written w = Schedule("5 40 0 x 1234  7", 32);
    EXPECT_EQ(w.err, (Lines{"kemi: Given speed (40) exceeds 32 -- ignored.",
                            "kemi: Speed 0 need not be entered into the list of speeds",
                            "kemi: Invalid number in speed list ignored:  x",
                            "kemi: Given speed (1234) exceeds 32 -- ignored.",
                            "kemi: Invalid number in speed list ignored:  "}));
    EXPECT_EQ(w.status, 1);
    EXPECT_EQ(w.out, (Lines{"IMPULSE 32", "MOVING       5    7", "# MOVES      5    7"}));
}

// The speed entry's field is 3 characters wide and cuts what is typed; a
// command line is not cut: each token is read whole and named as typed.
TEST(ScheduleAnswer, ATokenLongerThanTheSpeedEntrysFieldIsReadWhole) {
    struct Case {
        std::string line;
        std::vector<int> speeds;
        Lines err;
    };
    // The value decides, not the length: 0010 is speed 10 and 00031 is speed 31, while a number
    // too large for 64 bits is still said to exceed 32. The notices repeat the token with its
    // leading zeros. A token that merely begins with digits, such as 10abc, is refused as a whole
    // and not read as 10.
    const std::vector<Case> cases = {
        {"99999999999999999999", {}, {"kemi: Given speed (99999999999999999999) exceeds 32 -- ignored."}},
        {"0010 00031", {10, 31}, {}},
        {"00040", {}, {"kemi: Given speed (00040) exceeds 32 -- ignored."}},
        {"0000", {}, {"kemi: Speed 0 need not be entered into the list of speeds"}},
        {"10abc 5", {5}, {"kemi: Invalid number in speed list ignored:  10abc"}},
        {"1234x", {}, {"kemi: Invalid number in speed list ignored:  1234x"}},
        {"12x", {}, {"kemi: Invalid number in speed list ignored:  12x"}},
    };
    for (const Case& c : cases) {
        const Written w = Schedule(c.line, {}, Format::Json);
        EXPECT_EQ(w.err, c.err) << c.line;
        EXPECT_EQ(w.Json().at("speeds"), json(c.speeds)) << c.line;
        // The status follows from the notices: 0 when nothing was refused, otherwise 1, even where
        // other speeds were charted, as in "10abc 5".
        EXPECT_EQ(w.status, c.err.empty() ? 0 : 1) << c.line;
    }
}

// ---- --dice and --internals ----------------------------------------------------------

TEST(RollsAnswer, TheRollersLinesAndTheirJson) {
    const auto dice = [](const std::string& n, std::vector<int> faces, Format format = Format::Text) {
        return Answered([&](std::ostream& out, std::ostream& err) { return AnswerDice(n, Given(faces), format, out, err); });
    };
    // Ten faces go on a line, so the twelve take two. The tally below them counts each face: two
    // 1s, two 2s, one 3, two 4s, two 5s and three 6s, which add up to 12.
    EXPECT_EQ(dice("12", {3, 6, 1, 4, 4, 2, 5, 6, 6, 1, 2, 5}).out,
              (Lines{"12 Die Rolls", "", "3   6   1   4   4   2   5   6   6   1", "2   5", "",
                     "2 x 1        2 x 2        1 x 3", "2 x 4        2 x 5        3 x 6"}));
    EXPECT_EQ(dice("1", {4}).out, (Lines{"One die", "", "4"}));

    // Sixty dice are asked for, but the die holds 50 faces, so a 51st roll would throw. The test
    // thus shows that the number is cut before rolling, and not just in what is printed.
    const Written many = dice("60", std::vector<int>(50, 2), Format::Json);
    const json a = many.Json();
    EXPECT_EQ(a.at("count"), 50);
    EXPECT_EQ(a.at("rolls"), json(std::vector<int>(50, 2)));
    // The tally has a place for each face from 1 to 6, at index face - 1, zeros included. Fifty 2s
    // therefore give 50 at index 1.
    EXPECT_EQ(a.at("tally"), json::array({0, 50, 0, 0, 0, 0}));
    EXPECT_EQ(a.at("problems").at(0).at("text"), "60");
    EXPECT_EQ(many.err, Lines{"kemi: At most 50 dice are rolled at once: 50 of the 60 asked for."});
    EXPECT_EQ(many.status, 1);

    const auto internals = [](const std::string& points, std::vector<int> faces, Format format = Format::Text) {
        return Answered([&](std::ostream& out, std::ostream& err) {
            return AnswerInternals(points, Given(faces), format, out, err);
        });
    };
    // A point of internal damage takes two dice and is counted under their sum: 3+4 and 6+1 make
    // two under 7, and 1+1 makes one under 2. A sum that did not come up shows "-". The pairs are
    // listed below in the order they were rolled.
    EXPECT_EQ(internals("3", {3, 4, 1, 1, 6, 1}).out,
              (Lines{"   Die Rolls for Internal Damage", "",
                     "    2    3    4    5    6    7    8    9   10   11   12",
                     "    1    -    -    -    -    2    -    -    -    -    -", "", "The two dice of each point:",
                     "3+4   1+1   6+1"}));
    // The tally in JSON runs over the sums 2 to 12, so index 0 stands for 2. The roll 2+3 is
    // counted at index 3 and 6+6 at index 10, the last.
    const Written json11 = internals("2", {6, 6, 2, 3}, Format::Json);
    EXPECT_EQ(json11.Json(), json::parse(R"({"points":2,"rolls":[[6,6],[2,3]],
        "tally":[0,0,0,1,0,0,0,0,0,0,1],"problems":[]})"));
    EXPECT_EQ(json11.status, 0);
    EXPECT_TRUE(json11.err.empty());

    // The die holds two faces for each of 9999 points and none for a 10000th. The answer must hold
    // back at the limit, report 9999 points and return 1 for the one that was cut.
    const Written most = internals("10000", std::vector<int>(2 * 9999, 1), Format::Json);
    EXPECT_EQ(most.Json().at("points"), 9999);
    EXPECT_EQ(most.status, 1);
}

// More than a roller rolls is named as it was asked for, however large:
// never as the most a number holds.
TEST(RollsAnswer, WhatIsAskedBeyondTheMostIsNamedAsTyped) {
    struct Case {
        std::string asked;
        bool internals;
        std::string named;  // the number in the message and the JSON's text
    };
    const std::string huge = "99999999999999999999999";
    // 2147483648 is one more than a signed 32-bit number holds, and the long run of nines is past
    // 64 bits as well; both must be named digit for digit. Leading zeros and blanks are dropped
    // from the name, so 00060 becomes 60, unlike the speeds of a schedule, which keep their zeros.
    const std::vector<Case> cases = {
        {huge, true, huge},
        {huge, false, huge},
        {"2147483648", false, "2147483648"},
        {"00060", false, "60"},
        {" 10000", true, "10000"},
    };
    for (const Case& c : cases) {
        const Written w = Answered([&](std::ostream& out, std::ostream& err) {
            // One size of die serves both rollers: the internals need two faces for each of 9999
            // points, and the dice take the first 50 and leave the rest.
            const combat::DieSource die = Given(std::vector<int>(2 * 9999, 1));
            return c.internals ? AnswerInternals(c.asked, die, Format::Json, out, err)
                               : AnswerDice(c.asked, die, Format::Json, out, err);
        });
        const std::string limit = c.internals ? "9999 points of internal damage" : "50 dice";
        const std::string most = c.internals ? "9999" : "50";
        EXPECT_EQ(w.err, Lines{"kemi: At most " + limit + " are rolled at once: " + most + " of the " + c.named +
                               " asked for."})
            << c.asked;
        EXPECT_EQ(w.status, 1) << c.asked;
        EXPECT_EQ(w.Json().at("problems").at(0).at("text"), c.named) << c.asked;
    }
}

// ---- --odds ------------------------------------------------------------------------

// The number that ends in '%' at or after from in line, as a chance.
double ChanceIn(const std::string& line, std::size_t from = 0) {
    // Finds the percent sign and walks back over digits and points to the start of the number, so
    // "66.67%" gives 0.6667. The line must hold a '%' from that place on. The text has two
    // decimals, so the result may differ from the exact chance by up to 0.00005.
    const std::size_t percent = line.find('%', from);
    std::size_t start = percent;
    while (start > 0 && (std::isdigit(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '.')) --start;
    return std::stod(line.substr(start, percent - start)) / 100;
}

// Works out the expected figures straight from the engine, past the answer's own text and JSON.
// The entries keep the order in which they were parsed, so entry i here is entry i of the answer.
// The range is read without a check and problems are ignored, so the order must have a valid
// range.
combat::VolleyOdds EngineOdds(const std::string& order) {
    const combat::FireOrder parsed = combat::ParseFireOrder(order);
    std::vector<combat::OddsEntry> entries;
    for (const combat::FireEntry& e : parsed.entries) entries.push_back({e.weapon, e.count});
    return combat::OddsOf(parsed.range.value(), entries);
}

TEST(OddsAnswer, TheTextShowsTheEnginesFiguresInAtMost25Lines) {
    const std::string order = "10 2P1 P2 4 DI";
    const combat::VolleyOdds odds = EngineOdds(order);
    const Written w = Odds(order);
    EXPECT_EQ(w.status, 0);
    EXPECT_TRUE(w.err.empty());
    EXPECT_LE(w.out.size(), 25u);
    for (const std::string& line : w.out) EXPECT_LE(Columns(line), 80u) << line;

    const Lines codes = {"2 P1", "1 P2", "4 DI"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& line = w.out.at(3 + i);
        SCOPED_TRACE(line);
        ASSERT_EQ(line.substr(0, codes[i].size()), codes[i]);
        // Behind the percent sign of an entry's line stand the expected hits and the expected
        // damage, parted by blanks, so a stream can read them without knowing their columns.
        std::istringstream figures(line.substr(line.find('%') + 1));
        double hits = 0, damage = 0;
        figures >> hits >> damage;
        // The tolerances are half of the last digit printed: 0.00005 for a percentage with two
        // decimals and 0.005 for a plain figure. A figure rounded the wrong way would fall outside
        // them.
        EXPECT_NEAR(ChanceIn(line), odds.entries[i].hitChance, 0.00005);
        EXPECT_NEAR(hits, odds.entries[i].expectedHits, 0.005);
        EXPECT_NEAR(damage, odds.entries[i].expectedDamage, 0.005);
    }
    const std::string& spread = w.out.at(8);
    const std::string sdText = "Standard deviation of the damage ";
    ASSERT_EQ(spread.substr(0, sdText.size()), sdText);
    EXPECT_NEAR(std::stod(spread.substr(sdText.size())), odds.sd, 0.005);
    EXPECT_NEAR(ChanceIn(spread), odds.noDamage, 0.00005);

    // Every k from 1 to the most, with its chance and a bar as long as it.
    std::vector<double> seen(static_cast<std::size_t>(odds.MaxDamage()) + 1, -1);
    // The chances start at -1, which no real chance can equal, so an amount missing from the list
    // fails below. At range 10 the most is 2x3 + 2 + 4x3 = 20, which fills the last ten lines in
    // two columns.
    std::vector<std::size_t> bars(seen.size());
    for (std::size_t i = w.out.size() - 10; i < w.out.size(); ++i) {
        const std::string& line = w.out[i];
        for (std::size_t column : {std::size_t{0}, std::size_t{42}}) {
            if (column >= line.size()) continue;
            // A line holds two halves of 38 characters, from columns 0 and 42, and a line too
            // short for the second is passed over. The number that opens a half is its amount;
            // at() throws for one beyond the most damage, so nothing is written outside the
            // vectors.
            const std::string half = line.substr(column, 38);
            const std::size_t k = std::stoul(half);
            seen.at(k) = ChanceIn(half);
            bars.at(k) = static_cast<std::size_t>(std::count(half.begin(), half.end(), '#'));
        }
    }
    for (std::size_t k = 1; k < seen.size(); ++k) {
        EXPECT_NEAR(seen[k], odds.atLeast[k], 0.00005) << "at least " << k;
        // A full bar is 26 signs, and a bar must be within half a sign of the chance: a chance of
        // 0.5 needs 13. The loop starts at 1 because the chance of at least 0 is not listed in the
        // text.
        EXPECT_NEAR(static_cast<double>(bars[k]) / 26, odds.atLeast[k], 0.5 / 26) << "bar of " << k;
    }
}

TEST(OddsAnswer, JsonHoldsTheEnginesFiguresKeyByKey) {
    const std::string order = "10 2P1 P2 4 DI ADD";
    const combat::VolleyOdds odds = EngineOdds(order);
    const json a = Odds(order, Format::Json).Json();
    EXPECT_EQ(a.at("range"), 10);
    ASSERT_EQ(a.at("entries").size(), 4u);
    const Lines codes = {"P1", "P2", "DI", "ADD"};
    for (std::size_t i = 0; i < 4; ++i) {
        const json& e = a.at("entries").at(i);
        EXPECT_EQ(e.at("code"), codes[i]);
        // These are compared exactly and not within a tolerance, since the JSON library writes a
        // double with enough digits to read the same value back. Rounding the figures before
        // writing them would fail here.
        EXPECT_EQ(e.at("count"), odds.entries[i].count);
        EXPECT_EQ(e.at("hit_chance"), odds.entries[i].hitChance);
        EXPECT_EQ(e.at("expected_hits"), odds.entries[i].expectedHits);
        EXPECT_EQ(e.at("expected_damage"), odds.entries[i].expectedDamage);
    }
    EXPECT_EQ(a.at("expected_damage"), odds.expectedDamage);
    EXPECT_EQ(a.at("sd"), odds.sd);
    EXPECT_EQ(a.at("no_damage"), odds.noDamage);
    EXPECT_EQ(a.at("at_least"), json(odds.atLeast));
    EXPECT_EQ(a.at("at_least").at(0), 1.0);
    // One element for each amount from 0 to the most: 2x3 from P1, 2 from P2 and 4x3 from DI make
    // 20, so 21 elements. The ADD has an entry but adds no damage, and so does not lengthen the
    // list.
    EXPECT_EQ(a.at("at_least").size(), 21u);
    EXPECT_EQ(a.at("problems"), json::array());
}

TEST(OddsAnswer, ALongListSumsUpTheEndsWhereEveryChanceReadsTheSame) {
    const std::string order = "6 1000TR";
    // A thousand TR at range 6 reach up to 18000, far more amounts than lines to show them. The
    // chance of at least k cannot rise with k, so the near-certain amounts lie at the start and
    // the near-impossible ones at the end, and each end can share one line.
    const combat::VolleyOdds odds = EngineOdds(order);
    const Written w = Odds(order);
    EXPECT_EQ(w.status, 0);
    std::size_t at = 0;
    while (at < w.out.size() && w.out[at].find(" to ") == std::string::npos) ++at;
    ASSERT_LT(at, w.out.size());
    const std::string& head = w.out[at];
    // The head line reads "1 to N", so the first amount with a line of its own is N + 1. The tail
    // begins with the first amount summed up there, so the last one listed is one less.
    const std::size_t first = std::stoul(head.substr(head.find(" to ") + 4)) + 1;
    EXPECT_EQ(head.substr(0, 5), "1 to ");
    EXPECT_NE(head.find("above 99.99%"), std::string::npos) << head;
    const std::string& tail = w.out.back();
    const std::size_t last = std::stoul(tail) - 1;
    EXPECT_EQ(tail, std::to_string(last + 1) + " to 18000: below 0.01% each");
    // 0.99995 is where a chance begins to round to 100.00%, and 0.00005 where it begins to round
    // to 0.01%. Checking the amounts on both sides of each limit is enough, because the chances
    // run downward in between.
    EXPECT_GE(odds.atLeast[first - 1], 0.99995);
    EXPECT_LT(odds.atLeast[first], 0.99995);
    EXPECT_LT(odds.atLeast[last + 1], 0.00005);
    EXPECT_GE(odds.atLeast[last], 0.00005);
    // Between them, two columns: every k from first to last once.
    const std::size_t rows = w.out.size() - at - 2;
    // The halves are rounded up, so an odd count leaves the last right-hand place empty: five
    // amounts take three rows. The amounts run down the left column first, which is why the right
    // one begins at first + rows.
    EXPECT_EQ(rows, (last - first + 2) / 2);
    EXPECT_EQ(std::stoul(w.out[at + 1]), first);
    EXPECT_EQ(std::stoul(w.out[at + 1].substr(42)), first + rows);
}

TEST(OddsAnswer, WhatIsRefused) {
    struct Case {
        std::string order;
        Lines err;
        std::size_t outLines;  // of the text
        json answer;           // of the JSON, the keys that must be there
    };
    // The limit counts the shots of the whole order: 1001 is one too many, and four entries of
    // 65535 make 262140. Such an order keeps its entries and its number of shots, with null for
    // the figures, whereas a refused range leaves "shots" null too. A refused weapon still gives
    // the odds of the rest: P1 at 10 scores 3, 2 or 1 on three faces, hence 1/2, 1/3 and 1/6.
    const std::vector<Case> cases = {
        {"0 1001P1",
         {"kemi: The odds are worked out for at most 1000 shots in all; this order has 1001."},
         0,
         json::parse(R"({"range":0,"entries":[{"count":1001,"code":"P1","hit_chance":null,"expected_hits":null,
             "expected_damage":null}],"expected_damage":null,"sd":null,"no_damage":null,"at_least":[],
             "shots":1001,"shot_limit":1000})")},
        {"0 65535P1 65535P1 65535P1 65535P1",  // the most shots an order holds
         {"kemi: The odds are worked out for at most 1000 shots in all; this order has 262140."},
         0,
         json::parse(R"({"range":0,"shots":262140,"shot_limit":1000,"at_least":[]})")},
        {"150 P1", {"kemi: This program has a maximum range of 100 hexes"}, 0,
         json::parse(R"({"range":null,"entries":[],"expected_damage":null,"sd":null,"no_damage":null,"at_least":[],
             "shots":null,"shot_limit":1000})")},
        {"10 P1 XX", {"kemi: Unrecognized weapon in firing list: \"XX\""}, 11,
         json::parse(R"({"range":10,"at_least":[1,0.5,0.3333333333333333,0.16666666666666666]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const Written text = Odds(c.order);
        EXPECT_EQ(text.err, c.err);
        EXPECT_EQ(text.out.size(), c.outLines);
        EXPECT_EQ(text.status, 1);
        const json a = Odds(c.order, Format::Json).Json();
        // Goes through the keys of the expected object, so a case may name just those that matter
        // to it; further keys in the answer are not compared here. Numbers compare by value, so 1
        // in the expected text equals 1.0.
        for (const auto& [key, value] : c.answer.items()) EXPECT_EQ(a.at(key), value) << key;
        EXPECT_EQ(a.at("problems").size(), 1u);
    }
}

// ---- --odds over a span of ranges ----------------------------------------------------

// The text in the columns [at, at + width) of a row, without its blanks.
std::string Field(const std::string& line, std::size_t at, std::size_t width) {
    // Takes the blanks from the front alone, which is enough for figures set to the right of their
    // column. A column of blanks gives "", as erasing up to npos empties the text; a line that
    // ends before the column makes substr throw.
    std::string field = line.substr(at, width);
    field.erase(0, field.find_first_not_of(' '));
    return field;
}

double FigureAt(const std::string& line, std::size_t at, std::size_t width) { return std::stod(Field(line, at, width)); }

TEST(OddsAnswer, ASpanHasARowForEachRangeWithTheSingleRangesFigures) {
    const Written w = Odds("0-15 2P1 P2 4 DI");
    EXPECT_EQ(w.status, 0);
    EXPECT_TRUE(w.err.empty());
    // Three lines stand above the rows, then one row for each of the 16 ranges, then the line that
    // explains the star. The row of a range is therefore at 3 + range.
    ASSERT_EQ(w.out.size(), 3u + 16 + 1);
    EXPECT_EQ(w.out[0], "Odds at ranges 0 to 15, 7 shots: 2 P1, 1 P2, 4 DI");
    EXPECT_EQ(w.out[1].substr(0, 51), "  RANGE  EXPECTED      SD NO DAMAGE    >=10    >=20");
    EXPECT_EQ(w.out.back(), "* a chart bracket of a weapon fired begins at this range");
    const std::set<int> begins = {1, 2, 3, 4, 5, 6, 9};  // of P1, P2 or DI
    for (int range = 0; range <= 15; ++range) {
        const std::string& line = w.out.at(3 + static_cast<std::size_t>(range));
        SCOPED_TRACE(line);
        EXPECT_LE(Columns(line), 80u);
        EXPECT_EQ(std::stoi(line.substr(0, 7)), range);
        // The star stands right behind the seven columns of the range. Range 0 has none, though
        // the charts start there: the star marks a change from the range before.
        EXPECT_EQ(line[7] == '*', begins.count(range) == 1);
        const combat::VolleyOdds odds = EngineOdds(std::to_string(range) + " 2P1 P2 4 DI");
        EXPECT_NEAR(FigureAt(line, 8, 9), odds.expectedDamage, 0.005);
        EXPECT_NEAR(FigureAt(line, 17, 8), odds.sd, 0.005);
        EXPECT_EQ(Field(line, 25, 10), Percent(odds.noDamage));
        for (const int amount : {10, 20, 30}) {
            const std::size_t at = 35 + 8 * static_cast<std::size_t>(amount / 10 - 1);
            // At long range the most damage falls below the larger amounts, and the engine's list
            // ends at the most. The chance is then 0 without a look into the list: at range 10 the
            // most is 20, so the column for 30 must show the text of 0.
            const double chance = amount <= odds.MaxDamage() ? odds.atLeast[static_cast<std::size_t>(amount)] : 0;
            EXPECT_EQ(Field(line, at, 8), Percent(chance)) << amount;
        }
    }
}

TEST(OddsAnswer, ThirtyOneRangesInThirtyLinesOrFewer) {
    // The rows would not fit: ranges with the same odds share one, "6-8".
    for (const std::string order : {"0-30 2P1 P2 4 DI", "0-30 P4 TR P1 DI FB HB PT PTP ADD", "70-100 P4 P1",
                                    "0-100 P4 TR P1 DI FB HB PT PTP ADD P2"}) {
        SCOPED_TRACE(order);
        const Written w = Odds(order);
        EXPECT_EQ(w.status, 0);
        // The span from 0 to 100 is free of the limit of 30 lines, as its weapons may have more
        // different rows than that. It still has to keep to 80 columns and cover each of its
        // ranges.
        if (order.rfind("0-100", 0) != 0) {
            EXPECT_LE(w.out.size(), 30u);
        }
        std::vector<int> covered;
        for (std::size_t i = 3; i < w.out.size(); ++i) {
            const std::string& line = w.out[i];
            EXPECT_LE(Columns(line), 80u) << line;
            if (line[0] == '*') continue;
            // The first seven columns hold one range or a pair such as "6-8". stoi stops at the
            // dash, so it reads the first number of either form, and the part behind the dash
            // gives the last.
            const std::string ranges = line.substr(0, 7);
            const std::size_t dash = ranges.find('-');
            const int first = std::stoi(ranges);
            const int last = dash == std::string::npos ? first : std::stoi(ranges.substr(dash + 1));
            for (int r = first; r <= last; ++r) covered.push_back(r);
            // Every range of a shared row has the figures of its first.
            const double expected = FigureAt(line, 8, 9);
            for (int r = first; r <= last; ++r) {
                // Puts one range in front of the order's weapons, from the blank on, to get the
                // odds of that range alone. Ranges may share a row just when their figures agree,
                // so the row's expected damage must fit each range it covers.
                const combat::VolleyOdds odds = EngineOdds(std::to_string(r) + order.substr(order.find(' ')));
                EXPECT_NEAR(expected, odds.expectedDamage, 0.005) << r;
            }
        }
        const std::size_t space = order.find(' ');
        const int from = std::stoi(order), to = std::stoi(order.substr(order.find('-') + 1, space));
        std::vector<int> all;
        for (int r = from; r <= to; ++r) all.push_back(r);
        // The ranges were gathered row by row in the order of the output. Equality with the plain
        // count from first to last shows at once that no range is missing, none appears in two
        // rows, and the rows are in order.
        EXPECT_EQ(covered, all);
    }
}

TEST(OddsAnswer, ASpansJsonHoldsEachRangesFiguresAsTheSingleRangesJson) {
    OddsOptions options;
    // Sets the amounts for the chances in place of those the answer would choose for itself. They
    // reach the JSON twice: as the list "at_least_amounts" and as the "damage" of each range's
    // chances.
    options.atLeast = {5, 12};
    const json a = Odds("3-9 2P1 P2 4 DI XX", Format::Json, options).Json();
    EXPECT_EQ(a.at("from"), 3);
    EXPECT_EQ(a.at("to"), 9);
    EXPECT_EQ(a.at("at_least_amounts"), json::parse("[5, 12]"));
    EXPECT_EQ(a.at("entries"), json::parse(R"([{"count":2,"code":"P1"},{"count":1,"code":"P2"},{"count":4,"code":"DI"}])"));
    EXPECT_EQ(a.at("shots"), 7);
    EXPECT_EQ(a.at("shot_limit"), 1000);
    EXPECT_EQ(a.at("problems").size(), 1u);
    ASSERT_EQ(a.at("ranges").size(), 7u);
    for (int range = 3; range <= 9; ++range) {
        SCOPED_TRACE(range);
        const json& row = a.at("ranges").at(static_cast<std::size_t>(range - 3));
        const json single = Odds(std::to_string(range) + " 2P1 P2 4 DI", Format::Json).Json();
        EXPECT_EQ(row.at("range"), range);
        EXPECT_EQ(row.at("expected_damage"), single.at("expected_damage"));
        EXPECT_EQ(row.at("sd"), single.at("sd"));
        EXPECT_EQ(row.at("no_damage"), single.at("no_damage"));
        // A span gives the chance for the chosen amounts alone, as pairs, while the single range
        // lists every amount, so elements 5 and 12 of that list are the ones to match. at() would
        // throw if the most damage at a range were below 12.
        EXPECT_EQ(row.at("at_least"), json::parse(R"([{"damage":5,"chance":)" + single.at("at_least").at(5).dump() +
                                                  R"(},{"damage":12,"chance":)" + single.at("at_least").at(12).dump() + "}]"));
        EXPECT_LE(row.at("percentile_10").get<int>(), row.at("percentile_90").get<int>());
        const bool begins = range == 3 || range == 4 || range == 5 || range == 6 || range == 9;
        EXPECT_EQ(row.at("bracket_change"), begins);
        EXPECT_EQ(row.at("changes").empty(), !begins);
    }
    // Element 6 is range 9, as the span starts at 3. A new bracket of all three weapons begins
    // there, and their codes are listed in the order of the entries.
    EXPECT_EQ(a.at("ranges").at(6).at("changes"), json::parse(R"(["P1","P2","DI"])"));
}

// The keys of an object, in order.
std::vector<std::string> KeysOf(const json& object) {
    // Sorting makes the comparison depend on which keys there are and not on their order. The
    // lists held against the result must therefore be written in alphabetical order themselves; a
    // new key put at the end of one would fail.
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(Answers, EveryDocumentedKeyIsThereWhateverWasRefused) {
    const std::vector<std::string> single = {"at_least", "entries", "expected_damage", "no_damage", "problems",
                                             "range",    "sd",      "shot_limit",      "shots"};
    const std::vector<std::string> span = {"at_least_amounts", "entries",    "from",  "problems",
                                           "ranges",           "shot_limit", "shots", "to"};
    const std::vector<std::string> fire = {"entries", "problems", "range", "total"};
    struct Case {
        std::string what;
        json answer;
        std::vector<std::string> keys;
    };
    // The two kinds of odds have different keys, and a refused order must keep those of its own
    // kind: "5-0" and "0-500" are refused but still answered as spans, while "9PH" is answered as
    // a single range. A reader can thus look up a key without first asking whether the order was
    // accepted.
    const std::vector<Case> cases = {
        {"odds", Odds("10 P1", Format::Json).Json(), single},
        {"odds, a refused range", Odds("9PH", Format::Json).Json(), single},
        {"odds, too many shots", Odds("0 1001P1", Format::Json).Json(), single},
        {"odds, a refused weapon", Odds("0 XX", Format::Json).Json(), single},
        {"a span", Odds("0-5 P1", Format::Json).Json(), span},
        {"a span that runs backward", Odds("5-0 P1", Format::Json).Json(), span},
        {"a span too far", Odds("0-500 P1", Format::Json).Json(), span},
        {"a span of too many shots", Odds("0-5 1001P1", Format::Json).Json(), span},
        {"fire", Fire("10 P1", {3}, Format::Json).Json(), fire},
        {"fire, a refused range", Fire("10P1", {}, Format::Json).Json(), fire},
        {"schedule, nothing read", Schedule("x", {}, Format::Json).Json(), {"impulses", "problems", "speeds"}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeysOf(c.answer), c.keys) << c.what << ": " << c.answer.dump();
    // The entries of odds too: every figure, null where none was worked out.
    const json tooMany = Odds("0 1001P1", Format::Json).Json();
    EXPECT_EQ(KeysOf(tooMany.at("entries").at(0)),
              (std::vector<std::string>{"code", "count", "expected_damage", "expected_hits", "hit_chance"}));
    EXPECT_TRUE(tooMany.at("entries").at(0).at("hit_chance").is_null());
    const json refused = Odds("9PH", Format::Json).Json();
    EXPECT_TRUE(refused.at("range").is_null());
    EXPECT_TRUE(refused.at("shots").is_null());
    EXPECT_EQ(refused.at("at_least"), json::array());
    EXPECT_EQ(refused.at("entries"), json::array());
    for (const Case& c : cases)
        for (const json& problem : c.answer.at("problems"))
            EXPECT_EQ(KeysOf(problem), (std::vector<std::string>{"left_out", "message", "text"})) << c.what;
}

TEST(OddsAnswer, ThePlotIsDrawnForWhatWasWorkedOutOnly) {
    std::string svg;
    OddsOptions options;
    // The answer writes the drawing into this string, which must outlive the calls that use the
    // options. Searching from position 0 with rfind tests that the text begins with "<svg "
    // without scanning the rest.
    options.plot = &svg;
    EXPECT_EQ(Odds("0-10 P1", Format::Text, options).status, 0);
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("data-from=\"0\" data-to=\"10\""), std::string::npos);
    svg.clear();
    EXPECT_EQ(Odds("7 P1", Format::Json, options).status, 0);  // a single range: a chart of one range
    EXPECT_NE(svg.find("data-from=\"7\" data-to=\"7\""), std::string::npos);
    for (const std::string refused : {"7-3 P1", "9PH", "0-5 1001P1"}) {
        // Emptied before each order, or the drawing of an earlier one would still be there and the
        // check below could not tell it from a new one. The three orders fail in different ways: a
        // span that runs backward, a range that is no number, and too many shots.
        svg.clear();
        EXPECT_EQ(Odds(refused, Format::Text, options).status, 1);
        EXPECT_TRUE(svg.empty()) << refused;
    }
}

// Words from outside on standard error: what a terminal would show as it
// is, in UTF-8 or ASCII, and never a byte that would drive the terminal.
TEST(Answers, ShownTextKeepsPrintableCharactersAndNeverAControl) {
    struct Case {
        std::string text;
        std::string utf8;
        std::string ascii;
    };
    // A control character becomes one '?', whether it takes one byte or, like the C1 controls,
    // two. Bytes that are not valid UTF-8 become one '?' each, so the overlong three-byte form
    // gives three. For ASCII a valid character beyond it gives a single '?', however many bytes it
    // has: the rocket has four.
    const std::vector<Case> cases = {
        {"P1 x", "P1 x", "P1 x"},
        {"Hé 日本 🚀", "Hé 日本 🚀", "H? ?? ?"},
        {"\x1b[31mred\a\n\t\x7f", "?[31mred????", "?[31mred????"},
        {"\xc2\x9b" "31m \xc2\x85 \xc2\xa0", "?31m ? \xc2\xa0", "?31m ? ?"},  // C1 controls; a no-break space
        {"\xff\xfe\xc3", "???", "???"},                                     // not UTF-8; a sequence cut short
        // Two overlong forms of '/', a surrogate, a code point past U+10FFFF.
        {"\xc0\xaf \xe0\x80\xaf \xed\xa0\x80 \xf4\x90\x80\x80", "?? ??? ??? ????", "?? ??? ??? ????"},
    };
    for (const Case& c : cases) {
        // A failed case is named through PrintToString, which writes control characters as
        // escapes. The raw text would send to the terminal the very bytes that this test is about.
        EXPECT_EQ(ShownText(c.text, Charset::Utf8), c.utf8) << ::testing::PrintToString(c.text);
        EXPECT_EQ(ShownText(c.text, Charset::Ascii), c.ascii) << ::testing::PrintToString(c.text);
    }
    // The echo of a refused word, as the answers write it.
    const Written w = Fire("10 P1 Hé", {3});
    EXPECT_EQ(w.err, Lines{"kemi: Unrecognized weapon in firing list: \"Hé\""});
}

TEST(Answers, ALongRefusedTextIsNamedByItsFirstCharacters) {
    std::string order = "10";
    for (int i = 0; i < 43000; ++i) order += " P1";
    // The 40 characters end in the middle of a code: "P" is not found.
    const Written text = Fire(order, std::vector<int>(12, 1));
    ASSERT_EQ(text.err.size(), 2u);
    EXPECT_EQ(text.err[1], "kemi: Unrecognized weapon in firing list: \"P\"");
    // The order has 129002 characters. The first 40 are read, the next 80 are quoted, and the
    // other 128882 are just counted, so the message stays short however long the order is.
    EXPECT_EQ(text.err[0], "kemi: Only the first 40 characters of a fire order count; this was left out: \"" +
                               order.substr(40, 80) + "\" and " + std::to_string(order.size() - 120) +
                               " more characters");
    const json a = Fire(order, std::vector<int>(12, 1), Format::Json).Json();
    EXPECT_EQ(a.at("problems").at(0).at("text"), order.substr(40, 80));
    // "left_out" counts the characters behind the quoted text, not the whole part that was cut
    // off. The problems shown in full in the other tests have 0 here.
    EXPECT_EQ(a.at("problems").at(0).at("left_out"), order.size() - 120);
}

// ---- Charts from a file ----------------------------------------------------------

// Two weapons of a file: one die for damage, and two dice against a number.
const std::string OwnCharts =
    "IC   Ion cannon: one die, damage per roll\n"
    "     range        1   2   3   4   5   6\n"
    "     0-9          4   3   2   1   0   0\n"
    "     10-100       1   0   0   0   0   0\n"
    "QS   Quake shot: two dice against a number\n"
    "     range     damage\n"
    "     0-100         12  hits on 7 or less\n";

TEST(ChartAnswers, AWeaponOfAFileIsFiredAsABuiltInOne) {
    const combat::ChartTable charts = combat::ChartsFromFile("mine.txt", OwnCharts).table;
    // The table is handed over with each call, so the same faces can be fired with the file's
    // charts and with the built-in ones. The two IC take 1 and 4, QS takes 3 and 4 together, and
    // P1 takes the 2.
    const auto fire = [&](const std::string& order, Format format, const combat::ChartTable& table) {
        return Answered([&](std::ostream& out, std::ostream& err) {
            return AnswerFire(order, Given({1, 4, 3, 4, 2}), format, out, err, table);
        });
    };
    // P1 at range 5: 5 4 4 3 3 2.
    const Written text = fire("5 2IC QS P1", Format::Text, charts);
    // IC at range 5 gives 4 for a 1 and 1 for a 4, so two hits for 5. QS rolls 7, the highest
    // total that hits, for 12. P1 comes from the built-in charts, which the file's table holds
    // besides its own, and gives 4 for a 2: 21 in all.
    EXPECT_EQ(text.out, (Lines{"Range 5", Heading, Rule, "2 IC         2         5   1 4",
                               "1 QS         1        12   3+4", "1 P1         1         4   2", Rule,
                               "TOTAL                 21"}));
    EXPECT_TRUE(text.err.empty());
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(fire("5 2IC QS P1", Format::Json, charts).Json(), json::parse(R"({"range":5,"entries":[
        {"count":2,"code":"IC","shots":[{"dice":[1],"result":4},{"dice":[4],"result":1}],"hits":2,"damage":5},
        {"count":1,"code":"QS","shots":[{"dice":[3,4],"result":12}],"hits":1,"damage":12},
        {"count":1,"code":"P1","shots":[{"dice":[2],"result":4}],"hits":1,"damage":4}],
        "total":21,"problems":[]})"));
    // With the built-in charts alone, the file's codes are unknown.
    const Written builtIn = fire("5 QS P1", Format::Text, combat::BuiltInCharts());
    // The file's charts live in the table passed in and leave the built-in one as it was, even
    // though a file has been read earlier in this test.
    EXPECT_EQ(builtIn.err, Lines{"kemi: Unrecognized weapon in firing list: \"QS\""});
    EXPECT_EQ(builtIn.status, 1);
}

TEST(ChartAnswers, TheOddsOfAWeaponOfAFileOverARangeAndASpan) {
    const combat::ChartTable charts = combat::ChartsFromFile("mine.txt", OwnCharts).table;
    const auto odds = [&](const std::string& order, Format format, const OddsOptions& options = {}) {
        return Answered(
            [&](std::ostream& out, std::ostream& err) { return AnswerOdds(order, format, out, err, options, charts); });
    };
    // IC at 5: 4 hits of 6, (4+3+2+1)/6 a shot; QS: 21 of the 36 rolls total 7 or less.
    const Written text = odds("5 2IC QS", Format::Text);
    ASSERT_GE(text.out.size(), 5u);
    // Two shots at 4/6 give 1.33 hits, and twice 10/6 gives 3.33 damage. QS hits with 21/36, which
    // is 58.33%, and 12 times that is 7.00.
    EXPECT_EQ(text.out[3], "2 IC          66.67%       1.33         3.33");
    EXPECT_EQ(text.out[4], "1 QS          58.33%       0.58         7.00");
    const json single = odds("5 2IC QS", Format::Json).Json();
    EXPECT_EQ(single.at("entries").at(1).at("code"), "QS");
    EXPECT_DOUBLE_EQ(single.at("expected_damage").get<double>(), 10.0 / 3 + 7);

    std::string svg;
    OddsOptions options;
    options.plot = &svg;
    const json span = odds("8-11 2IC QS", Format::Json, options).Json();
    ASSERT_EQ(span.at("ranges").size(), 4u);
    // Element 2 is range 10, where the second row of IC begins. QS has one row from 0 to 100, so
    // it does not change within the span and is not named.
    EXPECT_EQ(span.at("ranges").at(2).at("changes"), json::array({"IC"}));  // IC's bracket from 10
    // Element 3 is range 11. There IC scores 1 on one face of six, so its two shots expect 2/6,
    // and QS adds its 7 as at the nearer ranges.
    EXPECT_DOUBLE_EQ(span.at("ranges").at(3).at("expected_damage").get<double>(), 2.0 / 6 + 7);
    EXPECT_NE(svg.find("2 IC, 1 QS"), std::string::npos);
    EXPECT_EQ(odds("8-11 2IC QS", Format::Text).status, 0);
}

TEST(ChartAnswers, CheckingAChartFileSaysWhatItBringsOrEveryProblem) {
    const auto check = [](const std::string& text) {
        return Answered([&](std::ostream& out, std::ostream& err) { return AnswerCheckCharts("mine.txt", text, out, err); });
    };
    // A chart with the code of a built-in weapon. It is accepted and reported as taking that
    // weapon's place, while the codes IC and QS are new ones.
    const std::string p1 = "P1   Phaser 1: one die, damage per roll\n     range        1   2   3   4   5   6\n"
                           "     0-100        1   0   0   0   0   0\n";
    const Written good = check(OwnCharts + p1);
    EXPECT_EQ(good.out, (Lines{"mine.txt reads: 3 charts", "  IC   Ion cannon   a weapon of its own",
                               "  QS   Quake shot   a weapon of its own", "  P1   Phaser 1     in place of the built-in chart"}));
    EXPECT_TRUE(good.err.empty());
    EXPECT_EQ(good.status, 0);

    const Written bad = check(OwnCharts + p1 + "IC   Ion again: one die, damage per roll\n" + "     0-100  300 0 0 0 0 0\n");
    EXPECT_TRUE(bad.out.empty());
    EXPECT_EQ(bad.err, (Lines{"mine.txt:11:1: IC is the code of the chart on line 1 already",
                              "mine.txt:12:6: the column heading, \"range 1 2 3 4 5 6\", comes between the head line "
                              "and the rows",
                              "mine.txt:12:13: a result is at most 255, not 300", "kemi: mine.txt does not read: 3 problems"}));
    EXPECT_EQ(bad.status, 1);

    const Written empty = check("# nothing yet\n");
    // A file of comments alone is not an error: the answer says that it brings no chart, and the
    // status is 0.
    EXPECT_EQ(empty.out, Lines{"mine.txt reads, with no chart in it: the built-in charts alone would be in force"});
    EXPECT_EQ(empty.status, 0);
}

}  // namespace
}  // namespace kemi::test
