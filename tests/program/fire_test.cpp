// The weapons screen: the fire order page, the volley with given rolls, the
// report, the boxes and the notices.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "pages/combat_pages.h"
#include "rules/die.h"
#include "rules/fire_report.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/program.h"
#include "support/scripted_die.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

using Lines = std::vector<std::string>;

// Fixture for the weapons screen. A test queues die rolls and keystrokes, runs the fire order
// through to its end, then reads the screen left behind, or an earlier frame for a box that has
// since been replaced.
class FireTest : public ::testing::Test {
protected:
    // Boxes and the typed field are gone from the screen by the time the order has finished, so
    // FrameWith and the tests need every frame kept from the start.
    void SetUp() override { console.RecordFrames(true); }

    void ResolveFireOrder() {
        combat::DieSource rolls = die.Source();
        combat::ResolveFireOrder(program.screen, program.pages, program.boxColours, rolls);
    }

    // Types the order and Enter, then a key for each box or page that waits.
    void Fire(const std::string& order, std::vector<int> given, int keysAfter = 1) {
        // Rolls and keys are both queued before the order runs, because ResolveFireOrder takes
        // them as it goes and returns only when the whole exchange is over.
        die.Give(std::move(given));
        console.Keys(order).Key(screen::keys::Enter);
        for (int i = 0; i < keysAfter; ++i) console.Key(' ');
        ResolveFireOrder();
        // These two checks make the counts exact: a shot that is not fired leaves a roll over, and
        // a page or box that does not wait leaves a key over. A test must therefore give one die
        // for each P1, two for each hellbore, and the right keysAfter.
        EXPECT_EQ(die.Left(), 0u) << "rolls left over";
        EXPECT_EQ(console.Remaining(), 0u) << "keys left over";
    }

    // The 24-character report column (it starts at column 29) of rows first..last.
    Lines ReportRows(int first, int last) const {
        Lines rows;
        for (int row = first; row <= last; ++row) rows.push_back(TextAt(console.Shown(), 29, row, 24));
        return rows;
    }

    // Looks at the final screen only. Text that was shown and then replaced has to be sought with
    // FrameWith.
    bool Shows(const std::string& text) const {
        return ScreenDump(console.Shown()).find(text) != std::string::npos;
    }

    // The first frame shown with the text on it.
    const screen::VideoBuffer* FrameWith(const std::string& text) const {
        // The pointer refers to a recorded frame, so read it before firing again. Null means that
        // the text never appeared, which tests use both ways: ASSERT_NE before reading a box, and
        // a comparison with nullptr to prove that no box came up.
        for (const auto& frame : console.Frames())
            if (ScreenDump(frame.screen).find(text) != std::string::npos) return &frame.screen;
        return nullptr;
    }

    int Beeps() const {
        int n = 0;
        // The comparison adds 1 for a tone of exactly 1500 hertz and 0 for another, so only the
        // beep for a refused key is counted.
        for (const ToneEntry& t : console.Tones()) n += t.hertz == 1500;
        return n;
    }

    // Must stay ahead of program: members are initialised in the order they are declared, and
    // program is built from the console.
    ScriptedConsole console;
    shell::Program program = ColourProgram(console);  // the colours and boxes of a colour start-up
    // Starts without rolls; Fire supplies them for each order.
    ScriptedDie die = ScriptedDie::Given({});
};

TEST_F(FireTest, TheFireOrderPageShowsTheLegendAndAnAnswerLineOf41) {
    // Esc instead of Enter leaves the order page on the screen, so it can be read at leisure, and
    // no rolls are needed.
    console.Keys("10 2p1").Key(screen::keys::Esc);
    ResolveFireOrder();
    const auto& shown = console.Shown();
    EXPECT_EQ(RowText(shown, 1), "┌────────────────┬────────────────────┬──────────────────┬─────────────────────┐");
    EXPECT_EQ(RowText(shown, 10), "│  Sample:  At range 10 firing 2 P1's, a P2 and 4 disruptors:  10 2P1 P2 4 DI  │");
    EXPECT_EQ(RowText(shown, 11), "└┬────────────────────────────────────────────────────────────────────────────┬┘");
    for (int row = 1; row <= 11; ++row) {
        EXPECT_EQ(ForeAt(shown, 40, row), 7) << row;
        EXPECT_EQ(BackAt(shown, 40, row), 4) << row;
    }
    EXPECT_EQ(TextAt(shown, 18, 17, 45), "Enter the range, and the weapons being fired.");
    EXPECT_EQ(ForeAt(shown, 18, 17), 11);
    EXPECT_EQ(TextAt(shown, 18, 20, 6), "10 2P1");  // upper-cased as typed
    // Columns 18 to 58 are 41 cells: 40 for the characters of the order and one for the cursor
    // after the last of them.
    EXPECT_EQ(BackAt(shown, 58, 20), 7);           // the field ends at column 58
    EXPECT_EQ(BackAt(shown, 59, 20), 4);
    EXPECT_EQ(TextAt(shown, 2, 25, 1), "└");       // the frame on red: columns 2 to 79
    EXPECT_EQ(TextAt(shown, 79, 25, 1), "┘");
    EXPECT_EQ(BackAt(shown, 1, 25), 4);
    // Esc left the answer line: nothing fired, nothing more awaited.
    EXPECT_EQ(console.Remaining(), 0u);
    // The last frame recorded equals the current screen, so nothing was drawn after it without
    // being shown.
    EXPECT_EQ(console.Frames().back().screen, shown);
}

TEST_F(FireTest, TheWorkedExampleReportsEveryEntryAndTheTotal) {
    // Dice are taken in the order of the entries: 1 and 4 go to the two P1, where the 1 hits for 3
    // and the 4 misses; 6 goes to the P2, which misses; 2, 2, 5 and 1 go to the four DI, three of
    // which hit for 9 in all. The total is 3 + 9 = 12.
    Fire("10 2p1 p2 4 di", {1, 4, 6, 2, 2, 5, 1});
    // The report is centred by its height. Its 14 lines leave 11 of the 25 rows, 5 of them above,
    // so it starts at row 6. A change in the number of lines moves the rows that the tests read.
    EXPECT_EQ(ReportRows(6, 19), (Lines{
                                     "/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\",
                                     "                        ",
                                     "WEAPONRY  HITS    DAMAGE",
                                     "────────  ────  ────────",
                                     "2 P1         1         3",
                                     "1 P2         -         -",
                                     "4 DI         3         9",
                                     "────────  ────  ────────",
                                     "TOTAL                 12",
                                     "                        ",
                                     "\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/",
                                     "                        ",
                                     "                        ",
                                     "Press a key...          ",
                                 }))
        << ScreenDump(console.Shown());
    const auto& shown = console.Shown();
    // Pairs of row and foreground colour, read at the first column of the report. Row 11, the
    // entry that missed, is not among them.
    const std::pair<int, int> colours[] = {{6, 12}, {8, 14}, {9, 7}, {10, 10}, {12, 10},
                                           {13, 7}, {14, 14}, {16, 12}, {19, 11}};
    for (const auto& [row, fore] : colours) {
        EXPECT_EQ(ForeAt(shown, 29, row), fore) << "row " << row;
        EXPECT_EQ(BackAt(shown, 29, row), 4) << "row " << row;
    }
    EXPECT_EQ(TextAt(shown, 2, 1, 1), "┌");
    EXPECT_EQ(ForeAt(shown, 2, 1), 9);  // light blue frame
    EXPECT_EQ(BackAt(shown, 1, 1), 4);
}

TEST_F(FireTest, OneEntryHasNoTotalLine) {
    // With one entry the report has 10 lines and starts at row 8, which puts the entry at row 12.
    // Other tests with a single entry read the same row.
    Fire("0 P1", {6});
    EXPECT_EQ(ReportRows(12, 12), Lines{"1 P1         1         4"}) << ScreenDump(console.Shown());
    EXPECT_FALSE(Shows("TOTAL"));
}

// An anti-drone hit is a hit that does no damage: its line shows the hits
// and no damage, and the total is that of the weapons that do damage.
TEST_F(FireTest, TheAntiDroneCountsItsHitsAndNoDamage) {
    Fire("2 ADD", {3});
    EXPECT_EQ(ReportRows(12, 12), Lines{"1 ADD        1          "}) << ScreenDump(console.Shown());

    // Three dice go to the anti-drones and the fourth, a 3, to the P1 for 5. The damage column of
    // the ADD line is blank, not a dash, and the total counts the P1 alone.
    Fire("2 3ADD P1", {1, 2, 3, 3});
    EXPECT_EQ(ReportRows(11, 15), (Lines{
                                      "3 ADD        3          ",
                                      "1 P1         1         5",
                                      "────────  ────  ────────",
                                      "TOTAL                  5",
                                      "                        ",
                                  }))
        << ScreenDump(console.Shown());

    // Hits of the anti-drone alone: the report, not the missed notice.
    Fire("2 ADD 2ADD", {1, 6, 2});
    // Hits without damage leave a dash in the total, while the ADD lines themselves stay blank in
    // that column.
    EXPECT_EQ(ReportRows(11, 14), (Lines{
                                      "1 ADD        1          ",
                                      "2 ADD        1          ",
                                      "────────  ────  ────────",
                                      "TOTAL                  -",
                                  }))
        << ScreenDump(console.Shown());
    EXPECT_FALSE(Shows("missed"));
}

TEST_F(FireTest, HellboresHitWhenTwoDiceMakeTheirNumber) {
    // Each shot adds two dice, so two shots need four rolls: 3 + 3 = 6, then 1 + 4 = 5.
    Fire("23 2HB", {3, 3, 1, 4});  // 6 misses, 5 hits for 4
    EXPECT_EQ(ReportRows(12, 12), Lines{"2 HB         1         4"}) << ScreenDump(console.Shown());

    Fire("10 HBO", {1, 1});  // hits, but scores 0 from range 9 on: no hit
    EXPECT_TRUE(Shows("The weapon missed.")) << ScreenDump(console.Shown());
}

TEST_F(FireTest, CountsOfZeroShowDashesAndLeadingZerosAreDropped) {
    // The zero entry takes no die, so all seven rolls go to 007P1. At range 0 a 1 scores 9 and a 6
    // scores 4; with 26 from the rolls 2 to 5 that makes 9 + 26 + 4 + 4 = 43.
    Fire("0 0P1 007P1", {1, 2, 3, 4, 5, 6, 6});
    EXPECT_EQ(ReportRows(11, 14), (Lines{
                                      "0 P1         -         -",
                                      "7 P1         7        43",
                                      "────────  ────  ────────",
                                      "TOTAL                 43",
                                  }))
        << ScreenDump(console.Shown());
}

TEST_F(FireTest, NoticesReplaceTheReport) {
    struct Case {
        std::string order;
        std::vector<int> rolls;
        std::string notice;
    };
    // The missed notice has its own wording for one weapon, for two and for more. An order with
    // only zero counts has no valid weapon, though a zero count beside a real one gets a report
    // line. The first word must be a number as a whole, so 10P1 is refused as a range and quoted
    // as typed.
    const Case cases[] = {
        {"20 3 P3", {1, 1, 1}, "All 3 weapons missed."},
        {"60 2 P2", {1, 1}, "Both weapons missed."},
        {"60 10000P2", std::vector<int>(10000, 1), "All 10000 weapons missed."},  // every shot fired
        {"60 65535P2", std::vector<int>(65535, 2), "All 65535 weapons missed."},
        {"5 ADD", {1}, "The weapon missed."},
        {"10 0P1", {}, "No valid weapons found in firing list."},
        {"10P1 P2", {}, "Invalid range value:  10P1"},
        {"-5 P1", {}, "Invalid range value:  -5"},
        {"150 P1", {}, "This program has a maximum range of 100 hexes"},
        {"   ", {}, "Invalid range value:  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // The cases refused for their range or for want of weapons give no rolls, so they also
        // show that no die is thrown for them.
        Fire(c.order, c.rolls);
        EXPECT_TRUE(Shows(c.notice)) << ScreenDump(console.Shown());
        EXPECT_TRUE(Shows("Press a key..."));
        EXPECT_FALSE(Shows("WEAPONRY"));
        EXPECT_EQ(BackAt(console.Shown(), 40, 13), 4);
    }
}

TEST_F(FireTest, AnEmptyOrderEndsTheCommandWithoutAWord) {
    // No key is queued after Enter, so a notice that waited would have none to take. An order of
    // blanks is different: it gets the invalid range notice.
    Fire("", {}, 0);
    EXPECT_TRUE(Shows("Enter the range"));
}

TEST_F(FireTest, AnUnknownCodeGetsABoxOverTheOrderPageAndTheRestIsFired) {
    // Two keys are needed, one for the box and one for the report. The single roll belongs to the
    // P1, as the unknown code takes none.
    Fire("10 xyz p1", {1}, 2);
    const screen::VideoBuffer* box = FrameWith("Unrecognized weapon in firing list:");
    ASSERT_NE(box, nullptr);
    // The width is that of the longest line plus 6: 35 + 6 = 41. Of the 39 columns left over, 19
    // go before the box, so it starts at column 20.
    EXPECT_EQ(TextAt(*box, 20, 9, 1), "┌");  // 41 wide, centred: columns 20 to 60, rows 9 to 17
    EXPECT_EQ(TextAt(*box, 60, 9, 1), "┐");
    EXPECT_EQ(TextAt(*box, 23, 11, 35), "Unrecognized weapon in firing list:");
    EXPECT_EQ(TextAt(*box, 23, 13, 5), "\"XYZ\"");
    EXPECT_EQ(ForeAt(*box, 23, 13), 14);
    EXPECT_EQ(BackAt(*box, 23, 13), 5);
    EXPECT_EQ(TextAt(*box, 23, 15, 26), "Press a key to continue...");
    EXPECT_EQ(TextAt(*box, 20, 17, 1), "└");
    EXPECT_EQ(TextAt(*box, 1, 1, 3), "┌──");  // the legend stays around the box
    // The unknown code leaves no line in the report, and with one entry remaining there is no
    // total either.
    EXPECT_EQ(ReportRows(12, 12), Lines{"1 P1         1         3"}) << ScreenDump(console.Shown());
}

TEST_F(FireTest, ATrailingNumberShowsAnEmptyCode) {
    // The 3 is read as a count still waiting for its code. When the order ends there, the box
    // quotes an empty code, and the P1 before it is fired as usual.
    Fire("10 P1 3", {1}, 2);
    const screen::VideoBuffer* box = FrameWith("Unrecognized weapon");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextAt(*box, 23, 13, 3), "\"\" ");
}

TEST_F(FireTest, ACountAbove65535IsRefusedAndTheRestIsFired) {
    // 65535 is the largest count taken, as the notices test shows, and 65536 is the first one
    // refused. The refused entry uses no die; the one roll is for the P2.
    Fire("10 65536P1 P2", {1}, 2);
    const screen::VideoBuffer* box = FrameWith("Count too large in firing list:");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextAt(*box, 22, 9, 1), "┌");  // a 31-character first line: 37 wide, centred
    EXPECT_EQ(TextAt(*box, 58, 9, 1), "┐");
    EXPECT_EQ(TextAt(*box, 25, 13, 9), "\"65536P1\"");
    EXPECT_EQ(ReportRows(12, 12), Lines{"1 P2         1         2"}) << ScreenDump(console.Shown());
}

// Five-digit hits take the first of the two blanks before the damage, so the
// report keeps its 24 columns.
TEST_F(FireTest, LargeCountsAreFiredInFullAndTheirLinesKeepTheirWidth) {
    std::vector<int> rolls(10000 + 65535, 6);
    rolls[0] = 1;  // P1 at range 0: 9 on a 1, 4 on a 6
    // The P1 entry scores 9 + 9999 x 4 = 40005 and the P3 entry 65535 x 3 = 196605, together
    // 236610. The single 1 at the front shows that the first die goes to the first shot.
    Fire("0 10000P1 65535P3", rolls);
    EXPECT_EQ(ReportRows(11, 14), (Lines{"10000 P1  10000    40005", "65535 P3  65535   196605",
                                         "────────  ────  ────────", "TOTAL             236610"}))
        << ScreenDump(console.Shown());
}

TEST_F(FireTest, ALongCountWidensItsBoxToShowItWhole) {
    // The order is 3 + 35 + 2 = 40 characters, just what the field takes. A number of 35 digits is
    // also far beyond a 64-bit integer, so the count must be refused without wrapping round to a
    // small one.
    const std::string count(35, '9');
    Fire("10 " + count + "P1", {}, 2);
    const screen::VideoBuffer* box = FrameWith("Count too large in firing list:");
    ASSERT_NE(box, nullptr);
    // The quoted entry is now the longest line, with 39 characters, so the box is 39 + 6 = 45 wide
    // and runs from column 18 to 62.
    EXPECT_EQ(TextAt(*box, 18, 9, 1), "┌");
    EXPECT_EQ(TextAt(*box, 62, 9, 1), "┐");
    EXPECT_EQ(TextAt(*box, 21, 13, 39), "\"" + count + "P1\"");
    EXPECT_TRUE(Shows("No valid weapons found in firing list."));
}

TEST_F(FireTest, TheFieldTakesThe40CharactersThatCountAndBeepsAtMore) {
    // "0 P1" and 36 blanks fill all 40 places, so each of the four keys after them beeps. Only the
    // P1 needs a roll.
    Fire("0 P1" + std::string(36, ' ') + "P2P2", {1});  // 44 typed: "P2P2" is not taken
    EXPECT_EQ(Beeps(), 4);
    EXPECT_EQ(FrameWith("Unrecognized"), nullptr);
    EXPECT_EQ(ReportRows(12, 12), Lines{"1 P1         1         9"}) << ScreenDump(console.Shown());
}

TEST_F(FireTest, ALongOrderStopsAtTheFieldsEndWhereThePersonSeesIt) {
    std::string order = "0";
    for (int i = 0; i < 13; ++i) order += " P1";
    order += " P4";  // 43 typed: the field is full after the thirteenth P1
    Fire(order, std::vector<int>(13, 1));
    EXPECT_EQ(Beeps(), 3) << "each key of \" P4\" beeps";
    // The field as last shown: the 40 characters taken, the cursor after them.
    const screen::VideoBuffer* field = nullptr;
    // There is no break on purpose: the page is redrawn as the order is typed, and the last match
    // holds the full field, where FrameWith would give the first.
    for (const auto& frame : console.Frames())
        if (ScreenDump(frame.screen).find("Enter the range") != std::string::npos) field = &frame.screen;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(TextAt(*field, 18, 20, 41), order.substr(0, 40) + "◘");
    EXPECT_EQ(FrameWith("Unrecognized"), nullptr);
    // Thirteen P1 fired one by one, no P4.
    EXPECT_EQ(ReportRows(5, 17), Lines(13, "1 P1         1         9")) << ScreenDump(console.Shown());
    // The 13 entries make a report of 24 lines that starts at row 1, so the entries take rows 5 to
    // 17 and the total row 19. It is 13 x 9 = 117.
    EXPECT_EQ(ReportRows(19, 19), Lines{"TOTAL                117"});
}

TEST_F(FireTest, MonochromeLeavesOutTheFramesAndTheirBlankLines) {
    // Replaces the colour program made by the fixture; the console and its frame recording stay in
    // use.
    program = MonoProgram(console);
    Fire("10 2P1 P2 4 DI", {1, 4, 6, 2, 2, 5, 1});
    // Without the two zigzag frames and their blank lines, 9 lines remain. They leave 16 rows, 8
    // of them above, so the header is at row 9.
    EXPECT_EQ(ReportRows(9, 17), (Lines{
                                     "WEAPONRY  HITS    DAMAGE",
                                     "────────  ────  ────────",
                                     "2 P1         1         3",
                                     "1 P2         -         -",
                                     "4 DI         3         9",
                                     "────────  ────  ────────",
                                     "TOTAL                 12",
                                     "                        ",
                                     "Press a key...          ",
                                 }))
        << ScreenDump(console.Shown());
    EXPECT_FALSE(Shows("/\\/\\"));
    EXPECT_EQ(ForeAt(console.Shown(), 29, 9), 7);
    EXPECT_EQ(BackAt(console.Shown(), 29, 9), 0);
    EXPECT_EQ(TextAt(console.Shown(), 1, 1, 1), "┌");  // a black page: the frame from column 1
}

}  // namespace
}  // namespace kemi::test
