// The seam between the program and the machine it runs on. The toolkit draws
// into a VideoBuffer as the program once drew into video memory; a Console
// shows that buffer to a person (or to a test), delivers keys and mouse
// events, keeps time and plays tones.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kemi::screen {

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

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

enum class CursorShape : std::uint8_t { Hidden, Normal, Block };

struct CursorState {
    int col = 1;
    int row = 1;
    CursorShape shape = CursorShape::Normal;
    friend bool operator==(const CursorState&, const CursorState&) = default;
};

// What the console delivers. A key carries its KeyCode: a printable ASCII
// character or one of 8, 9, 13, 27 as itself, an extended key as 128 + its
// scan code (F1 187, Home 199, ...). A mouse event carries the KeyCode that
// GetKey gives for it: 128 up, 129 down, 130 left, 131 right, 132 right
// button, 133 left button.
struct InputEvent {
    bool mouse = false;
    std::uint8_t code = 0;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class Console {
public:
    virtual ~Console() = default;
    // Makes the person see this screen and cursor. Called before every wait.
    virtual void Show(const VideoBuffer& screen, const CursorState& cursor) = 0;
    // The next input event; waits at most timeoutMs (0: only what has already
    // arrived; negative: until an event comes).
    virtual std::optional<InputEvent> Poll(int timeoutMs) = 0;
    virtual void Sleep(int ms) = 0;
    // Starts a tone of the given frequency; 0 silences it. A tone lasts until
    // the next call.
    virtual void Tone(int hertz) = 0;
    // Milliseconds on a monotonic clock.
    virtual std::int64_t NowMs() = 0;
};

}  // namespace kemi::screen
