// Message boxes, the plain wait for a key, and the error notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/scripted_console.h"
#include "unit/page_display_fixture.h"

namespace kemi::test {
namespace {

using namespace msgbox;
namespace k = screen::keys;

// Drives message boxes, the wait for a key and the framed notice over a scripted console, then
// reads characters and colours back from the screen's cells. Input has to be queued before a call
// that waits, and what remains in the queue afterwards shows how much the wait consumed. A box is
// opened with its message, given further lines and then finished; the box object carries the
// current row from one step to the next. The colours belong to the fixture and are set again at
// each restart.
class MsgBoxTest : public ColourProgramTest {
protected:
    // With the colours the program gives the boxes on a colour screen.
    void Restart() override {
        ColourProgramTest::Restart();
        colours = SetMessageBoxColours(11, 14, 10, 5, false, true);
    }
    BoxColours colours;
};

TEST_F(MsgBoxTest, TheUnrecognisedWeaponBoxStandsInTheCentre) {
    // The dots make the box's extent visible: a dot must survive just outside each tested corner,
    // while the cells inside must have turned to blanks.
    for (int row = 1; row <= 25; ++row) screen.WriteAt(1, row, 7, 0, std::string(80, '.'));
    const screen::VideoBuffer before = screen.cells;
    // Two keys are queued so that a wait which swallowed more than one would show;
    // FinishMessageBox is to take the x and leave the z.
    console.Key('x').Key('z');

    // The 5 counts all text lines: the message, the two added below, and the blank line and prompt
    // that FinishMessageBox supplies.
    MessageBox box = OpenMessageBox(screen, colours, "Unrecognized weapon in firing list:", 0, 5);
    AddMessageLineInLastColours(screen, box, "");
    AddMessageLine(screen, box, "\"XX\"", colours.HighlightColour, colours.BackgroundColour);
    FinishMessageBox(screen, box);

    const auto& shown = console.Shown();
    EXPECT_EQ(TextAt(shown, 19, 9, 3), ".┌─");
    EXPECT_EQ(TextAt(shown, 59, 17, 3), "─┘.");
    EXPECT_EQ(TextAt(shown, 20, 8, 1), ".");
    EXPECT_EQ(TextAt(shown, 60, 18, 1), ".");
    EXPECT_EQ(ForeAt(shown, 20, 9), 10);
    EXPECT_EQ(BackAt(shown, 20, 9), 5);
    // The message and the four lines under it, all from column 23.
    const std::vector<std::string> rows = {
        "Unrecognized weapon in firing list:", "", "\"XX\"", "", "Press a key to continue..."};
    // The inside of the frame is columns 21 to 59, 39 cells. Text starts at column 23, so each row
    // is two blanks and then the text padded to 37.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TextAt(shown, 21, 11 + i, 39), "  " + text::LeftJustify(rows[i], 37, ' ')) << 11 + i;
    EXPECT_EQ(TextAt(shown, 21, 10, 39), std::string(39, ' '));
    EXPECT_EQ(TextAt(shown, 21, 16, 39), std::string(39, ' '));
    EXPECT_EQ(ForeAt(shown, 23, 11), 11);
    EXPECT_EQ(ForeAt(shown, 24, 13), 14);
    // The prompt takes the frame's colour, not that of the line added last.
    EXPECT_EQ(ForeAt(shown, 23, 15), 10);
    EXPECT_EQ(BackAt(shown, 23, 15), 5);
    EXPECT_EQ(console.Remaining(), 1u);  // one key ended the wait

    // Closing the window must put back each cell the box covered, the dots included.
    screen.CloseWindow();
    EXPECT_TRUE(screen.cells == before);
}

TEST_F(MsgBoxTest, GeometryFollowsTheMessageTheLineCountAndTheOffset) {
    struct Case {
        int length, offset, lines;
        int left, top, right, bottom;
    };
    // The box is the message length plus 6 wide and the line count plus 4 high, centred with
    // halves rounded down. For 35 and 5 that is 41 x 9: (80 - 41) / 2 gives 19 columns to the
    // left, so the box starts at column 20. The offset moves it both right and down.
    const std::vector<Case> cases = {
        {35, 0, 5, 20, 9, 60, 17},
        {74, 0, 1, 1, 11, 80, 15},   // as wide as the screen
        {10, 0, 21, 33, 1, 48, 25},  // as high as the screen
        {35, 2, 5, 22, 11, 62, 19},
    };
    for (const Case& c : cases) {
        Restart();
        const MessageBox box =
            OpenMessageBox(screen, colours, std::string(static_cast<std::size_t>(c.length), 'm'), c.offset, c.lines);
        SCOPED_TRACE(testing::Message() << c.length << " " << c.offset << " " << c.lines);
        const auto& drawn = screen.cells;
        EXPECT_EQ(TextAt(drawn, c.left, c.top, 1), "┌");
        EXPECT_EQ(TextAt(drawn, c.right, c.top, 1), "┐");
        EXPECT_EQ(TextAt(drawn, c.left, c.bottom, 1), "└");
        EXPECT_EQ(TextAt(drawn, c.right, c.bottom, 1), "┘");
        EXPECT_EQ(TextAt(drawn, c.left + 3, c.top + 2, c.length), std::string(c.length, 'm'));
        EXPECT_EQ(box.BoxColumn, c.left);
        // LineRow starts on the top border's row, and a line's text stands two rows below LineRow.
        EXPECT_EQ(box.LineRow, c.top);
    }
}

TEST_F(MsgBoxTest, AnEmptyLineStillMovesDown) {
    MessageBox box = OpenMessageBox(screen, colours, "A message", 0, 4);
    const int row = box.LineRow;
    // An empty line draws no text, yet it must advance LineRow and leave its colours as the last
    // ones: the next line appears in 14, not in the message's 11.
    AddMessageLine(screen, box, "", 14, 5);
    AddMessageLineInLastColours(screen, box, "next");
    EXPECT_EQ(box.LineRow, row + 2);
    EXPECT_EQ(TextAt(screen.cells, box.BoxColumn + 3, row + 4, 4), "next");
    EXPECT_EQ(ForeAt(screen.cells, box.BoxColumn + 3, row + 4), 14);
}

TEST_F(MsgBoxTest, ColoursAreTakenOrSetPlain) {
    struct Case {
        bool lightOnDark, useGiven;
        int message, highlight, frame, background;
    };
    // Given colours are taken as they are, whatever lightOnDark says. That flag matters only for
    // the plain set, where it picks 7 on 0 instead of 0 on 7.
    for (const Case& c : std::vector<Case>{{false, true, 11, 14, 10, 5},
                                           {true, true, 11, 14, 10, 5},
                                           {false, false, 0, 0, 0, 7},
                                           {true, false, 7, 7, 7, 0}}) {
        const BoxColours given = SetMessageBoxColours(11, 14, 10, 5, c.lightOnDark, c.useGiven);
        EXPECT_EQ(given, (BoxColours{c.message, c.highlight, c.frame, c.background}));
    }
    EXPECT_EQ(BoxColours{}, (BoxColours{7, 7, 7, 0})) << "the start values";
}

TEST_F(MsgBoxTest, WaitForKeyTakesOneKeyOrMouseEvent) {
    struct Case {
        bool mouse;
        std::uint8_t code;
    };
    for (const Case& c : std::vector<Case>{{false, 'a'}, {false, k::F1}, {true, k::LeftButton},
                                           {true, k::RightButton}, {true, k::MouseUp}}) {
        Restart();
        Press(c.mouse, c.code);
        // The extra key must still be there after the wait; without it, a wait that took two
        // events would go unnoticed.
        console.Key('z');
        WaitForKey(screen);
        EXPECT_EQ(console.Remaining(), 1u) << int(c.code);
    }
}

TEST_F(MsgBoxTest, TheNoticeIsAFramedRedPageThatWaitsForAKey) {
    using namespace pagedisp;
    console.Mouse(k::LeftButton).Key('z');
    ShowNotice(screen, pages, "Speed 0 need not be entered into the list of speeds");
    EXPECT_EQ(console.Remaining(), 1u);
    const auto& shown = console.Shown();
    // Five lines from row 11: the message, two blank lines, a blank line,
    // the prompt.
    const std::string message = "Speed 0 need not be entered into the list of speeds";
    // The message has 51 characters: (80 - 51) / 2 rounds down to 14 blanks, so it starts at
    // column 15. The prompt begins at that same column and is not centred by itself.
    EXPECT_EQ(TextAt(shown, 15, 11, 51), message);
    EXPECT_EQ(ForeAt(shown, 15, 11), SchemeYellow);
    EXPECT_EQ(BackAt(shown, 15, 11), SchemeRed);
    EXPECT_EQ(TextAt(shown, 15, 15, 14), "Press a key...");
    EXPECT_EQ(ForeAt(shown, 15, 15), SchemeLightCyan);
    // The frame runs from column 2 to column 79, leaving column 1 outside it, blank but still red.
    EXPECT_EQ(TextAt(shown, 2, 1, 1), "┌");
    EXPECT_EQ(TextAt(shown, 79, 25, 1), "┘");
    EXPECT_EQ(ForeAt(shown, 2, 1), SchemeBlack);
    EXPECT_EQ(BackAt(shown, 1, 1), SchemeRed);
    EXPECT_EQ(TextAt(shown, 1, 1, 1), " ");
}

}  // namespace
}  // namespace kemi::test
