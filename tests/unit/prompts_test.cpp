// The beep, the one-key prompt, the quit question and the fatal pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/ending_of.h"
#include "support/scripted_console.h"
#include "unit/page_display_fixture.h"

namespace kemi::test {
namespace {

using namespace pagedisp;
namespace k = screen::keys;

using PromptTest = ColourProgramTest;

// The checks of the beep and of the prompts that wait at the cursor. Events are scripted first,
// then the prompt runs, passing over what it does not accept. The question is checked in
// console.Shown(), as it stood during the wait, and the state left behind in screen. Tone holds
// the part of a recorded sound that the tests compare.
struct Tone {
    int hertz;
    std::int64_t lengthMs;
    friend bool operator==(const Tone&, const Tone&) = default;
};

std::vector<Tone> Played(const ScriptedConsole& console) {
    std::vector<Tone> out;
    // Keeps pitch and length alone, so a whole sequence can be compared with one written out in
    // the test.
    for (const ToneEntry& t : console.Tones()) out.push_back({t.hertz, t.lengthMs});
    return out;
}

TEST_F(PromptTest, BeepIs1500HzFor3MsThenSilence) {
    Beep(screen);
    // The tone of 0 Hz is the silence and must come last.
    EXPECT_EQ(Played(console), (std::vector<Tone>{{1500, 3}, {0, 0}}));
}

TEST_F(PromptTest, AskKeyUpperCasesAndWaitsForAnAllowedKey) {
    struct Case {
        std::uint8_t key;
        char answer;
    };
    for (const Case& c : std::vector<Case>{{'y', 'Y'}, {'Y', 'Y'}, {'n', 'N'}, {'N', 'N'}}) {
        Restart();
        SetTextColours(screen, pages, SchemeWhite, SchemeBlue);
        screen.GotoXY(10, 5);
        // Esc, another letter, a function key and a click are passed over
        // without a sound.
        console.Key(k::Esc).Key('q').Key(k::F1).Mouse(k::LeftButton).Key(c.key).Key('z');
        SCOPED_TRACE(int(c.key));
        // The key is turned into upper case before it is looked up, so the list of allowed keys
        // needs only capitals.
        EXPECT_EQ(AskKey(screen, pages, "YN"), c.answer);
        EXPECT_EQ(console.Remaining(), 1u);
        EXPECT_TRUE(console.Tones().empty());
        // While waiting: the cursor on a green-on-black field.
        EXPECT_EQ(console.ShownCursor(), (screen::CursorState{10, 5, screen::CursorShape::Normal}));
        EXPECT_EQ(BackAt(console.Shown(), 10, 5), SchemeBlack);
        // The answer echoed in the field, the cursor on the next row, hidden,
        // and the page display's colours back at the cursor.
        EXPECT_EQ(TextAt(screen.cells, 10, 5, 1), std::string(1, c.answer));
        EXPECT_EQ(ForeAt(screen.cells, 10, 5), SchemeGreen);
        EXPECT_EQ(screen.cursor.col, 1);
        EXPECT_EQ(screen.cursor.row, 6);
        EXPECT_EQ(screen.cursor.shape, screen::CursorShape::Hidden);
        // The green on black is for the field alone. Text written afterwards has the white on blue
        // set before the call.
        EXPECT_EQ(screen.textAttr, SchemeBlue * 16 + SchemeWhite);
    }
}

TEST_F(PromptTest, WriteCentredAtCursorCentresOnTheCursorsRow) {
    struct Case {
        std::string text;
        int col, cursorCol;
    };
    // The column is (82 - length) div 2. The question has 36 characters: it starts on 23 and
    // leaves the cursor on 23 + 36 = 59. A full line would leave it on 81, so it stays on column
    // 80, where ShowPage goes back to column 1.
    for (const Case& c : std::vector<Case>{{"Do you really want to quit?  (Y/N)  ", 23, 59},
                                           {"odd", 39, 42},
                                           {std::string(80, 'w'), 1, 80}}) {
        SetTextColours(screen, pages, SchemeYellow, SchemeRed);
        // Only the row matters: the text is centred from whatever column the cursor was on.
        screen.GotoXY(5, 7);
        WriteCentredAtCursor(screen, pages, c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextAt(screen.cells, c.col, 7, static_cast<int>(c.text.size())), c.text);
        EXPECT_EQ(ForeAt(screen.cells, c.col, 7), SchemeYellow);
        EXPECT_EQ(BackAt(screen.cells, c.col, 7), SchemeRed);
        EXPECT_EQ(screen.cursor.col, c.cursorCol);
        EXPECT_EQ(screen.cursor.row, 7);
    }
}

TEST_F(PromptTest, ConfirmQuitAsksInAWindowAndLeavesTheScreenAsItWas) {
    struct Case {
        std::uint8_t key;
        bool quit;
    };
    for (const Case& c : std::vector<Case>{{'n', false}, {'N', false}, {'y', true}, {'Y', true}}) {
        Restart();
        // Gives each row a letter of its own, 'b' to 'z', so a row put back in the wrong place or
        // not at all makes the comparison fail.
        for (int row = 1; row <= 25; ++row) screen.WriteAt(1, row, row % 16, 1, std::string(80, 'a' + row));
        screen.GotoXY(33, 3);
        // A copy of all cells, taken before the window is drawn over them.
        const screen::VideoBuffer before = screen.cells;
        const screen::CursorState cursorBefore = screen.cursor;
        console.Key(k::Esc).Key('x').Key(c.key);
        const bool quit = ConfirmQuit(screen, pages);
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(quit, c.quit);
        EXPECT_EQ(console.Remaining(), 0u);
        const auto& asked = console.Shown();
        EXPECT_EQ(TextAt(asked, 20, 10, 2), "┌─");
        EXPECT_EQ(TextAt(asked, 61, 14, 2), "─┘");
        // The window covers columns 20 to 62, which leaves 41 cells inside the frame. The question
        // starts on 23, two cells in.
        EXPECT_EQ(TextAt(asked, 21, 12, 41), "  Do you really want to quit?  (Y/N)     ");
        EXPECT_EQ(ForeAt(asked, 23, 12), SchemeLightGray);
        EXPECT_EQ(BackAt(asked, 23, 12), SchemeRed);
        EXPECT_EQ(console.ShownCursor().col, 59);
        EXPECT_EQ(console.ShownCursor().row, 12);
        EXPECT_TRUE(screen.cells == before) << ScreenDump(screen.cells);
        EXPECT_EQ(screen.cursor, cursorBefore);
        // Cells and cursor are put back, but the text colours are not: the window's light grey on
        // red stays current, so code that writes next has to set its own.
        EXPECT_EQ(screen.textAttr, SchemeRed * 16 + SchemeLightGray);
    }
}

TEST_F(PromptTest, FatalPauseWaitsForTheSpacebarThenEndsWith255) {
    SetTextColours(screen, pages, SchemeWhite, SchemeBlue);
    screen.GotoXY(1, 4);
    // Enter and Esc end the pause of a page but not this one: only the spacebar does.
    console.Key(k::Enter).Key(k::Esc).Key('x').Mouse(k::LeftButton).Key(' ').Key('z');
    const screen::Ending end = EndingOf([&] { FatalPause(screen, pages, "Something broke"); }, "FatalPause returned");
    EXPECT_EQ(end.status, 255);
    EXPECT_EQ(end.errorMessage, "Something broke");
    EXPECT_TRUE(end.farewell.empty());
    EXPECT_EQ(console.Remaining(), 1u);
    const auto& asked = console.Shown();
    EXPECT_EQ(TextAt(asked, 1, 4, 15), "Something broke");
    EXPECT_EQ(ForeAt(asked, 1, 4), SchemeWhite);
    EXPECT_EQ(RowText(asked, 5), std::string(80, ' '));
    EXPECT_EQ(TextAt(asked, 1, 6, 35), "Press the spacebar to continue...  ");
    // The prompt is 33 characters and a blank, so the cursor waits on column 35.
    EXPECT_EQ(console.ShownCursor(), (screen::CursorState{35, 6, screen::CursorShape::Normal}));
    // The start-up text mode is back: a cleared light grey on black screen.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(screen.cells, row), std::string(80, ' '));
    // The white on blue set at the start is gone as well, along with the text.
    EXPECT_EQ(screen.textAttr, 0x07);
}

}  // namespace
}  // namespace kemi::test
