// The screen toolkit and the run-time console services the program draws
// with: the 80 x 25 video buffer, windows, screen slots, the cursor, text at
// the cursor, keys and the mouse, delays, sounds, string helpers, exit
// handlers and the toolkit's fatal stop.
//
// Positions are (column, row), 1-based; colours are 0..15; an attribute is
// back * 16 + fore. Strings hold code page 437 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/program_end.h"

namespace kemi::screen {

// ---- Set-up -------------------------------------------------------------

// The console the toolkit shows the screen on and reads input from. Must be
// set before anything waits; stays owned by the caller.
void UseConsole(Console& console);
Console& TheConsole();

// Start-up values: a blank light-grey-on-black screen, cursor normal at (1, 1),
// no windows, no saved screens, no pending input, no exit handlers, text
// colours 7 on 0, the generator seeded with 0.
void InitScreen();

// ---- The video buffer ---------------------------------------------------

VideoBuffer& Video();
const CursorState& Cursor();
// Shows the screen on the console now if anything changed since it was last
// shown. The toolkit does this itself before every wait.
void ShowScreen();

void WriteAt(int col, int row, int fore, int back, std::string_view text);
void WriteCentred(int row, int fore, int back, std::string_view text);
void ClearArea(int x1, int y1, int x2, int y2, int fore, int back);
void DrawBox(int x1, int y1, int x2, int y2, int fore, int back, int style);

// ---- Windows and screen slots -------------------------------------------

constexpr int MaxWindows = 10;
constexpr int MaxScreens = 10;
void OpenWindow(int x1, int y1, int x2, int y2, int fore, int back, int style);
void CloseWindow();
int OpenWindowCount();
void SaveScreen(int slot);
void RestoreScreen(int slot);
void DisposeScreen(int slot);
bool ScreenSaved(int slot);
int SavedScreenCount();

// ---- The cursor ---------------------------------------------------------

void CursorOn();
void CursorOff();
void GotoXY(int col, int row);
int WhereX();
int WhereY();

// ---- Text at the cursor (the run time's console output) ------------------

// The current text window: always the whole screen in this program.
struct TextWindow {
    int x1 = 1, y1 = 1, x2 = ScreenCols, y2 = ScreenRows;
};
TextWindow CurrentWindow();

void SetTextAttr(int fore, int back);
int TextAttr();
// Clears the whole screen in the current text colours; cursor to (1, 1).
void ClrScr();
// Writes text at the cursor in the current text colours. Every byte is a
// glyph; the text wraps at column 80 and the screen scrolls up at row 25.
void Write(std::string_view text);
// Write, then a line end: column 1 of the next row, scrolling at row 25.
void WriteLn(std::string_view text = {});
// Puts back the mode the program started in: the screen is cleared to light
// grey on black, the window is the whole screen, the cursor at (1, 1).
void RestoreTextMode();

// ---- Time and sound -----------------------------------------------------

void Delay(int ms);
// Hands a whole sound to the console, which plays it without holding the
// program; the caller goes on at once.
void PlaySound(std::span<const Note> notes);
// How long a sound lasts, its rests included.
int SoundLength(std::span<const Note> notes);
std::int64_t NowMs();

// ---- Keys and the mouse ---------------------------------------------------

// Whether a key (not a mouse event) is waiting; does not wait.
bool KeyPressed();
// Reads one character from the keyboard, waiting for it; mouse events are
// dropped. An extended key gives 0, then its scan code on the next call.
std::uint8_t ReadKey();
// Waits at most ms for a key; true when one is waiting.
bool WaitForKeyPress(int ms);
// Whether input that GetKey would take (a key or a mouse event) is waiting;
// does not wait.
bool InputWaiting();
// Waits at most ms for input that GetKey would take; true when some is waiting.
bool WaitForInput(int ms);
// Throws away every key and mouse event already waiting, without a wait.
void DiscardInput();
// One KeyCode from the keyboard or the mouse; waits for it. After a mouse
// button it waits 150 ms (to let the button go).
KeyCode GetKey();

// ---- Files ------------------------------------------------------------------

bool FileExists(const std::string& name);

// ---- Strings ------------------------------------------------------------------

std::string LeftJustify(std::string_view text, int n, char ch);
std::string RightJustify(std::string_view text, int n, char ch);
std::string UpperCase(std::string_view text);
// One character or KeyCode upper-cased (a..z only; every other code as it is).
constexpr std::uint8_t UpperCaseKey(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}
// Mode 'B': ch removed from both ends (the fire order's words); 'L' leading
// only (the rollers' answers); 'R' trailing only.
std::string StripChar(std::string_view text, char mode, char ch);
std::string IntToStr(std::int32_t value);
// The one reading of digits in the program: a text that is all digits of
// base (10, or 16 in either case) and not empty, as its value; nothing for
// any other text (no blanks, no sign), nor for a value beyond 64 bits.
std::optional<std::uint64_t> DigitsValue(std::string_view text, int base = 10);
// The same, except that a value above most reads as most, so that a run of
// digits of any length is a number.
std::optional<std::uint64_t> DigitsValueAtMost(std::string_view text, std::uint64_t most, int base = 10);
// Takes the text before the first blank off the front of text, with that
// blank; the whole text when it holds no blank.
std::string TakeWord(std::string& text);

// ---- Ending -----------------------------------------------------------------

// Handlers run when the program ends, the one added last first.
void AddExitHandler(std::function<void()> handler);
// Runs and removes every exit handler (main does this once, after a ProgramEnd).
void RunExitHandlers();

// The toolkit's fatal stop: "Fatal Error (TextWin No. " and the reason at the
// cursor, a 5000 ms wait, then the program ends with status 1 and the message
// again on standard error. Numbers 1..5 have their own reasons; any other
// gives "?) -- Utterly confused".
[[noreturn]] void ToolkitFatal(int number);
std::string ToolkitFatalMessage(int number);

}  // namespace kemi::screen
