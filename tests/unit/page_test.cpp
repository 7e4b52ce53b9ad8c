// The page buffer and the framed page display.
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

// The checks of page layout, drawing, waiting and overflow, all run without a real console. A test
// fills the page buffer in pages, has it drawn by ShowPage, ShowPageAndWait or AskLine, and reads
// cells back. What a call leaves behind is read through Drawn(), what stood on screen during a
// wait through console.Shown(). Keys must be scripted before the call that waits for them. The
// tables call Restart for each case, so no page, colour or unread key carries over.
class PageTest : public ColourProgramTest {
protected:
    // A page of n lines "line 1", "line 2", ...
    void BuildPage(int n) {
        StartPage(pages, "line 1", SchemeWhite, SchemeBlack);
        for (int i = 2; i <= n; ++i) AddLine(pages, "line " + std::to_string(i));
    }
    const screen::VideoBuffer& Drawn() const { return screen.cells; }
};

// The left column is (82 - width) div 2. Width 40 gives 21, and the cursor lands on 21 + 40 = 61.
// Width 79 still leaves column 80 for the cursor, while width 80 would put it on 81, so it goes
// back to column 1.
TEST_F(PageTest, TheWidestLineSetsTheLeftColumnAndTheCursorFollowsTheText) {
    struct Case {
        int width, leftColumn, cursorCol;
    };
    // The cursor stands after the text, or at column 1 when that would be
    // past column 80.
    for (const Case& c : std::vector<Case>{{80, 1, 1}, {79, 1, 80}, {40, 21, 61}, {0, 41, 41}}) {
        Restart();
        StartPage(pages, std::string(static_cast<std::size_t>(c.width), 'w'), SchemeYellow, SchemeBlue);
        ShowPage(screen, pages);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(pages.PageBuffer.LeftColumn, c.leftColumn);
        EXPECT_EQ(screen.cursor.col, c.cursorCol);
        EXPECT_EQ(screen.cursor.row, 13);  // one line alone stands on row 13
        // A line of width 0 puts no character on the screen, so there is only the cursor position
        // to check.
        if (c.width > 0) {
            EXPECT_EQ(TextAt(Drawn(), c.leftColumn, 13, c.width), std::string(c.width, 'w'));
            EXPECT_EQ(ForeAt(Drawn(), c.leftColumn, 13), SchemeYellow);
            EXPECT_EQ(BackAt(Drawn(), c.leftColumn, 13), SchemeBlue);
        }
    }
}

TEST_F(PageTest, TheBodyIsCentredBelowTheHeadings) {
    struct Case {
        int lines, headings, firstBodyRow;
    };
    // Half of the rows left over below the headings, rounded down, go above the body. With 15
    // lines of which 11 are headings, 4 body lines share rows 12 to 25: 14 - 4 = 10 spare rows, 5
    // of them above, so the body starts on row 17.
    for (const Case& c : std::vector<Case>{{25, 0, 1}, {5, 0, 11}, {1, 0, 13}, {15, 11, 17}}) {
        Restart();
        // The heading count is set before StartPage and applies to the page begun next.
        SetHeadingLines(pages, c.headings);
        BuildPage(c.lines);
        ShowPage(screen, pages);
        SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.headings << " headings");
        for (int i = 1; i <= c.lines; ++i) {
            const int row = i <= c.headings ? i : c.firstBodyRow + i - c.headings - 1;
            EXPECT_NE(RowText(Drawn(), row).find("line " + std::to_string(i) + " "), std::string::npos)
                << "line " << i << "\n" << ScreenDump(Drawn());
        }
    }
}

TEST_F(PageTest, HeadingsAreCentredByTheirOwnWidthAndHoldForOnePage) {
    SetHeadingLines(pages, 1);
    StartPage(pages, "Heading", SchemeWhite, SchemeBlack);
    AddLine(pages, std::string(60, 'b'));
    ShowPage(screen, pages);
    EXPECT_EQ(TextAt(Drawn(), 37, 1, 7), "Heading");  // (82 - 7) div 2
    // Centred as a block with the 60-wide body, the heading would have started on column 11 too.
    // Below one heading 24 rows remain, and a single body line has 23 div 2 = 11 of them above it,
    // which gives row 13.
    EXPECT_EQ(TextAt(Drawn(), 11, 13, 60), std::string(60, 'b'));

    StartPage(pages, "Heading", SchemeWhite, SchemeBlack);  // no heading lines any more
    ShowPage(screen, pages);
    // The same text is an ordinary body line now, so it stands on the middle row and not on row 1.
    EXPECT_EQ(TextAt(Drawn(), 37, 13, 7), "Heading");
}

TEST_F(PageTest, ShowingClearsTheScreenToThePageBackgroundAndHidesTheCursor) {
    screen.WriteAt(1, 25, 15, 1, "left over");
    BuildPage(1);
    // The background is set after the page has been built: it belongs to the page as a whole, and
    // the line colours given to StartPage stay as they are.
    SetPageBackground(pages, SchemeCyan);
    ShowPage(screen, pages);
    EXPECT_EQ(RowText(Drawn(), 25), std::string(80, ' '));
    EXPECT_EQ(BackAt(Drawn(), 80, 25), SchemeCyan);
    EXPECT_EQ(screen.cursor.shape, screen::CursorShape::Hidden);
    EXPECT_EQ(screen.textAttr, SchemeCyan * 16 + SchemeLightGray);
    // Showing a page also resets the colours for later lines, from the white on black of BuildPage
    // to light grey on the page's background.
    EXPECT_EQ(pages.PageBuffer.LineFore, SchemeLightGray);
    EXPECT_EQ(pages.PageBuffer.LineBack, SchemeCyan);
    // This flag makes the next page file line start a new page instead of adding to the one just
    // shown.
    EXPECT_TRUE(pages.PendingNewPage);
}

TEST_F(PageTest, TheFrameRunsAlongTheEdgeOnBlackAndOneColumnInOtherwise) {
    struct Case {
        int back, left, right;
    };
    // Only background 0 puts the frame on columns 1 and 80. On background 4 it moves in to columns
    // 2 and 79.
    for (const Case& c : std::vector<Case>{{0, 1, 80}, {4, 2, 79}}) {
        Restart();
        BuildPage(3);
        SetPageBackground(pages, c.back);
        SetPageFrame(pages, SchemeLightGreen, c.back);
        ShowPage(screen, pages);
        SCOPED_TRACE(c.back);
        EXPECT_EQ(TextAt(Drawn(), c.left, 1, 2), "┌─");
        EXPECT_EQ(TextAt(Drawn(), c.right - 1, 1, 2), "─┐");
        EXPECT_EQ(TextAt(Drawn(), c.left, 25, 1), "└");
        EXPECT_EQ(TextAt(Drawn(), c.right, 25, 1), "┘");
        EXPECT_EQ(TextAt(Drawn(), c.left, 12, 1), "│");
        EXPECT_EQ(ForeAt(Drawn(), c.left, 12), SchemeLightGreen);
        // With the frame moved in, columns 1 and 80 lie outside it and must stay blank.
        if (c.left > 1) {
            EXPECT_EQ(TextAt(Drawn(), 1, 1, 1), " ");
            EXPECT_EQ(TextAt(Drawn(), 80, 25, 1), " ");
        }
    }
}

TEST_F(PageTest, AnEmptyPageClearsTheScreenDrawsTheFrameAndReturns) {
    screen.WriteAt(30, 12, 7, 0, "left over");
    SetPageFrame(pages, SchemeWhite, SchemeBlack);
    ShowPage(screen, pages);  // no StartPage since start-up
    EXPECT_EQ(TextAt(Drawn(), 1, 1, 1), "┌");
    // The 78 blanks between the two frame sides prove that the text written on this row before the
    // call is gone.
    EXPECT_EQ(RowText(Drawn(), 12), "│" + std::string(78, ' ') + "│");
    EXPECT_EQ(pages.PageBuffer.LineCount, 0);
    EXPECT_TRUE(pages.PendingNewPage);
}

TEST_F(PageTest, LinesAreCutTo80AndTakeTheCurrentColours) {
    StartPage(pages, "first", SchemeYellow, SchemeRed);
    AddLine(pages, std::string(90, 'x'));
    AddColouredLine(pages, "green", SchemeGreen, SchemeBlack);
    AddLine(pages, "still green");
    // Lines are numbered from 1, so line[2] is the one of 90 characters, cut to 80 when it was
    // added and not when it is drawn.
    EXPECT_EQ(pages.PageBuffer.line[2].text.size(), 80u);
    EXPECT_EQ(pages.PageBuffer.BodyWidth, 80);
    EXPECT_EQ(pages.PageBuffer.line[2].fore, SchemeYellow);
    EXPECT_EQ(pages.PageBuffer.line[2].back, SchemeRed);
    // line[4] came from a plain AddLine, yet it is green: AddColouredLine changes the current
    // colours for the lines after it as well.
    EXPECT_EQ(pages.PageBuffer.line[4].fore, SchemeGreen);
    // Adding a line does not change the colours of text at the cursor.
    EXPECT_EQ(screen.textAttr, 0x07);
    // SetTextColours, unlike the calls that add lines, takes effect on the screen at once. The
    // attribute holds the background times 16 plus the foreground.
    SetTextColours(screen, pages, SchemeWhite, SchemeBlue);
    EXPECT_EQ(screen.textAttr, SchemeBlue * 16 + SchemeWhite);
}

TEST_F(PageTest, ThePauseTakesSpaceEnterOrEscAndNothingElse) {
    struct Case {
        std::uint8_t key;
        bool escape;
    };
    for (const Case& c : std::vector<Case>{{' ', false}, {k::Enter, false}, {k::Esc, true}}) {
        Restart();
        // A click, a letter and a function key are passed over; the key after
        // the answer stays unread.
        console.Mouse(k::LeftButton).Key('x').Key(k::F1).Mouse(k::RightButton).Key(c.key).Key('z');
        BuildPage(3);
        // The result tells how the pause ended: true for Esc, false for the spacebar or Enter.
        const bool escaped = ShowPageAndWait(screen, pages);
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(escaped, c.escape);
        // Six events were scripted. Four are passed over, the fifth answers, and the 'z' must be
        // left for whoever reads next.
        EXPECT_EQ(console.Remaining(), 1u);
        EXPECT_EQ(screen.cursor.col, 80);
        EXPECT_EQ(screen.cursor.row, 25);
    }
}

TEST_F(PageTest, ThePausePromptStandsBelowThePauseLine) {
    console.Key(' ');
    BuildPage(3);
    SetPageBackground(pages, SchemeBlue);
    ShowPageAndWait(screen, pages);
    // Five lines from row 11: the text on rows 11..13, the pause line on 15.
    const auto& shown = console.Shown();
    EXPECT_EQ(TextAt(shown, 38, 13, 6), "line 3");
    EXPECT_EQ(RowText(shown, 14), std::string(80, ' '));
    EXPECT_EQ(RowText(shown, 15), std::string(80, ' '));
    EXPECT_EQ(TextAt(shown, 38, 16, 33), "Press the spacebar to continue...");
    EXPECT_EQ(ForeAt(shown, 38, 16), SchemeLightCyan);
    EXPECT_EQ(BackAt(shown, 38, 16), SchemeBlue);
}

TEST_F(PageTest, OnAFullPageThePausePromptTakesTheLastRow) {
    console.Key(' ');
    // With the blank line and the pause line added, 23 lines make exactly 25. The pause line is
    // then on row 25 with no row below it, so the prompt stands on that line itself.
    BuildPage(23);
    SetPageFrame(pages, SchemeWhite, SchemeBlack);
    ShowPageAndWait(screen, pages);
    const auto& shown = console.Shown();
    EXPECT_EQ(TextAt(shown, 37, 23, 7), "line 23");
    EXPECT_EQ(TextAt(shown, 37, 25, 33), "Press the spacebar to continue...");
    // The prompt begins at column 37 and leaves the lower left corner of the frame intact.
    EXPECT_EQ(TextAt(shown, 1, 25, 2), "└─");
}

TEST_F(PageTest, TheAnswerRowShowsOnlyTheField) {
    BuildPage(25);
    // Writes straight into the buffer, so that all 25 lines hold old text. The next page is
    // shorter and reuses the first of these lines, and none of the old text may show through.
    for (int i = 1; i <= 25; ++i) pages.PageBuffer.line[i].text = std::string(80, 'X');
    StartPage(pages, "Prompt", SchemeWhite, SchemeBlack);
    console.Key(k::Enter);
    AskLine(screen, pages, Question{10});
    // Three lines from row 12: the prompt, a blank line, the answer row.
    const auto& shown = console.Shown();
    // The field, its cursor in its first cell.
    EXPECT_EQ(TextAt(shown, 36, 14, 10), "◘" + std::string(9, ' '));
    // The field is wider than "Prompt" and sets the left column: (82 - 10) div 2 = 36, so it
    // covers columns 36 to 45. Its first cell is black because the cursor is on it, and column 46
    // is page background again.
    EXPECT_EQ(BackAt(shown, 36, 14), SchemeBlack);
    EXPECT_EQ(BackAt(shown, 37, 14), SchemeLightGray);
    EXPECT_EQ(BackAt(shown, 45, 14), SchemeLightGray);
    EXPECT_EQ(BackAt(shown, 46, 14), SchemeBlack);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(shown, row).find('X'), std::string::npos) << row;
}

TEST_F(PageTest, AskLineStartsFromAnEmptyAnswerEveryTime) {
    console.Keys("old").Key(k::Enter).Keys("new").Key(k::Enter);
    StartPage(pages, "Prompt", SchemeWhite, SchemeBlack);
    EXPECT_EQ(AskLine(screen, pages, Question{}).text, "old");
    // AskLine adds a blank line and the answer row to the page, so a second question gets a page
    // of its own.
    StartPage(pages, "Prompt", SchemeWhite, SchemeBlack);
    const Answer answer = AskLine(screen, pages, Question{});
    EXPECT_EQ(answer.text, "new");
    EXPECT_FALSE(answer.escaped);
}

TEST_F(PageTest, PageFileLinesStartAPageOrSetColoursOrAddALine) {
    ASSERT_TRUE(pages.PendingNewPage);
    AddPageFileLine(pages, "", SchemeLightGreen, SchemeBlack, true);  // a pending page starts even so
    EXPECT_FALSE(pages.PendingNewPage);
    EXPECT_EQ(pages.PageBuffer.LineCount, 1);

    // The last argument decides what an empty text means once a page is under way: true changes
    // only the colours, false adds an empty line.
    AddPageFileLine(pages, "", SchemeYellow, SchemeBlue, true);  // only the colours change
    EXPECT_EQ(pages.PageBuffer.LineCount, 1);
    EXPECT_EQ(pages.PageBuffer.LineFore, SchemeYellow);
    EXPECT_EQ(pages.PageBuffer.LineBack, SchemeBlue);

    AddPageFileLine(pages, "", SchemeCyan, SchemeBlack, false);  // an empty line of text
    AddPageFileLine(pages, "text", SchemeWhite, SchemeRed, true);
    EXPECT_EQ(pages.PageBuffer.LineCount, 3);
    EXPECT_EQ(pages.PageBuffer.line[3].text, "text");
    EXPECT_EQ(pages.PageBuffer.line[3].back, SchemeRed);

    ShowPage(screen, pages);
    AddPageFileLine(pages, "next page", SchemeWhite, SchemeBlack, false);
    EXPECT_EQ(pages.PageBuffer.LineCount, 1);
    EXPECT_EQ(pages.PageBuffer.line[1].text, "next page");
}

TEST_F(PageTest, A26thLineIsAProgramError) {
    struct Case {
        const char* what;
        int lines;
        void (*add)(screen::Screen&, PageDisplay&);
    };
    // The line is not taken; the page's showing stops the program.
    const std::vector<Case> cases = {
        {"AddLine", 25, [](screen::Screen& s, PageDisplay& p) {
             // AddLine itself returns normally on a full page. The stop comes only when the page
             // is shown.
             AddLine(p, "one too many");
             ShowPage(s, p);
         }},
        {"the answer row", 24, [](screen::Screen& s, PageDisplay& p) { AskLine(s, p, Question{}); }},
        {"the pause line", 24, [](screen::Screen& s, PageDisplay& p) { ShowPageAndWait(s, p); }},
    };
    for (const Case& c : cases) {
        Restart();
        // The fatal pause passes over Enter and 'x', ends on the spacebar and leaves the 'z'
        // unread.
        console.Key(k::Enter).Key('x').Key(' ').Key('z');
        BuildPage(c.lines);
        SCOPED_TRACE(c.what);
        const screen::Ending end = EndingOf([&] { c.add(screen, pages); }, "the program went on");
        EXPECT_EQ(end.status, 255);
        EXPECT_EQ(end.errorMessage, "Page Display routines can not handle more than 25 lines");
        // Written at the cursor (row 1 after the fresh start), shown while the
        // spacebar was awaited.
        const auto& shown = console.Shown();
        EXPECT_EQ(TextAt(shown, 1, 2, 13), "PROGRAM ERROR");
        EXPECT_EQ(TextAt(shown, 1, 3, 55), "Page Display routines can not handle more than 25 lines");
        EXPECT_EQ(TextAt(shown, 1, 5, 34), "Press the spacebar to continue... ");
        EXPECT_EQ(console.Remaining(), 1u);
        // With 24 lines, the blank line still fits as the 25th and the line after it is refused,
        // so the count ends at 25 in all three cases.
        EXPECT_EQ(pages.PageBuffer.LineCount, 25);
    }
}

}  // namespace
}  // namespace kemi::test
