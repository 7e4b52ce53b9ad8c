// The dice roller and the internal damage roller, run by their commands
// over the chart, with given rolls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/die.h"
#include "rules/schedule.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "shell/commands.h"
#include "support/program.h"
#include "support/scripted_die.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

// A page line as text and colours.
struct Line {
    std::string text;
    int fore, back;
    // Lets a whole page be compared with one EXPECT_EQ, text and both colours together.
    bool operator==(const Line&) const = default;
};
// GoogleTest uses this to print lines when a comparison fails. Without it a failure would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << '"' << line.text << "\" " << line.fore << " on " << line.back;
}
using Lines = std::vector<Line>;

// A test first sets the die and queues the keys, then runs the command, which takes them from the
// script and returns. Only then does it look at the page, the rolls and the chart.
class RollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AtImpulse(5);
        // A mark on the chart that ExpectChartRestored looks for once the command has drawn over
        // it and left.
        program.screen.WriteAt(1, 1, 14, 1, "the chart");
        Cycle({1, 2, 3, 4, 5, 6});
    }

    // The die gives these faces over and over and counts its rolls.
    void Cycle(std::vector<int> faces) {
        // Copied before the move below empties faces. CountAfresh needs the copy to start the same
        // cycle again.
        cycle = faces;
        die = ScriptedDie::Cycling(std::move(faces));
        // Both rollers draw from the one die, so Rolls() counts for either command. The source is
        // handed out again because the die has just been replaced.
        program.dice.dice = program.dice.internals = die.Source();
    }
    int Rolls() const { return die.Rolls(); }
    // The die starts its cycle again and counts from 0.
    void CountAfresh() { Cycle(cycle); }

    // Each answer is typed and ended with Enter; one more key for the result page.
    void Answer(const std::vector<std::string>& answers, bool resultPage = true) {
        // This only queues the keys. Nothing is read until a command runs, so it must be called
        // before the command.
        for (const std::string& answer : answers) console.Keys(answer).Key(screen::keys::Enter);
        if (resultPage) console.Key(' ');
    }

    // Reads the page buffer, which still holds the last page after the command has returned. The
    // buffer counts its lines from 1 and the result from 0, so page[3] is the fourth line.
    Lines Page() const {
        Lines lines;
        const pagedisp::PageBufferState& page = program.pages.PageBuffer;
        for (int i = 1; i <= page.LineCount; ++i) {
            const auto& line = page.line[static_cast<std::size_t>(i)];
            lines.push_back({line.text, line.fore, line.back});
        }
        return lines;
    }

    void AtImpulse(int impulse) { program.turn = movement::TurnAt({}, impulse); }

    // Whatever happened, the command ends on the chart as it was, on its impulse.
    void ExpectChartRestored() {
        // No more and no fewer keys may be taken than the script holds, so a question asked too
        // seldom shows up here.
        EXPECT_EQ(console.Remaining(), 0u) << "keys left over";
        EXPECT_EQ(TextAt(program.screen.cells, 1, 1, 9), "the chart");
        EXPECT_FALSE(program.screen.slots[1]);
        EXPECT_EQ(program.turn, movement::TurnAt({}, 5));
    }

    // Declared before program, which is built on it; members are initialised in the order of their
    // declaration.
    ScriptedConsole console;
    shell::Program program = ColourProgram(console);
    // Stands in only until SetUp calls Cycle.
    ScriptedDie die = ScriptedDie::Cycling({1});
    std::vector<int> cycle;
};

constexpr int Yellow = 14, Red = 4, LightGreen = 10, LightCyan = 11, White = 15, LightMagenta = 13;

// A single roll is shown without the table of how often each face came up, which the pages for
// more dice have.
TEST_F(RollerTest, OneDieGivesOnePaddedRollsLineAndNoFaceCounts) {
    Cycle({4});
    Answer({"1"});
    shell::DiceCommand(program);
    EXPECT_EQ(Page(), (Lines{
                          {"One die", Yellow, Red},
                          {"", Yellow, Red},
                          {"", Yellow, Red},
                          {"4" + std::string(39, ' '), LightCyan, Red},
                          {"", LightCyan, Red},
                          {"", LightCyan, Red},
                          {"Press any key to continue...", LightMagenta, Red},
                      }));
    // The console still shows the result page, though the program's own cells are the chart again.
    // A page of 7 lines, 40 columns wide, is centred on 80 by 25: its text starts at column 21 and
    // its fourth line falls on row 13.
    EXPECT_EQ(TextAt(console.Shown(), 21, 13, 1), "4");  // the page as shown
    EXPECT_EQ(ForeAt(console.Shown(), 21, 13), LightCyan);
    EXPECT_EQ(TextAt(console.Shown(), 2, 1, 1), "┌");
    EXPECT_EQ(ForeAt(console.Shown(), 2, 1), LightMagenta);
    ExpectChartRestored();
}

TEST_F(RollerTest, TenDiceFillOneLineElevenStartASecond) {
    Answer({"10"});
    shell::DiceCommand(program);
    Lines page = Page();
    // 12 lines with one row of rolls. Each further row of ten adds two, its own line and a blank
    // one, which makes 14 for eleven dice and 20 for fifty.
    ASSERT_EQ(page.size(), 12u);
    EXPECT_EQ(page[0].text, "10 Die Rolls");
    EXPECT_EQ(page[3], (Line{"1   2   3   4   5   6   1   2   3   4", LightCyan, Red}));
    // Ten rolls of the cycle are 1 to 6 and then 1 to 4, so the faces 1 to 4 come twice and 5 and
    // 6 once.
    EXPECT_EQ(page[6], (Line{"2 x 1        2 x 2        2 x 3        ", LightGreen, Red}));
    EXPECT_EQ(page[8], (Line{"2 x 4        1 x 5        1 x 6        ", LightGreen, Red}));
    ExpectChartRestored();

    AtImpulse(5);
    // Without a fresh start the cycle would go on from the tenth roll, and the faces below would
    // be others.
    CountAfresh();
    Answer({"11"});
    shell::DiceCommand(program);
    page = Page();
    ASSERT_EQ(page.size(), 14u);
    EXPECT_EQ(page[0].text, "11 Die Rolls");
    // The eleventh roll is a 5, alone on its row and padded to 40 characters. The rows of rolls
    // take turns in colour, so the second is white.
    EXPECT_EQ(page[5], (Line{"5" + std::string(39, ' '), White, Red}));
    EXPECT_EQ(page[8].text, "2 x 1        2 x 2        2 x 3        ");
    EXPECT_EQ(page[10].text, "2 x 4        2 x 5        1 x 6        ");
}

// The field lets 99 be typed, but no more than 50 dice are rolled, and the heading gives the
// number rolled, not the one asked for.
TEST_F(RollerTest, FiftyToNinetyNineRollFiftyDice) {
    for (const char* answer : {"50", "51", "99"}) {
        SCOPED_TRACE(answer);
        AtImpulse(5);
        CountAfresh();
        Answer({answer});
        shell::DiceCommand(program);
        EXPECT_EQ(Rolls(), 50);
        const Lines page = Page();
        ASSERT_EQ(page.size(), 20u);
        EXPECT_EQ(page[0].text, "50 Die Rolls");
        const int colours[] = {LightCyan, White, LightCyan, White, LightCyan};
        for (int i = 0; i < 5; ++i) {
            // The rows of rolls are at places 3, 5, 7, 9 and 11. Ten one-digit faces with nine
            // gaps of three blanks make 37 characters.
            EXPECT_EQ(page[static_cast<std::size_t>(2 * i + 3)].text.size(), 37u);
            EXPECT_EQ(page[static_cast<std::size_t>(2 * i + 3)].fore, colours[i]);
        }
        ExpectChartRestored();
    }
}

TEST_F(RollerTest, UnusableAnswersAskAgainWithoutAMessage) {
    Cycle({4});
    // Each refused answer is asked again without a message: anything else
    // would roll other dice or take one of the keys.
    Answer({"0", "00", "", "7 ", " 2"});  // a blank in front is allowed
    shell::DiceCommand(program);
    // Only the last answer, the 2, rolls. Taking the "7 " with its blank behind would have given
    // seven.
    EXPECT_EQ(Rolls(), 2);
    // Faces that never came up are listed too, with a 0.
    EXPECT_EQ(Page()[6].text, "0 x 1        0 x 2        0 x 3        ");
    EXPECT_EQ(Page()[8].text, "2 x 4        0 x 5        0 x 6        ");
    ExpectChartRestored();
}

TEST_F(RollerTest, TheQuestionTakesTwoDigitsAndEscLeaves) {
    // The 3 finds the field full and is dropped, then Esc leaves without a roll.
    console.Keys("123").Key(screen::keys::Esc);
    shell::DiceCommand(program);
    const auto& shown = console.Shown();
    EXPECT_EQ(TextAt(shown, 31, 11, 19), "Roll how many dice?");
    EXPECT_EQ(ForeAt(shown, 31, 11), LightGreen);
    EXPECT_EQ(BackAt(shown, 31, 11), Red);
    EXPECT_EQ(TextAt(shown, 31, 15, 3), "12◘");  // a field 3 wide takes two characters, the cursor after them
    EXPECT_EQ(Rolls(), 0);
    ExpectChartRestored();
}

TEST_F(RollerTest, LeavingWithEscLeavesNothingForTheNextQuestion) {
    console.Key(screen::keys::Esc);
    shell::DiceCommand(program);
    ExpectChartRestored();
    AtImpulse(5);
    // If the first, abandoned question had left anything behind, it would be taken as part of this
    // answer or change the number of dice.
    Answer({"3"});
    shell::DiceCommand(program);
    EXPECT_EQ(Rolls(), 3);
    EXPECT_EQ(Page()[0].text, "3 Die Rolls");
    ExpectChartRestored();
}

TEST_F(RollerTest, OnePointOfInternalDamageShowsOneCount) {
    // One point takes two dice, here 3 and 4, so the single count belongs under 7.
    Cycle({3, 4});
    Answer({"1"});
    shell::InternalDamageCommand(program);
    EXPECT_EQ(Page(), (Lines{
                          {"   Die Rolls for Internal Damage", Yellow, Red},
                          {"", Yellow, Red},
                          {"", Yellow, Red},
                          {"    2    3    4    5    6    7    8    9   10   11   12", LightCyan, Red},
                          {"", LightCyan, Red},
                          {"    -    -    -    -    -    1    -    -    -    -    -", White, Red},
                          {"", White, Red},
                          {"", White, Red},
                          {"   Press any key to continue...", LightGreen, Red},
                      }));
    // Each count stands under its total.
    EXPECT_EQ(TextAt(console.Shown(), 42, 12, 1), "7");
    EXPECT_EQ(TextAt(console.Shown(), 42, 14, 1), "1");
    ExpectChartRestored();
}

TEST_F(RollerTest, NineThousandNineHundredNinetyNinePointsKeepABlankInEveryCell) {
    Answer({"9999"});  // the die cycles 1..6: totals 3, 7 and 11, 3333 times each
    shell::InternalDamageCommand(program);
    // Two dice for each point, so 19998 rolls.
    EXPECT_EQ(Rolls(), 2 * 9999);
    // A count of four digits leaves one blank in its cell of 5, so neighbouring columns cannot run
    // together.
    EXPECT_EQ(Page()[5].text, "    - 3333    -    -    - 3333    -    -    - 3333    -");
    ExpectChartRestored();
}

TEST_F(RollerTest, InternalDamageAsksAgainForUnusableAnswers) {
    // The blank inside "1 2" makes it unusable, while the one in front of " 12" does no harm. The
    // 12 points then take 24 rolls.
    Answer({"0", "", "1 2", " 12"});
    shell::InternalDamageCommand(program);
    EXPECT_EQ(Rolls(), 24);
    ExpectChartRestored();

    AtImpulse(5);
    // Sets the count back from 24, so that the 0 below speaks for the second command alone.
    CountAfresh();
    console.Key(screen::keys::Esc);
    shell::InternalDamageCommand(program);
    EXPECT_EQ(Rolls(), 0);
    ExpectChartRestored();
}

}  // namespace
}  // namespace kemi::test
