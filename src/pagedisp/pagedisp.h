// The page display: one page of up to 25 coloured lines shown on a cleared,
// optionally framed screen; prompts and key waits; the one-line answer
// editor; the unit's start-up. The page file reader and the help viewer are
// in pagefile.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pagedisp/colour_scheme.h"

namespace kemi::pagedisp {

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
};

// ---- Unit state ------------------------------------------------------------

// Written only by the page display's own functions; the other units read
// them (and set the answer's settings through SetAnswerCharacters and
// SetAnswerUpperCase).
extern PageBufferState PageBuffer;
extern int CurrentFore, CurrentBack;
extern bool PendingNewPage;
// The last answer line or pause was left with Esc (or the left button).
// Set by the editor and the pause, cleared as each answer line begins, by
// ConfirmQuit on N, and as a page file is loaded.
extern bool EscapePressed;
extern std::string AnswerText;     // at most 255 characters; the last answer typed
extern std::string AnswerCharSet;  // at most 255 characters; empty = every key
extern bool UpperCaseAnswer;
extern bool AskBeforeQuit;
extern bool BlinkPhase;  // the line editor's cursor glyph phase

// Start-up of the unit: the exit handler that shows the cursor again, the
// start values of every variable above, the monochrome scheme, light grey on
// black at the cursor.
void InitPageDisp();

// ---- Page buffer and framed page display -----------------------------------

// The column where a text of this width starts when a page centres it: the
// headings, the body and the text centred at the cursor.
constexpr int CentredColumn(int width) { return (82 - width) / 2; }


void SetTextColours(int fore, int back);
void StartPage(std::string_view text, int fore, int back);
void AddLine(std::string_view text);
void AddColouredLine(std::string_view text, int fore, int back);
void AddBlankLine();
void AddTwoBlankLines();
void SetHeadingLines(int n);
void SetPageBackground(int colour);
void SetPageFrame(int fore, int back);
void SetAnswerWidth(int n);
void SetAnswerUpperCase();
// The only characters the next answer takes (the edit keys always work);
// empty: every key. Both answer settings hold for one answer.
void SetAnswerCharacters(std::string_view characters);
void ShowPage();
void ShowPageAndWait();
void ShowInputPage();
std::string AskLine();
void AddPageFileLine(std::string_view text, int fore, int back, bool coloursOnly);
void WaitForSpacebar();

// ---- Prompts and key waits ---------------------------------------------------

void Beep();
char AskKey(std::string_view allowed);
void WriteCentredAtCursor(std::string_view text);
void ConfirmQuit();
[[noreturn]] void FatalPause(std::string_view message);
// The same stop, with its own text for standard error: the lines written
// before the message are gone with the screen, so that text says them again.
[[noreturn]] void FatalPause(std::string_view message, std::string_view errorMessage);

// ---- Line input editor -----------------------------------------------------

// Backspace, Enter, Esc, right button, left button, Shift-Tab, Left, End.
extern const std::string EditKeys;
// The editor's cursor: while no key comes, the cell after the text turns
// from one of these glyphs (the inverse bullet, the inverse circle) to the
// other every AnswerCursorBlinkMs, in light grey on black. A front end may
// blink it by itself.
inline constexpr char AnswerCursorGlyphOn = 8;
inline constexpr char AnswerCursorGlyphOff = 10;
inline constexpr int AnswerCursorBlinkMs = 125;
void EditAnswer();

}  // namespace kemi::pagedisp
