// The page buffer and the framed page display: lines are collected with
// their colours, then shown on a cleared screen with the headings at the top
// and the body centred; a pause line waits for the spacebar and the answer
// row hands over to the line editor.
#include <algorithm>
#include <string>

#include "pagedisp/pagedisp.h"
#include "pagedisp/read_character.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

namespace {

constexpr int MaxLineLength = 80;
constexpr char PausePrompt[] = "Press the spacebar to continue...";

// Takes the next line of the buffer and returns its number. A page holds 25
// lines; a 26th is a fault of the caller and ends the program.
int NextLineNumber() {
    if (PageBuffer.LineCount >= MaxPageLines) {
        screen::WriteLn();
        screen::WriteLn("PROGRAM ERROR");
        FatalPause("Page Display routines can not handle more than 25 lines");
    }
    return ++PageBuffer.LineCount;
}

int Length(const std::string& text) { return static_cast<int>(text.size()); }

// Lines 1..HeadingCount are headings; a heading count beyond the page's
// lines makes every line a heading.
int Headings() { return std::min(PageBuffer.HeadingCount, PageBuffer.LineCount); }

void DrawFrame() {
    if (!PageBuffer.FrameOn) return;
    // On black the frame runs along the screen's edge; on a coloured page it
    // stands one column in.
    const bool black = PageBuffer.PageBack == SchemeBlack;
    screen::DrawBox(black ? 1 : 2, 1, black ? 80 : 79, screen::ScreenRows, PageBuffer.FrameFore,
                    PageBuffer.FrameBack, 1);
}

void DrawHeadings() {
    PageBuffer.LeftColumn = CentredColumn(PageBuffer.HeadingWidth);
    for (int i = 1; i <= Headings(); ++i) {
        const PageLine& line = PageBuffer.line[i];
        screen::WriteAt(PageBuffer.LeftColumn, i, line.fore, line.back, line.text);
    }
}

void DrawBodyLine(const PageLine& line, int row) {
    screen::WriteAt(PageBuffer.LeftColumn, row, line.fore, line.back, line.text);
    const int after = PageBuffer.LeftColumn + Length(line.text);
    screen::GotoXY(after <= 80 ? after : 1, row);
}

void DrawBody() {
    const int first = Headings() + 1;
    if (first > PageBuffer.LineCount) return;
    PageBuffer.LeftColumn = CentredColumn(PageBuffer.BodyWidth);
    const int firstRow = Headings() + (MaxPageLines - PageBuffer.LineCount) / 2 + 1;
    for (int i = first; i <= PageBuffer.LineCount; ++i) {
        const int row = firstRow + (i - first);
        screen::GotoXY(1, row);
        const PageLine& line = PageBuffer.line[i];
        switch (line.LineMark) {
            case PauseLine: WaitForSpacebar(); break;
            case AnswerRow: EditAnswer(); break;
            default: DrawBodyLine(line, row); break;
        }
    }
}

}  // namespace

void SetTextColours(int fore, int back) {
    CurrentFore = fore;
    CurrentBack = back;
    screen::SetTextAttr(fore, back);
}

void StartPage(std::string_view text, int fore, int back) {
    CurrentBack = back;
    CurrentFore = fore;
    PageBuffer.HeadingCount = PageBuffer.NextHeadingCount;
    PageBuffer.HeadingWidth = 0;
    PageBuffer.PageBack = SchemeBlack;
    PageBuffer.LineCount = 0;
    PageBuffer.AnswerWidth = 80;
    PageBuffer.FrameOn = false;
    PageBuffer.BodyWidth = 0;
    PageBuffer.NextHeadingCount = 0;
    for (PageLine& line : PageBuffer.line) line.LineMark = OrdinaryLine;
    AddColouredLine(text, fore, back);
}

void AddLine(std::string_view text) {
    const int n = NextLineNumber();
    PageLine& line = PageBuffer.line[n];
    line.text = std::string(text.substr(0, MaxLineLength));
    line.fore = CurrentFore;
    line.back = CurrentBack;
    int& widest = n <= PageBuffer.HeadingCount ? PageBuffer.HeadingWidth : PageBuffer.BodyWidth;
    widest = std::max(widest, Length(line.text));
}

void AddColouredLine(std::string_view text, int fore, int back) {
    CurrentFore = fore;
    CurrentBack = back;
    AddLine(text);
}

void AddBlankLine() { AddLine({}); }

void AddTwoBlankLines() {
    AddBlankLine();
    AddBlankLine();
}

void SetHeadingLines(int n) { PageBuffer.NextHeadingCount = std::clamp(n, 0, MaxPageLines); }

void SetPageBackground(int colour) { PageBuffer.PageBack = colour; }

void SetPageFrame(int fore, int back) {
    PageBuffer.FrameOn = true;
    PageBuffer.FrameFore = fore;
    PageBuffer.FrameBack = back;
}

// The field must fit on the screen: at most 80 columns.
void SetAnswerWidth(int n) { PageBuffer.AnswerWidth = std::clamp(n, 0, MaxLineLength); }

void SetAnswerUpperCase() { UpperCaseAnswer = true; }

void SetAnswerCharacters(std::string_view characters) { AnswerCharSet = characters.substr(0, 255); }

void ShowPage() {
    screen::CursorOff();
    SetTextColours(SchemeLightGray, PageBuffer.PageBack);
    screen::ClrScr();
    DrawFrame();
    if (PageBuffer.LineCount > 0) {
        DrawHeadings();
        DrawBody();
    }
    PendingNewPage = true;
    SetTextColours(SchemeLightGray, PageBuffer.PageBack);
}

void ShowPageAndWait() {
    AddTwoBlankLines();
    PageBuffer.line[PageBuffer.LineCount].LineMark = PauseLine;
    ShowPage();
}

void ShowInputPage() {
    PageBuffer.BodyWidth = std::max(PageBuffer.BodyWidth, PageBuffer.AnswerWidth);
    AddBlankLine();
    PageLine& answer = PageBuffer.line[NextLineNumber()];
    answer.text.clear();
    answer.LineMark = AnswerRow;
    ShowPage();
}

std::string AskLine() {
    AnswerText.clear();
    ShowInputPage();
    return AnswerText;
}

void AddPageFileLine(std::string_view text, int fore, int back, bool coloursOnly) {
    if (PendingNewPage) {
        StartPage(text, fore, back);
        PendingNewPage = false;
    } else if (text.empty() && coloursOnly) {
        SetTextColours(fore, back);
    } else {
        AddColouredLine(text, fore, back);
    }
}

void WaitForSpacebar() {
    // The prompt goes on the row below the pause line; a pause line on the
    // last row has no row below, so the prompt takes the pause line's own
    // row, which holds no text of the page.
    const int row = std::min(screen::WhereY() + 1, screen::ScreenRows);
    screen::WriteAt(PageBuffer.LeftColumn, row, SchemeLightCyan, PageBuffer.PageBack, PausePrompt);
    for (;;) {
        const std::uint8_t c = ReadCharacter();
        if (c == screen::keys::Esc) EscapePressed = true;
        if (c == screen::keys::Space || c == screen::keys::Enter || c == screen::keys::Esc) break;
    }
    screen::GotoXY(80, screen::ScreenRows);
}

}  // namespace kemi::pagedisp
