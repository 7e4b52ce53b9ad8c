// The screen toolkit: windows, screen slots, the cursor's text output, keys
// and the mouse, the string helpers and the fatal stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "screen/frame_diff.h"
#include "screen/screen.h"
#include "support/program.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

using namespace screen;

class ScreenTest : public ::testing::Test {
protected:
    // The toolkit's calls are free functions working on shared state, so windows, slots and the
    // cursor from an earlier test would still be there without this restart.
    void SetUp() override { FreshProgram(console); }
    ScriptedConsole console;
};

// Runs a toolkit call expected to stop the program; gives the ProgramEnd.
template <typename F>
ProgramEnd FatalOf(F&& call) {
    // An exception of another kind is not caught, so it fails the test instead of passing for the
    // expected stop.
    try {
        call();
    } catch (const ProgramEnd& end) {
        return end;
    }
    ADD_FAILURE() << "the call did not end the program";
    return {};
}

TEST_F(ScreenTest, WindowsRestoreTheirRectangleAndTheCursorInReverseOrder) {
    WriteAt(1, 1, 7, 0, std::string(80, 'a'));
    const VideoBuffer before = Video();
    GotoXY(5, 6);
    CursorOff();

    OpenWindow(10, 5, 30, 9, 14, 4, 1);
    EXPECT_EQ(TextAt(Video(), 10, 5, 3), "┌──");
    EXPECT_EQ(TextAt(Video(), 28, 9, 3), "──┘");
    EXPECT_EQ(BackAt(Video(), 20, 7), 4);  // the inside is blanked in the window's colours
    // Moves and shows the cursor while the first window is open. The second window has to remember
    // this state, the first one the earlier state at (5, 6) with the cursor hidden, so the two
    // closings must give back different cursors.
    GotoXY(12, 7);
    CursorOn();
    OpenWindow(1, 1, 40, 3, 7, 1, 1);
    CloseWindow();
    EXPECT_EQ(WhereX(), 12);
    EXPECT_EQ(Cursor().shape, CursorShape::Normal);
    CloseWindow();

    EXPECT_EQ(Video(), before);
    EXPECT_EQ(WhereX(), 5);
    EXPECT_EQ(WhereY(), 6);
    EXPECT_EQ(Cursor().shape, CursorShape::Hidden);
    CloseWindow();  // none open: nothing happens
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(ScreenTest, AnEleventhWindowIsAFatalErrorWithStatusOne) {
    // Fills the stack to its limit; these calls must succeed, and the next one is the first to
    // fail.
    for (int i = 0; i < MaxWindows; ++i) OpenWindow(1 + i, 1, 20 + i, 5, 7, 0, 1);
    const ProgramEnd end = FatalOf([] { OpenWindow(1, 1, 5, 5, 7, 0, 1); });
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.errorMessage, "Fatal Error (TextWin No. 4) -- Max_Windows exceeded.");
    // The message stands on the screen for 5000 ms before the end.
    EXPECT_NE(RowText(console.Shown(), WhereY() - 1).find("Max_Windows exceeded."), std::string::npos);
    // Time is the scripted console's own, so the 5 seconds are counted without being spent. The
    // message is looked for one row above the cursor, which has moved on to the next line.
    EXPECT_EQ(console.NowMs(), 5000);
}

TEST_F(ScreenTest, ScreenSlotsKeepTheWholeScreenAndTheCursor) {
    WriteAt(3, 4, 14, 1, "saved");
    GotoXY(7, 8);
    SaveScreen(1);
    SaveScreen(10);
    ClrScr();
    RestoreScreen(1);
    EXPECT_EQ(TextAt(Video(), 3, 4, 5), "saved");
    EXPECT_EQ(ForeAt(Video(), 3, 4), 14);
    EXPECT_EQ(WhereX(), 7);
    EXPECT_EQ(WhereY(), 8);
    // Restoring does not free the slot: it is still there to be disposed of, and disposing of an
    // unsaved slot would be fatal. Slot 10 is left, hence the count of 1.
    DisposeScreen(1);
    EXPECT_FALSE(ScreenSaved(1));
    EXPECT_EQ(SavedScreenCount(), 1);
}

TEST_F(ScreenTest, SlotMisuseGivesItsOwnFatalMessage) {
    struct Case {
        const char* what;
        std::function<void()> call;
        // Holds just what follows "No. ", beginning with the number of the message; the comparison
        // puts the common start in front.
        std::string message;
    };
    const std::vector<Case> cases = {
        {"slot 11", [] { SaveScreen(11); }, "1) -- Max_Screens exceeded."},
        {"restore unsaved", [] { RestoreScreen(2); }, "2) -- Screen not previously saved, cannot Restore."},
        {"dispose unsaved", [] { DisposeScreen(2); }, "3) -- Screen not previously saved, cannot Dispose."},
        {"restore after dispose",
         [] {
             SaveScreen(1);
             DisposeScreen(1);
             RestoreScreen(1);
         },
         "2) -- Screen not previously saved, cannot Restore."},
        {"slot 0", [] { SaveScreen(0); }, "?) -- Utterly confused"},
    };
    for (const Case& c : cases) {
        // A case has to begin with no slot saved, and the one before it ended the program, so the
        // program is started anew each time.
        FreshProgram(console);
        const ProgramEnd end = FatalOf(c.call);
        EXPECT_EQ(end.status, 1) << c.what;
        EXPECT_EQ(end.errorMessage, "Fatal Error (TextWin No. " + c.message) << c.what;
    }
    // No case above brings this message about, so its text is checked directly.
    EXPECT_EQ(ToolkitFatalMessage(5), "Fatal Error (TextWin No. 5) -- Insufficient memory to create window.");
}

TEST_F(ScreenTest, TextAtTheCursorWrapsAndScrollsAtRow25) {
    SetTextAttr(14, 1);
    WriteAt(1, 2, 7, 0, "second row");
    GotoXY(75, 25);
    // Columns 75 to 80 take "abcdef"; the "g" needs a new row, so the screen moves up and the
    // first six letters are found on row 24.
    Write("abcdefgh");  // 6 fit on row 25, the rest wraps and scrolls
    EXPECT_EQ(TextAt(Video(), 75, 24, 6), "abcdef");
    EXPECT_EQ(TextAt(Video(), 1, 25, 3), "gh ");
    EXPECT_EQ(TextAt(Video(), 1, 1, 10), "second row");  // everything moved up a row
    EXPECT_EQ(BackAt(Video(), 40, 25), 1);              // the new row in the text colours
    EXPECT_EQ(WhereX(), 3);
    EXPECT_EQ(WhereY(), 25);

    // The "x" lands behind "gh" in column 3, then the line end scrolls again. That is why "ghx" is
    // on row 24 and the cursor at the start of row 25.
    WriteLn("x");
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 25);
    EXPECT_EQ(TextAt(Video(), 1, 24, 3), "ghx");
}

TEST_F(ScreenTest, ControlBytesAreGlyphsNotCommands) {
    GotoXY(1, 1);
    // CR, LF and the bell byte each take a cell and move the cursor by one like a letter, so the
    // five bytes show as five glyphs on row 1.
    Write(std::string("a\r\nb\x07", 5));
    EXPECT_EQ(TextAt(Video(), 1, 1, 5), "a♪◙b•");
    EXPECT_EQ(WhereY(), 1);
}

TEST_F(ScreenTest, ClearScreenUsesTheTextColours) {
    WriteAt(1, 3, 7, 0, std::string(80, 'x'));
    SetTextAttr(7, 4);
    // The cursor stands in the middle of a full row, so clearing from the cursor onwards would
    // leave an "x" in columns 39 and 40.
    GotoXY(41, 3);
    ClrScr();
    EXPECT_EQ(TextAt(Video(), 39, 3, 4), "    ");
    EXPECT_EQ(BackAt(Video(), 1, 1), 4);
    EXPECT_EQ(WhereX(), 1);
    EXPECT_EQ(WhereY(), 1);
}

TEST_F(ScreenTest, WritingOutsideTheScreenIsClipped) {
    // Columns 78 to 80 take "abc" and the rest is dropped. Unlike text written at the cursor,
    // WriteAt does not wrap.
    WriteAt(78, 1, 7, 0, "abcdef");
    EXPECT_EQ(TextAt(Video(), 78, 1, 3), "abc");
    EXPECT_EQ(TextAt(Video(), 1, 2, 3), "   ");
    WriteAt(1, 26, 7, 0, "off");  // nothing, no crash
    // The right edge of 200 is cut to the screen, and the part that fits is still filled.
    ClearArea(70, 1, 200, 1, 7, 2);
    EXPECT_EQ(BackAt(Video(), 80, 1), 2);
}

TEST_F(ScreenTest, GetKeyTurnsKeysAndTheMouseIntoKeyCodes) {
    console.Key('a').Key(keys::F1).Mouse(keys::LeftButton).Mouse(keys::MouseDown).Key(keys::Enter);
    EXPECT_EQ(GetKey(), 'a');
    EXPECT_EQ(GetKey(), keys::F1);
    const auto before = console.NowMs();
    EXPECT_EQ(GetKey(), keys::LeftButton);
    EXPECT_EQ(console.NowMs() - before, 150);  // a button is followed by 150 ms
    EXPECT_EQ(GetKey(), keys::MouseDown);
    EXPECT_EQ(console.NowMs() - before, 150);  // a movement is not
    EXPECT_EQ(GetKey(), keys::Enter);
}

TEST_F(ScreenTest, PlainReadsGiveExtendedKeysAsZeroThenScanCodeAndDropTheMouse) {
    // The click is skipped by the plain read, so the first byte comes from Home: a 0, then the key
    // code less 128. An 'x' is an ordinary key and gives a single byte.
    console.Mouse(keys::LeftButton).Key(keys::Home).Key('x');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyPressed());  // the scan code is still waiting
    EXPECT_EQ(ReadKey(), keys::Home - 128);
    EXPECT_EQ(ReadKey(), 'x');
    // Reading past the script throws instead of waiting, so a test that reads one key too many
    // fails and does not hang.
    EXPECT_THROW(ReadKey(), ScriptExhausted);
}

TEST_F(ScreenTest, WaitingForAKeyHonoursItsTimeout) {
    // The key arrives at 1000 ms on the console's clock. The first wait gives up at 300; the
    // second returns as soon as the key is there, not after its full 5000. Neither takes the key,
    // so ReadKey still finds it.
    console.KeyAt(1000, 'k');
    EXPECT_FALSE(WaitForKeyPress(300));
    EXPECT_EQ(console.NowMs(), 300);
    EXPECT_TRUE(WaitForKeyPress(5000));
    EXPECT_EQ(console.NowMs(), 1000);
    EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(ScreenTest, TheScreenIsShownBeforeWaitsOnly) {
    WriteAt(1, 1, 7, 0, "first");
    EXPECT_EQ(console.ShowCount(), 0);
    Delay(10);
    EXPECT_EQ(console.ShowCount(), 1);
    EXPECT_EQ(TextAt(console.Shown(), 1, 1, 5), "first");
    Delay(10);  // nothing changed: nothing sent again
    EXPECT_EQ(console.ShowCount(), 1);
    WriteAt(1, 1, 7, 0, "again");
    static constexpr Note tone[] = {{440, 10}};
    PlaySound(tone);  // a sound is no wait: the change is not shown yet
    EXPECT_EQ(console.ShowCount(), 1);
    ASSERT_EQ(console.Sounds().size(), 1u);
    EXPECT_EQ(console.Sounds()[0].notes, (std::vector<Note>{{440, 10}}));
}

TEST_F(ScreenTest, ExitHandlersRunLastAddedFirstAndOnce) {
    std::string order;
    // The handlers hold a reference to a local string, so they have to run before the test ends.
    AddExitHandler([&] { order += "a"; });
    AddExitHandler([&] { order += "b"; });
    RunExitHandlers();
    // Finds nothing left to run; otherwise the string would read "baba".
    RunExitHandlers();
    // the page display's own handler (cursor on) was added at start-up
    EXPECT_EQ(order, "ba");
    EXPECT_EQ(Cursor().shape, CursorShape::Normal);
}

TEST(StringHelpers, JustifyCutsOrPads) {
    struct Case {
        std::string text;
        int n;
        std::string left, right;
    };
    // The filler is a dot so that the padding can be seen. A width of zero or less gives an empty
    // text, not an error.
    const std::vector<Case> cases = {
        {"abc", 5, "abc..", "..abc"},
        {"abcdef", 3, "abc", "abc"},  // longer texts keep their first n characters
        {"abc", 3, "abc", "abc"},
        {"", 2, "..", ".."},
        {"abc", 0, "", ""},
        {"abc", -4, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeftJustify(c.text, c.n, '.'), c.left) << c.text << " " << c.n;
        EXPECT_EQ(RightJustify(c.text, c.n, '.'), c.right) << c.text << " " << c.n;
    }
}

TEST(StringHelpers, CaseStripAndNumbers) {
    // Raises a to z alone: the "{" that follows z in the code and the letter outside ASCII stay as
    // they are.
    EXPECT_EQ(UpperCase("aZ09 ü{"), "AZ09 ü{");
    // 'B' strips both ends and 'L' the left one; blanks inside the text are kept.
    EXPECT_EQ(StripChar("  a b  ", 'B', ' '), "a b");
    EXPECT_EQ(StripChar("    ", 'B', ' '), "");
    EXPECT_EQ(StripChar("  a  ", 'L', ' '), "a  ");
    // The smallest int is written as a difference because 2147483648 does not fit an int. It has
    // no positive counterpart either, so turning it round before printing would overflow.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(0), "0");
}

TEST(StringHelpers, DigitsReadAsTheirValueOrNotAtAll) {
    constexpr auto max64 = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::string text;
        int base;
        std::optional<std::uint64_t> value;
        // The same text read with a ceiling of 100: a number above it gives 100, but a text that
        // is no number still gives none.
        std::optional<std::uint64_t> atMost100;
    };
    // The base-10 value 18446744073709551615 is the largest in 64 bits, so one more gives no value
    // in the plain reading and 100 in the limited one. Digits of either case count in base 16:
    // "0Fa" is 15 * 16 + 10 = 250. Signs, blanks and an empty text are refused. The 30 nines with
    // an "x" show that the limited reading may not stop once it has passed 100.
    const std::vector<Case> cases = {
        {"0", 10, 0, 0},
        {"007", 10, 7, 7},
        {"100", 10, 100, 100},
        {"101", 10, 101, 100},
        {"18446744073709551615", 10, max64, 100},
        {"18446744073709551616", 10, std::nullopt, 100},  // beyond 64 bits: no number, or held
        {std::string(40, '9'), 10, std::nullopt, 100},
        {"ff", 16, 255, 100},
        {"0Fa", 16, 250, 100},
        {"64", 16, 100, 100},
        {"", 10, std::nullopt, std::nullopt},
        {"ff", 10, std::nullopt, std::nullopt},
        {"g", 16, std::nullopt, std::nullopt},
        {"+1", 10, std::nullopt, std::nullopt},
        {"-1", 10, std::nullopt, std::nullopt},
        {" 1", 10, std::nullopt, std::nullopt},
        {"1 ", 10, std::nullopt, std::nullopt},
        {std::string(30, '9') + "x", 10, std::nullopt, std::nullopt},  // checked to the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DigitsValue(c.text, c.base), c.value) << '"' << c.text << "\" base " << c.base;
        EXPECT_EQ(DigitsValueAtMost(c.text, 100, c.base), c.atMost100) << '"' << c.text << "\" base " << c.base;
    }
}

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // Starts at 1, so the zero byte is left out of the round trip.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Cp437(Cp437ToUtf8(all)), all);
    EXPECT_EQ(Cp437("┌─┐ █▐ ░"), "\xDA\xC4\xBF \xDB\xDE \xB0");
    EXPECT_EQ(Cp437("€"), "?");  // no glyph in the code page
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
    // A change is given as column and row, a run as row, first and last column. In the third row
    // of stretches, cells 3 and 4 join although one changed its letter and the other its colour,
    // and the unchanged cell 5 ends the run. The corners are entered out of order and must come
    // out by row, then by column.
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
    VideoBuffer before, after;
    // With each cell changed, a row still gives a run of its own: a run does not carry over from
    // column 80 to the next row.
    for (Cell& cell : after.cells) cell.ch = '#';
    std::vector<CellRun> everyRow;
    for (int row = 1; row <= ScreenRows; ++row) everyRow.push_back({row, 1, ScreenCols});
    EXPECT_EQ(ChangedRuns(before, after), everyRow);
}

}  // namespace
}  // namespace kemi::test
