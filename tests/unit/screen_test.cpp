// The screen toolkit: windows, screen slots, the cursor's text output, keys
// and the mouse, the frame and its view, and the fatal stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "screen/frame_diff.h"
#include "screen/screen.h"
#include "support/ending_of.h"
#include "support/program.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

using namespace screen;

// The console is declared before the screen because members are built in that order and the screen
// is constructed on it. Its clock moves only as the script and the waits move it, so times can be
// compared exactly.
class ScreenTest : public ::testing::Test {
protected:
    ScriptedConsole console;
    Screen screen{console};
};

TEST_F(ScreenTest, WindowsRestoreTheirRectangleAndTheCursorInReverseOrder) {
    screen.WriteAt(1, 1, 7, 0, std::string(80, 'a'));
    // A full copy, so the final comparison covers characters and colours in every cell, including
    // the row of letters that the second window covers.
    const VideoBuffer before = screen.cells;
    screen.GotoXY(5, 6);
    screen.CursorOff();

    // Opening a window records the cursor's place and shape along with the cells beneath. Here
    // that is column 5, row 6 and a hidden cursor, which the last close must bring back.
    screen.OpenWindow(10, 5, 30, 9, 14, 4);
    EXPECT_EQ(TextAt(screen.cells, 10, 5, 3), "┌──");
    EXPECT_EQ(TextAt(screen.cells, 28, 9, 3), "──┘");
    EXPECT_EQ(BackAt(screen.cells, 20, 7), 4);  // the inside is blanked in the window's colours
    screen.GotoXY(12, 7);
    screen.CursorOn();
    screen.OpenWindow(1, 1, 40, 3, 7, 1);
    // Only the newest window goes, so the cursor returns to what it was when that one was opened:
    // column 12 and visible, not the hidden one from before the first.
    screen.CloseWindow();
    EXPECT_EQ(screen.cursor.col, 12);
    EXPECT_EQ(screen.cursor.shape, CursorShape::Normal);
    screen.CloseWindow();

    EXPECT_EQ(screen.cells, before);
    EXPECT_EQ(screen.cursor.col, 5);
    EXPECT_EQ(screen.cursor.row, 6);
    EXPECT_EQ(screen.cursor.shape, CursorShape::Hidden);
    screen.CloseWindow();  // none open: nothing happens
    EXPECT_TRUE(screen.windows.empty());
}

TEST_F(ScreenTest, AnEleventhWindowIsAFatalErrorWithStatusOne) {
    // The loop fills the stack to its limit without a fault, so the ending caught next belongs to
    // the one window too many.
    for (int i = 0; i < MaxWindows; ++i) screen.OpenWindow(1 + i, 1, 20 + i, 5, 7, 0);
    // EndingOf runs the call and hands back the status and message with which it ended, so the
    // test can go on and look at the screen afterwards.
    const Ending end = EndingOf([&] { screen.OpenWindow(1, 1, 5, 5, 7, 0); });
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.errorMessage, "Fatal Error (TextWin No. 4) -- Max_Windows exceeded.");
    // The message stands on the screen for 5000 ms before the end.
    EXPECT_NE(RowText(console.Shown(), screen.cursor.row - 1).find("Max_Windows exceeded."), std::string::npos);
    EXPECT_EQ(console.NowMs(), 5000);
}

// Slots 1 and 10 are the two ends of the valid range. Restoring does not empty a slot: slot 1 can
// be disposed of afterwards, which would be fatal if it held nothing. Disposing of one leaves the
// other alone.
TEST_F(ScreenTest, ScreenSlotsKeepTheWholeScreenAndTheCursor) {
    screen.WriteAt(3, 4, 14, 1, "saved");
    screen.GotoXY(7, 8);
    screen.SaveScreen(1);
    screen.SaveScreen(10);
    screen.ClrScr();
    screen.RestoreScreen(1);
    EXPECT_EQ(TextAt(screen.cells, 3, 4, 5), "saved");
    EXPECT_EQ(ForeAt(screen.cells, 3, 4), 14);
    EXPECT_EQ(screen.cursor.col, 7);
    EXPECT_EQ(screen.cursor.row, 8);
    screen.DisposeScreen(1);
    EXPECT_FALSE(screen.slots[1]);
    EXPECT_TRUE(screen.slots[10]);
}

TEST_F(ScreenTest, SlotMisuseGivesItsOwnFatalMessage) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    // Each message holds only the part that differs, from the fault number on; the common
    // beginning is added in the check. Slot 0 has no number of its own and gets a question mark,
    // unlike slot 11, which counts as too many.
    const std::vector<Case> cases = {
        {"slot 11", [&] { screen.SaveScreen(11); }, "1) -- Max_Screens exceeded."},
        {"restore unsaved", [&] { screen.RestoreScreen(2); }, "2) -- Screen not previously saved, cannot Restore."},
        {"dispose unsaved", [&] { screen.DisposeScreen(2); }, "3) -- Screen not previously saved, cannot Dispose."},
        {"restore after dispose", [&] {
             screen.SaveScreen(1);
             screen.DisposeScreen(1);
             screen.RestoreScreen(1);
         },
         "2) -- Screen not previously saved, cannot Restore."},
        {"slot 0", [&] { screen.SaveScreen(0); }, "?) -- Utterly confused"},
    };
    for (const Case& c : cases) {
        // A new screen is assigned in place, so the lambdas, which refer to this member, act on it
        // and no slot saved by an earlier case remains.
        screen = Screen(console);
        const Ending end = EndingOf(c.call);
        EXPECT_EQ(end.status, 1) << c.what;
        EXPECT_EQ(end.errorMessage, "Fatal Error (TextWin No. " + c.message) << c.what;
    }
    // Running out of memory is not provoked; only the text chosen for that fault is checked.
    EXPECT_EQ(ToolkitFaultMessage(ToolkitFault::NoMemory),
              "Fatal Error (TextWin No. 5) -- Insufficient memory to create window.");
}

TEST_F(ScreenTest, TextAtTheCursorWrapsAndScrollsAtRow25) {
    screen.SetTextAttr(14, 1);
    screen.WriteAt(1, 2, 7, 0, "second row");
    // Columns 75 to 80 leave room for six characters. The remaining two go to column 1 of a new
    // bottom row, which puts the cursor in column 3.
    screen.GotoXY(75, 25);
    screen.Write("abcdefgh");  // 6 fit on row 25, the rest wraps and scrolls
    EXPECT_EQ(TextAt(screen.cells, 75, 24, 6), "abcdef");
    EXPECT_EQ(TextAt(screen.cells, 1, 25, 3), "gh ");
    EXPECT_EQ(TextAt(screen.cells, 1, 1, 10), "second row");  // everything moved up a row
    EXPECT_EQ(BackAt(screen.cells, 40, 25), 1);              // the new row in the text colours
    EXPECT_EQ(screen.cursor.col, 3);
    EXPECT_EQ(screen.cursor.row, 25);

    // The x lands after "gh" on row 25, and ending the line there scrolls once more. The text is
    // therefore found on row 24 while the cursor stays on the bottom row, at column 1.
    screen.WriteLn("x");
    EXPECT_EQ(screen.cursor.col, 1);
    EXPECT_EQ(screen.cursor.row, 25);
    EXPECT_EQ(TextAt(screen.cells, 1, 24, 3), "ghx");
}

// Carriage return, line feed and bell are drawn as their code page 437 glyphs and take one cell
// each. Text with line breaks in it would not start a new row, so a line is ended through WriteLn.
TEST_F(ScreenTest, ControlBytesAreGlyphsNotCommands) {
    screen.GotoXY(1, 1);
    screen.Write(std::string("a\r\nb\x07", 5));
    EXPECT_EQ(TextAt(screen.cells, 1, 1, 5), "a♪◙b•");
    EXPECT_EQ(screen.cursor.row, 1);
}

TEST_F(ScreenTest, ClearScreenUsesTheTextColours) {
    screen.WriteAt(1, 3, 7, 0, std::string(80, 'x'));
    screen.SetTextAttr(7, 4);
    // The cursor is put in the middle of the filled row so that the cells on both sides of it show
    // that the whole screen is cleared, not just what follows the cursor.
    screen.GotoXY(41, 3);
    screen.ClrScr();
    EXPECT_EQ(TextAt(screen.cells, 39, 3, 4), "    ");
    EXPECT_EQ(BackAt(screen.cells, 1, 1), 4);
    EXPECT_EQ(screen.cursor.col, 1);
    EXPECT_EQ(screen.cursor.row, 1);
}

// Text placed by WriteAt is cut at column 80 and never wraps, unlike Write at the cursor.
// ClearArea likewise accepts a right edge of 200 and stops at the screen's own edge.
TEST_F(ScreenTest, WritingOutsideTheScreenIsClipped) {
    screen.WriteAt(78, 1, 7, 0, "abcdef");
    EXPECT_EQ(TextAt(screen.cells, 78, 1, 3), "abc");
    EXPECT_EQ(TextAt(screen.cells, 1, 2, 3), "   ");
    screen.WriteAt(1, 26, 7, 0, "off");  // nothing, no crash
    screen.ClearArea(70, 1, 200, 1, 7, 2);
    EXPECT_EQ(BackAt(screen.cells, 80, 1), 2);
}

TEST_F(ScreenTest, GetKeyTurnsKeysAndTheMouseIntoKeyCodes) {
    console.Key('a').Key(keys::F1).Mouse(keys::LeftButton).Mouse(keys::MouseDown).Key(keys::Enter);
    EXPECT_EQ(screen.GetKey(), 'a');
    EXPECT_EQ(screen.GetKey(), keys::F1);
    // The time is taken after the two keys, so the difference holds only what the mouse events
    // cost. It stays at 150 after the movement because that adds nothing.
    const auto before = console.NowMs();
    EXPECT_EQ(screen.GetKey(), keys::LeftButton);
    EXPECT_EQ(console.NowMs() - before, 150);  // a button is followed by 150 ms
    EXPECT_EQ(screen.GetKey(), keys::MouseDown);
    EXPECT_EQ(console.NowMs() - before, 150);  // a movement is not
    EXPECT_EQ(screen.GetKey(), keys::Enter);
}

// ReadKeyboard skips mouse events but returns extended keys such as Home. ReadCharacter skips
// both, so F1, the right button and Left are all used up before the y is returned.
TEST_F(ScreenTest, KeyboardReadsDropTheMouseAndCharacterReadsPassOverExtendedKeys) {
    console.Mouse(keys::LeftButton).Key(keys::Home).Key('x');
    EXPECT_EQ(screen.ReadKeyboard(), keys::Home);  // the click is dropped
    EXPECT_EQ(screen.ReadKeyboard(), 'x');
    // With the script empty a read throws instead of waiting for ever, so a test that reads too
    // much fails at once.
    EXPECT_THROW(screen.ReadKeyboard(), ScriptExhausted);
    console.Key(keys::F1).Mouse(keys::RightButton).Key(keys::Left).Key('y');
    EXPECT_EQ(screen.ReadCharacter(), 'y');
    EXPECT_EQ(console.Remaining(), 0u);
}

// The key comes at 1000 ms. The first wait gives up at 300, and the second ends when the key
// arrives, not after its full 5000. Waiting does not take the key, which is why the read
// afterwards finds it.
TEST_F(ScreenTest, WaitingForAKeyHonoursItsTimeout) {
    console.KeyAt(1000, 'k');
    EXPECT_FALSE(screen.WaitForKeyPress(300));
    EXPECT_EQ(console.NowMs(), 300);
    EXPECT_TRUE(screen.WaitForKeyPress(5000));
    EXPECT_EQ(console.NowMs(), 1000);
    EXPECT_EQ(screen.ReadKeyboard(), 'k');
}

// Writing changes only the screen's own cells. A wait sends them to the console, and only if they
// differ from what was sent last, so the count stays at 1 through the second delay.
TEST_F(ScreenTest, TheScreenIsShownBeforeWaitsOnly) {
    screen.WriteAt(1, 1, 7, 0, "first");
    EXPECT_EQ(console.ShowCount(), 0);
    screen.Delay(10);
    EXPECT_EQ(console.ShowCount(), 1);
    EXPECT_EQ(TextAt(console.Shown(), 1, 1, 5), "first");
    screen.Delay(10);  // nothing changed: nothing sent again
    EXPECT_EQ(console.ShowCount(), 1);
    screen.WriteAt(1, 1, 7, 0, "again");
    static constexpr Note tone[] = {{440, 10}};
    screen.PlaySound(tone);  // a sound is no wait: the change is not shown yet
    EXPECT_EQ(console.ShowCount(), 1);
    ASSERT_EQ(console.Sounds().size(), 1u);
    EXPECT_EQ(console.Sounds()[0].notes, (std::vector<Note>{{440, 10}}));
}

TEST_F(ScreenTest, AFrameCarriesItsViewAndGoesOutAgainWhenOnlyTheViewChanged) {
    screen.WriteAt(1, 1, 7, 0, "page");
    screen.view.showing = Showing::Notice;
    screen.Delay(10);
    EXPECT_EQ(console.ShownView().showing, Showing::Notice);
    // No cell is touched between the two waits, so the second showing comes from the view alone.
    // Comparing only cells would leave the console with the old question.
    screen.view.question = AskedQuestion{3, "12", false, 9, 14};
    screen.Delay(10);
    EXPECT_EQ(console.ShowCount(), 2);
    EXPECT_EQ(console.ShownView().question, (AskedQuestion{3, "12", false, 9, 14}));
}

// The view is saved and put back together with the cells, for otherwise it would describe a page
// no longer on the screen. The slot was saved with no question open, so restoring it also removes
// the one set later.
TEST_F(ScreenTest, WindowsAndSlotsPutBackWhatTheScreenShowed) {
    screen.view.showing = Showing::Weapons;
    screen.OpenWindow(20, 9, 60, 17, 10, 5);
    screen.view.showing = Showing::MessageBox;
    screen.CloseWindow();
    EXPECT_EQ(screen.view.showing, Showing::Weapons);
    screen.view.showing = Showing::MainChart;
    screen.SaveScreen(1);
    screen.view.showing = Showing::Dice;
    screen.view.question = AskedQuestion{};
    screen.RestoreScreen(1);
    EXPECT_EQ(screen.view.showing, Showing::MainChart);
    EXPECT_EQ(screen.view.question, std::nullopt);
}

// A frame's changes as runs: each longest stretch of changed cells on a row,
// rows from the top; a change of colour alone is a change.
TEST(FrameDiff, ChangedCellsBecomeRuns) {
    struct Change {
        int col, row;
        bool colourOnly;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
        std::vector<CellRun> runs;
    };
    // A run is a row with its first and last column, both included, counted from 1. On row 5 the
    // untouched column 5 splits the changes into 3 to 4 and 6 to 6. The corners are given out of
    // order to show that runs come out by row and then by column.
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"one cell", {{40, 12, false}}, {{12, 40, 40}}},
        {"the colour alone", {{1, 1, true}}, {{1, 1, 1}}},
        {"two stretches of a row", {{3, 5, false}, {4, 5, true}, {6, 5, false}}, {{5, 3, 4}, {5, 6, 6}}},
        {"the screen's corners", {{80, 25, false}, {1, 1, false}, {80, 1, false}, {1, 25, false}},
         {{1, 1, 1}, {1, 80, 80}, {25, 1, 1}, {25, 80, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideoBuffer before;
        // Starting from a copy means the listed changes are the only differences.
        VideoBuffer after = before;
        for (const Change& change : c.changes) {
            Cell& cell = after.At(change.col, change.row);
            if (change.colourOnly) {
                cell.attr = 0x1E;
            } else {
                cell.ch = 'x';
            }
        }
        EXPECT_EQ(ChangedRuns(before, after), c.runs);
    }
    // With every cell changed the runs still end at the right edge: one full run for each row,
    // never one that goes on into the next.
    VideoBuffer before, after;
    for (Cell& cell : after.cells) cell.ch = '#';
    std::vector<CellRun> everyRow;
    for (int row = 1; row <= ScreenRows; ++row) everyRow.push_back({row, 1, ScreenCols});
    EXPECT_EQ(ChangedRuns(before, after), everyRow);
}

}  // namespace
}  // namespace kemi::test
