// The seam between the program and the machine it runs on. The program draws
// into a Screen (screen.h); a Console shows its frames to a person (or to a
// test), delivers keys and mouse events, keeps time and plays sounds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "screen/view.h"

namespace kemi::screen {

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

// One key press or mouse event as the program reads it: a printable ASCII
// character or one of 8, 9, 13, 27 as itself, an extended key as 128 + its
// scan code, a mouse event as one of 128..133; the same codes above the seam
// and below it.
using KeyCode = std::uint8_t;

namespace keys {
inline constexpr KeyCode Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
inline constexpr KeyCode MouseUp = 128, MouseDown = 129, MouseLeft = 130, MouseRight = 131,
                         RightButton = 132, LeftButton = 133;
inline constexpr KeyCode ShiftTab = 143;
inline constexpr KeyCode F1 = 187, F2 = 188, F3 = 189, F4 = 190, F5 = 191, F6 = 192, F7 = 193,
                         F8 = 194, F9 = 195, F10 = 196;
inline constexpr KeyCode Home = 199, Up = 200, PgUp = 201, Left = 203, Right = 205, End = 207,
                         Down = 208, PgDn = 209, Ins = 210, Del = 211;
}  // namespace keys

// One character cell: a code page 437 byte and an attribute (back * 16 + fore).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct VideoBuffer {
    std::array<Cell, ScreenCols * ScreenRows> cells{};
    // Columns 1..80, rows 1..25.
    Cell& At(int col, int row) { return cells[(row - 1) * ScreenCols + (col - 1)]; }
    const Cell& At(int col, int row) const { return cells[(row - 1) * ScreenCols + (col - 1)]; }
    friend bool operator==(const VideoBuffer&, const VideoBuffer&) = default;
};

enum class CursorShape : std::uint8_t { Hidden, Normal };

struct CursorState {
    int col = 1;
    int row = 1;
    CursorShape shape = CursorShape::Normal;
    friend bool operator==(const CursorState&, const CursorState&) = default;
};

// What the console delivers: a key with its KeyCode, or a mouse event with
// the KeyCode that GetKey gives for it.
struct InputEvent {
    bool mouse = false;
    KeyCode code = 0;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// One note of a sound: a tone of hertz for ms milliseconds; hertz 0 is a rest.
struct Note {
    int hertz = 0;
    int ms = 0;
    friend bool operator==(const Note&, const Note&) = default;
};

// What a console is given to show: the cells, the cursor, and the view that
// says what they are.
struct Frame {
    const VideoBuffer& cells;
    CursorState cursor;
    const View& view;
};

class Console {
public:
    virtual ~Console() = default;
    // Makes the person see this frame. Called before every wait in which
    // something changed, and only then.
    virtual void Show(const Frame& frame) = 0;
    // The next input event; waits at most timeoutMs (0: only what has already
    // arrived; negative: until an event comes).
    virtual std::optional<InputEvent> Poll(int timeoutMs) = 0;
    virtual void Sleep(int ms) = 0;
    // Plays a whole sound on the console's own clock and returns at once;
    // silence follows its last note. A sound that comes while another still
    // plays cuts what is left of the other, so sounds never queue up.
    virtual void Play(std::span<const Note> notes) = 0;
    // Milliseconds on a monotonic clock.
    virtual std::int64_t NowMs() = 0;
    // Whether the console blinks the answer editor's cursor by itself: it
    // turns the cell at the view's answer cursor between the cursor's two
    // glyphs while the frame that shows it stands, so that the editor waits
    // for a key without turning the glyph itself.
    virtual bool BlinksAnswerCursor() const { return false; }
};

}  // namespace kemi::screen
