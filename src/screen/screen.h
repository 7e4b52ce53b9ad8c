// The screen toolkit the program draws with, as a value: the 80 x 25 cells,
// the cursor, the colour of text at the cursor, the open windows and the
// saved screens, and the view that says what it all shows. The program owns
// one for its run and hands it by reference to every page; the console it
// shows on is the one it was made with.
//
// Positions are (column, row), 1-based; colours are 0..15; an attribute is
// back * 16 + fore. Strings hold code page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "screen/ending.h"
#include "screen/view.h"
#include "text/text.h"

namespace kemi::screen {

constexpr int MaxWindows = 10;
constexpr int MaxScreens = 10;
constexpr std::uint8_t PlainAttr = 0x07;  // light grey on black

enum class BoxStyle : std::uint8_t { Single = 1, Double = 2 };

// Why the toolkit stops: the number its message gives.
enum class ToolkitFault : int {
    Confused = 0,          // any other
    TooManyScreens = 1,    // a screen slot above 10
    NotSavedToRestore = 2,
    NotSavedToDispose = 3,
    TooManyWindows = 4,    // an eleventh window
    NoMemory = 5,
};

// "Fatal Error (TextWin No. " and the fault's reason.
std::string ToolkitFaultMessage(ToolkitFault fault);

constexpr std::uint8_t Attr(int fore, int back) {
    return static_cast<std::uint8_t>(((back & 0x0F) << 4) | (fore & 0x0F));
}

// A window: the rectangle it covers and what was under it, row by row, with
// the cursor as it stood and what the screen under it showed.
struct SavedWindow {
    int x1, y1, x2, y2;
    std::vector<Cell> cells;
    CursorState cursor;
    Showing showing;
};

// A whole screen kept in a slot, with what it showed.
struct SavedScreen {
    VideoBuffer cells;
    CursorState cursor;
    Showing showing;
};

class Screen {
public:
    // A blank light-grey-on-black screen, the cursor normal at (1, 1), no
    // windows, no saved screens, text at the cursor in 7 on 0.
    explicit Screen(Console& console);

    // ---- What it holds (read freely; changed by the operations below) ----
    VideoBuffer cells;
    CursorState cursor;
    std::uint8_t textAttr = PlainAttr;
    std::vector<SavedWindow> windows;                              // the last opened last
    std::array<std::optional<SavedScreen>, MaxScreens + 1> slots;  // 1..10
    View view;

    // ---- Drawing: the cursor does not move, nothing scrolls ----
    void WriteAt(int col, int row, int fore, int back, std::string_view text);
    void WriteCentred(int row, int fore, int back, std::string_view text);
    void ClearArea(int x1, int y1, int x2, int y2, int fore, int back);
    void DrawBox(int x1, int y1, int x2, int y2, int fore, int back, BoxStyle style = BoxStyle::Single);

    // ---- Windows and screen slots: each puts back the view's screen too ----
    void OpenWindow(int x1, int y1, int x2, int y2, int fore, int back, BoxStyle style = BoxStyle::Single);
    void CloseWindow();  // the last one opened; nothing when none is open
    void SaveScreen(int slot);
    void RestoreScreen(int slot);
    void DisposeScreen(int slot);

    // ---- The cursor, and text at it (the run time's console output) ----
    void CursorOn() { cursor.shape = CursorShape::Normal; }
    void CursorOff() { cursor.shape = CursorShape::Hidden; }
    void GotoXY(int col, int row);
    void SetTextAttr(int fore, int back) { textAttr = Attr(fore, back); }
    // The whole screen in the colours of text at the cursor; cursor to (1, 1).
    void ClrScr();
    // Text at the cursor in its colours. Every byte is a glyph; the text
    // wraps at column 80 and the screen scrolls up at row 25.
    void Write(std::string_view text);
    void WriteLn(std::string_view text = {});
    // The mode the program started in: the screen cleared to light grey on
    // black, the cursor normal at (1, 1).
    void RestoreTextMode();

    // ---- Showing, time and sound ----
    // The frame on the console now, when anything was drawn or the cursor
    // or the view changed since it was last shown. Every wait does this
    // first.
    void Show();
    void Delay(int ms);
    // A whole sound, played on the console's clock; the caller goes on.
    void PlaySound(std::span<const Note> notes);
    std::int64_t NowMs();

    // ---- Keys and the mouse ----
    // Whether a key (not a mouse event) is waiting; does not wait.
    bool KeyPressed();
    // The next key from the keyboard, waiting for it; mouse events are
    // dropped (a click at a pause must not turn up later as a command).
    KeyCode ReadKeyboard();
    // The next character typed: extended keys are passed over whole.
    std::uint8_t ReadCharacter();
    // Waits at most ms for a key; true when one is waiting.
    bool WaitForKeyPress(int ms);
    // Waits at most ms for a key or a mouse event; true when one is waiting.
    bool WaitForInput(int ms);
    // Throws away every key and mouse event already waiting, without a wait.
    void DiscardInput();
    // One KeyCode from the keyboard or the mouse, waiting for it. After a
    // mouse button it waits 150 ms, to let the button go.
    KeyCode GetKey();
    // Whether the console blinks the answer editor's cursor by itself.
    bool ConsoleBlinksAnswerCursor() const { return console_->BlinksAnswerCursor(); }

    // ---- The toolkit's fatal stop ----
    // The fault's message at the cursor, a 5000 ms wait, then the run ends
    // with status 1 and the message again on standard error.
    [[noreturn]] void ToolkitFatal(ToolkitFault fault);

private:
    void Put(int col, int row, std::uint8_t ch, std::uint8_t attr);
    void LineFeed();
    bool Pump(int timeoutMs);
    template <typename Ready>
    bool WaitUntil(int ms, Ready ready);
    void DropMouseEvents();

    Console* console_;
    std::deque<InputEvent> input_;  // taken from the console, not yet read
    // Whether cells were drawn since the last frame (drawing the same again
    // is a new frame, as a page shown again is), and what the console was
    // last shown.
    bool drawn_ = true;
    CursorState shownCursor_;
    View shownView_;
};

// How long a sound lasts, its rests included.
int SoundLength(std::span<const Note> notes);

// Whether a regular file of that name can be opened for reading.
bool FileExists(const std::string& name);

}  // namespace kemi::screen
