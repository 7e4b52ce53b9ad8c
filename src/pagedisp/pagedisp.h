// The page display: one page of up to 25 coloured lines shown on a cleared,
// optionally framed screen; prompts and key waits; the one-line answer
// editor. The page file reader and the help viewer are in pagefile.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pagedisp/colour_scheme.h"
#include "screen/console.h"

namespace kemi::screen {
class Screen;
}

namespace kemi::pagedisp {

using screen::Screen;

constexpr int MaxPageLines = 25;

// LineMark values.
constexpr char OrdinaryLine = 0;
constexpr char PauseLine = ' ';
constexpr char AnswerRow = '?';

struct PageLine {
    std::string text;  // at most 80 characters
    int fore = 7;
    int back = 0;
    char LineMark = OrdinaryLine;
};

struct PageBufferState {
    int LineCount = 0;
    std::array<PageLine, MaxPageLines + 1> line{};  // 1..25; [0] unused
    int HeadingCount = 0;
    int HeadingWidth = 0;
    int BodyWidth = 0;
    int LeftColumn = 1;
    int PageBack = 0;
    bool FrameOn = false;
    int FrameFore = 7;
    int FrameBack = 0;
    int NextHeadingCount = 0;
    int AnswerWidth = 80;
    // The colours AddLine gives the next line (AddColouredLine sets them
    // without touching the colours of text at the cursor).
    int LineFore = 7;
    int LineBack = 0;
    // A line was added to a full page: showing it stops the program.
    bool Overflowed = false;
};

// The page display of a run: the colour scheme its pages are drawn in, the
// page being built, and whether the next page file line begins a new page
// (a page has been shown since). Owned by the program; one page at a time.
struct PageDisplay {
    ColourScheme scheme = ColourScheme::Mono();
    PageBufferState PageBuffer{};
    bool PendingNewPage = true;
};

// A question for one answer line: the width of its field (it takes one
// character less), the only characters it takes besides the edit keys
// (empty: every key), and whether letters are upper-cased as typed.
struct Question {
    int width = 80;
    std::string allowed = {};
    bool upperCase = false;
};

// What an answer line gave: the text typed, and whether the person left it
// with Esc (or the left button) instead of finishing it; the text typed so
// far is kept even then.
struct Answer {
    std::string text;  // at most 255 characters
    bool escaped = false;
};

// ---- Page buffer and framed page display -----------------------------------

// The column where a text of this width starts when a page centres it: the
// headings, the body and the text centred at the cursor.
constexpr int CentredColumn(int width) { return (82 - width) / 2; }

// The colours of the next line added and of text at the cursor.
void SetTextColours(Screen& screen, PageDisplay& pages, int fore, int back);
void StartPage(PageDisplay& pages, std::string_view text, int fore, int back);
void AddLine(PageDisplay& pages, std::string_view text);
void AddColouredLine(PageDisplay& pages, std::string_view text, int fore, int back);
void AddBlankLine(PageDisplay& pages);
void AddTwoBlankLines(PageDisplay& pages);
void SetHeadingLines(PageDisplay& pages, int n);
void SetPageBackground(PageDisplay& pages, int colour);
void SetPageFrame(PageDisplay& pages, int fore, int back);
// Shows the page; true when the person left its pause with Esc. The view
// keeps what the caller said the screen is.
bool ShowPage(Screen& screen, PageDisplay& pages);
// Two blank lines, the last a pause line, then ShowPage.
bool ShowPageAndWait(Screen& screen, PageDisplay& pages);
// A blank line and the answer row under the page, the page shown and the
// question's answer edited on that row.
Answer AskLine(Screen& screen, PageDisplay& pages, const Question& question);
void AddPageFileLine(PageDisplay& pages, std::string_view text, int fore, int back, bool coloursOnly);
// The pause of a page whose pause line is on row; true when left with Esc.
bool WaitForSpacebar(Screen& screen, const PageDisplay& pages, int row);

// ---- Prompts and key waits ---------------------------------------------------

void Beep(Screen& screen);
// A one-key answer at the cursor: the key typed, upper-cased, one of
// allowed (the others are ignored). The colours of text at the cursor are
// the page's again afterwards.
char AskKey(Screen& screen, const PageDisplay& pages, std::string_view allowed);
// The text centred on the cursor's row in the page's current colours; the
// cursor just after it.
void WriteCentredAtCursor(Screen& screen, const PageDisplay& pages, std::string_view text);
// "Do you really want to quit?  (Y/N)" in a window over the screen: true on
// Y. The screen under it comes back.
bool ConfirmQuit(Screen& screen, PageDisplay& pages);
// The page display's fatal stop: the message at the cursor, a wait for the
// spacebar, the start-up mode, and the run ends with status 255.
[[noreturn]] void FatalPause(Screen& screen, const PageDisplay& pages, std::string_view message);
// The same stop, with its own text for standard error: the lines written
// before the message are gone with the screen, so that text says them again.
[[noreturn]] void FatalPause(Screen& screen, const PageDisplay& pages, std::string_view message,
                             std::string_view errorMessage);

// ---- Line input editor -----------------------------------------------------

// Backspace, Enter, Esc, right button, left button, Shift-Tab, Left, End.
inline constexpr char EditKeyCodes[] = {
    static_cast<char>(screen::keys::Backspace),   static_cast<char>(screen::keys::Enter),
    static_cast<char>(screen::keys::Esc),         static_cast<char>(screen::keys::RightButton),
    static_cast<char>(screen::keys::LeftButton),  static_cast<char>(screen::keys::ShiftTab),
    static_cast<char>(screen::keys::Left),        static_cast<char>(screen::keys::End),
};
inline constexpr std::string_view EditKeys{EditKeyCodes, sizeof EditKeyCodes};
// The editor's cursor: while no key comes, the cell after the text turns
// from one of these glyphs (the inverse bullet, the inverse circle) to the
// other every AnswerCursorBlinkMs, in light grey on black. A console that
// blinks it by itself (Console::BlinksAnswerCursor) is shown code 8 and
// turns the cell on its own clock.
inline constexpr char AnswerCursorGlyphOn = 8;
inline constexpr char AnswerCursorGlyphOff = 10;
inline constexpr int AnswerCursorBlinkMs = 125;
// Edits the answer on row, in a field from the page's left column; the view
// carries the question while it is asked.
Answer EditAnswer(Screen& screen, const PageDisplay& pages, const Question& question, int row);

}  // namespace kemi::pagedisp
