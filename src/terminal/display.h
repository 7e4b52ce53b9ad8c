// The screen on the terminal through ncursesw: the 80 x 25 cells as glyphs
// in the terminal's colours, only the cells that changed since the last
// frame, the cursor, the request for a larger window, and the terminal's
// own strings (for the farewell and for a crash).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "screen/console.h"
#include "terminal/cells.h"
#include "terminal/frame_writer.h"

namespace kemi::terminal {

// The terminal cannot be driven (curses could not set it up).
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How the PC colours are shown.
struct ColourChoice {
    // The terminal's own 16 colours (its theme) even where it has 256, in
    // which the VGA values are shown otherwise.
    bool themeColours = false;
    // Every attribute through the high-contrast map (screen/contrast.h).
    bool highContrast = false;
};

class TerminalDisplay {
public:
    // curses on the terminal: raw modes, the alternate screen, colours, the
    // mouse. utf8: the locale's character type is UTF-8, so the CP437 glyphs
    // can be drawn as themselves; otherwise the boxes in the terminal's
    // line-drawing set and ASCII look-alikes. Throws TerminalError (nothing
    // changed then).
    TerminalDisplay(std::FILE* in, std::FILE* out, const char* termType, bool utf8, ColourChoice colours = {});
    ~TerminalDisplay();
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    // Keeps the frame; Draw sends what changed of it.
    void Keep(const screen::VideoBuffer& screen, const screen::CursorState& cursor);
    void Draw();
    // Everything again, as after a resize or a resume.
    void Redraw();
    // Takes the terminal's size from fd; true when it changed.
    bool UpdateSize(int fd);
    // The terminal is smaller than the screen: the request for a larger
    // window stands in its place.
    bool TooSmall() const;

    // Gives the terminal back (the normal screen, the shell's modes, the
    // cursor, no mouse) and takes it again.
    void Leave();
    void Reenter();

    // A terminfo string of this terminal ("" when it has none).
    std::string TerminalString(const char* capability) const;
    // The bytes that give the terminal back without curses (for a crash):
    // plain colours, the cursor, the keypad and the mouse, the normal screen.
    std::string ResetBytes() const;
    // After Leave: writes text on the person's own terminal in the PC
    // colours fore on back where it has colours (7 on 0 too), then
    // two line ends; on a cleared screen where the terminal has no
    // alternate screen (the program's last screen is still on it).
    void WriteFarewell(const std::string& cp437Text, int fore, int back);
    // CP437 text as this terminal can show it outside the screen (UTF-8, or
    // ASCII look-alikes); line ends stay line ends.
    std::string ForTerminal(const std::string& cp437Text) const;

    ColourMode Colours() const { return colourMode_; }
    bool Utf8() const { return utf8_; }

private:
    void SetUpColours();
    short PairOf(std::uint8_t attr);
    void SetUpGlyphs();
    void SetUpFrameWriter();
    void Render();
    void RenderOwn();
    void HandBackToCurses();
    void WriteOut(const std::string& bytes);
    void RenderTooSmall();
    void DrawRow(int row, int firstCol, int lastCol);
    void ShowCursor();

    std::FILE* out_;
    void* curses_ = nullptr;  // curses' SCREEN, kept out of this header
    bool utf8_;
    ColourChoice colourChoice_;
    std::array<std::uint8_t, 256> shownAttr_{};  // per attribute: the one shown (high contrast or itself)
    ColourMode colourMode_ = ColourMode::Mono;
    std::array<wchar_t, 256> glyphs_{};     // per CP437 byte
    std::array<unsigned, 256> glyphAttrs_{};  // per CP437 byte: the line-drawing set
    std::array<short, 256> cellPairs_{};    // per attribute: colour pair, -1 not yet made
    std::array<short, 256> pairOfLook_{};   // per curses back * 16 + fore
    int nextPair_ = 1;
    std::array<unsigned, 256> cellAttrs_{};  // per attribute: bold, reverse
    int rows_ = 0, cols_ = 0;  // the terminal's size as last seen

    screen::VideoBuffer latest_{};     // what the program last showed
    screen::CursorState latestCursor_{};
    bool latestDrawn_ = true;          // nothing kept since the last Draw
    screen::VideoBuffer onTerminal_{};  // what the terminal holds of it
    bool onTerminalValid_ = false;
    bool tooSmallShown_ = false;
    int cursesCursor_ = -1;  // the shape last given to curs_set, -1 unknown
    bool everShown_ = false;

    // In 256 colours the frames are written by the frame writer, not by
    // curses, which sends both colours of a pair at every change of pair:
    // the writer sends a colour only when it changes. Curses still sets the
    // terminal up, takes it again after a stop, asks for a larger window and
    // gives it back. Null: curses draws.
    std::unique_ptr<FrameWriter> writer_;
    std::string frame_;
    std::string clearScreen_;  // the terminal's own colours, plain, the screen cleared ("": none)
    bool cursesAway_ = false;  // given back since curses last drew: curses clears for the next frame
};

}  // namespace kemi::terminal
