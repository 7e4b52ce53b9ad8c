// The page buffer and the framed page display: lines are collected with
// their colours, then shown on a cleared screen with the headings at the top
// and the body centred; a pause line waits for the spacebar and the answer
// row hands over to the line editor.
#include <algorithm>
#include <string>

#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

namespace {

constexpr int MaxLineLength = 80;
constexpr char PausePrompt[] = "Press the spacebar to continue...";

// Takes the next line of the buffer and returns its number. A page holds 25
// lines. A 26th line can only be a fault of the program: it is not taken, and the
// page's showing ends the program instead (the fatal stop needs the screen,
// which building a page does not).
int NextLineNumber(PageDisplay& pages) {
    if (pages.PageBuffer.LineCount >= MaxPageLines) {
        pages.PageBuffer.Overflowed = true;
        return 0;
    }
    return ++pages.PageBuffer.LineCount;
}

[[noreturn]] void PageOverflowStop(Screen& screen, const PageDisplay& pages) {
    screen.WriteLn();
    screen.WriteLn("PROGRAM ERROR");
    FatalPause(screen, pages, "Page Display routines can not handle more than 25 lines");
}

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Lines 1..HeadingCount are headings; a heading count beyond the page's
// lines makes every line a heading.
int Headings(const PageBufferState& page) { return std::min(page.HeadingCount, page.LineCount); }

void DrawFrame(Screen& screen, const PageDisplay& pages) {
    const PageBufferState& PageBuffer = pages.PageBuffer;
    if (!PageBuffer.FrameOn) return;
    // On black the frame runs along the screen's edge; on a coloured page it
    // stands one column in.
    const bool black = PageBuffer.PageBack == pages.scheme.SchemeBlack;
    screen.DrawBox(black ? 1 : 2, 1, black ? screen::ScreenCols : screen::ScreenCols - 1, screen::ScreenRows,
                   PageBuffer.FrameFore, PageBuffer.FrameBack);
}

void DrawHeadings(Screen& screen, PageBufferState& PageBuffer) {
    PageBuffer.LeftColumn = CentredColumn(PageBuffer.HeadingWidth);
    for (int i = 1; i <= Headings(PageBuffer); ++i) {
        const PageLine& line = PageBuffer.line[i];
        screen.WriteAt(PageBuffer.LeftColumn, i, line.fore, line.back, line.text);
    }
}

void DrawBodyLine(Screen& screen, const PageBufferState& PageBuffer, const PageLine& line, int row) {
    screen.WriteAt(PageBuffer.LeftColumn, row, line.fore, line.back, line.text);
    const int after = PageBuffer.LeftColumn + Length(line.text);
    screen.GotoXY(after <= screen::ScreenCols ? after : 1, row);
}

// The body lines in order, with the pause and the answer row acted on;
// true when the pause was left with Esc.
bool DrawBody(Screen& screen, PageDisplay& pages, const Question* question, Answer* answer) {
    PageBufferState& PageBuffer = pages.PageBuffer;
    const int first = Headings(PageBuffer) + 1;
    if (first > PageBuffer.LineCount) return false;
    PageBuffer.LeftColumn = CentredColumn(PageBuffer.BodyWidth);
    const int firstRow = Headings(PageBuffer) + (MaxPageLines - PageBuffer.LineCount) / 2 + 1;
    bool escaped = false;
    for (int i = first; i <= PageBuffer.LineCount; ++i) {
        const int row = firstRow + (i - first);
        screen.GotoXY(1, row);
        const PageLine& line = PageBuffer.line[i];
        switch (line.LineMark) {
            case PauseLine: escaped = WaitForSpacebar(screen, pages, row) || escaped; break;
            case AnswerRow:
                if (question != nullptr && answer != nullptr) *answer = EditAnswer(screen, pages, *question, row);
                break;
            default: DrawBodyLine(screen, PageBuffer, line, row); break;
        }
    }
    return escaped;
}

bool ShowPageWith(Screen& screen, PageDisplay& pages, const Question* question, Answer* answer) {
    if (pages.PageBuffer.Overflowed) PageOverflowStop(screen, pages);
    const ColourScheme& s = pages.scheme;
    screen.CursorOff();
    SetTextColours(screen, pages, s.SchemeLightGray, pages.PageBuffer.PageBack);
    screen.ClrScr();
    DrawFrame(screen, pages);
    bool escaped = false;
    if (pages.PageBuffer.LineCount > 0) {
        DrawHeadings(screen, pages.PageBuffer);
        escaped = DrawBody(screen, pages, question, answer);
    }
    pages.PendingNewPage = true;
    SetTextColours(screen, pages, s.SchemeLightGray, pages.PageBuffer.PageBack);
    return escaped;
}

}  // namespace

void SetTextColours(Screen& screen, PageDisplay& pages, int fore, int back) {
    pages.PageBuffer.LineFore = fore;
    pages.PageBuffer.LineBack = back;
    screen.SetTextAttr(fore, back);
}

void StartPage(PageDisplay& pages, std::string_view text, int fore, int back) {
    PageBufferState& PageBuffer = pages.PageBuffer;
    PageBuffer.LineBack = back;
    PageBuffer.LineFore = fore;
    PageBuffer.HeadingCount = PageBuffer.NextHeadingCount;
    PageBuffer.HeadingWidth = 0;
    PageBuffer.PageBack = pages.scheme.SchemeBlack;
    PageBuffer.LineCount = 0;
    PageBuffer.AnswerWidth = 80;
    PageBuffer.FrameOn = false;
    PageBuffer.BodyWidth = 0;
    PageBuffer.NextHeadingCount = 0;
    PageBuffer.Overflowed = false;
    for (PageLine& line : PageBuffer.line) line.LineMark = OrdinaryLine;
    AddColouredLine(pages, text, fore, back);
}

void AddLine(PageDisplay& pages, std::string_view text) {
    const int n = NextLineNumber(pages);
    if (n == 0) return;
    PageBufferState& PageBuffer = pages.PageBuffer;
    PageLine& line = PageBuffer.line[n];
    line.text = std::string(text.substr(0, MaxLineLength));
    line.fore = PageBuffer.LineFore;
    line.back = PageBuffer.LineBack;
    int& widest = n <= PageBuffer.HeadingCount ? PageBuffer.HeadingWidth : PageBuffer.BodyWidth;
    widest = std::max(widest, Length(line.text));
}

void AddColouredLine(PageDisplay& pages, std::string_view text, int fore, int back) {
    pages.PageBuffer.LineFore = fore;
    pages.PageBuffer.LineBack = back;
    AddLine(pages, text);
}

void AddBlankLine(PageDisplay& pages) { AddLine(pages, {}); }

void AddTwoBlankLines(PageDisplay& pages) {
    AddBlankLine(pages);
    AddBlankLine(pages);
}

void SetHeadingLines(PageDisplay& pages, int n) {
    pages.PageBuffer.NextHeadingCount = std::clamp(n, 0, MaxPageLines);
}

void SetPageBackground(PageDisplay& pages, int colour) { pages.PageBuffer.PageBack = colour; }

void SetPageFrame(PageDisplay& pages, int fore, int back) {
    pages.PageBuffer.FrameOn = true;
    pages.PageBuffer.FrameFore = fore;
    pages.PageBuffer.FrameBack = back;
}

bool ShowPage(Screen& screen, PageDisplay& pages) { return ShowPageWith(screen, pages, nullptr, nullptr); }

bool ShowPageAndWait(Screen& screen, PageDisplay& pages) {
    AddTwoBlankLines(pages);
    pages.PageBuffer.line[pages.PageBuffer.LineCount].LineMark = PauseLine;
    return ShowPage(screen, pages);
}

Answer AskLine(Screen& screen, PageDisplay& pages, const Question& question) {
    PageBufferState& PageBuffer = pages.PageBuffer;
    // The field must fit on the screen: at most 80 columns.
    PageBuffer.AnswerWidth = std::clamp(question.width, 0, MaxLineLength);
    PageBuffer.BodyWidth = std::max(PageBuffer.BodyWidth, PageBuffer.AnswerWidth);
    AddBlankLine(pages);
    if (const int n = NextLineNumber(pages); n != 0) {
        PageLine& row = PageBuffer.line[n];
        row.text.clear();
        row.LineMark = AnswerRow;
    }
    Answer answer;
    ShowPageWith(screen, pages, &question, &answer);
    return answer;
}

void AddPageFileLine(PageDisplay& pages, std::string_view text, int fore, int back, bool coloursOnly) {
    if (pages.PendingNewPage) {
        StartPage(pages, text, fore, back);
        pages.PendingNewPage = false;
    } else if (text.empty() && coloursOnly) {
        // Only the colours of the lines to come: text at the cursor keeps its own.
        pages.PageBuffer.LineFore = fore;
        pages.PageBuffer.LineBack = back;
    } else {
        AddColouredLine(pages, text, fore, back);
    }
}

bool WaitForSpacebar(Screen& screen, const PageDisplay& pages, int row) {
    // The prompt goes on the row below the pause line; a pause line on the
    // last row has no row below, so the prompt takes the pause line's own
    // row, which holds no text of the page.
    const int promptRow = std::min(row + 1, screen::ScreenRows);
    screen.WriteAt(pages.PageBuffer.LeftColumn, promptRow, pages.scheme.SchemeLightCyan, pages.PageBuffer.PageBack,
                   PausePrompt);
    bool escaped = false;
    for (;;) {
        const std::uint8_t c = screen.ReadCharacter();
        if (c == screen::keys::Esc) escaped = true;
        if (c == screen::keys::Space || c == screen::keys::Enter || c == screen::keys::Esc) break;
    }
    screen.GotoXY(screen::ScreenCols, screen::ScreenRows);
    return escaped;
}

}  // namespace kemi::pagedisp
