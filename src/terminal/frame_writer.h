// The bytes of the screen's frames for a terminal whose colours are set one
// at a time (setaf and setab): each cell's glyph, a colour sent only when it
// differs from the one the terminal holds, and the shortest of the
// terminal's own ways to get the cursor to the next changed cell. Pure: the
// terminal's sequences come in as its terminfo gives them, the bytes go out
// as a string.
//
//     FrameWriter writer(strings, glyphs, 80);
//     writer.Cleared();                        // the terminal was just cleared
//     writer.Frame(before, after, true, cursorCol, cursorRow, out);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen/console.h"

namespace kemi::terminal {

// The terminal's sequences, as its terminfo gives them ("" or an empty
// function where it has none). Places are 0-based.
struct TerminalStrings {
    std::function<std::string(int row, int col)> cursorAddress;  // cup (required)
    std::function<std::string(int col)> columnAddress;           // hpa
    std::function<std::string(int row)> rowAddress;              // vpa
    std::function<std::string(int count)> cursorRight;           // cuf
    std::string home;                                            // home
    std::string carriageReturn;                                  // cr
    std::string cursorDown;                                      // cud1
    std::function<std::string(int pc)> fore;  // setaf of PC colour pc (required)
    std::function<std::string(int pc)> back;  // setab of PC colour pc (required)
    std::string lineDrawingOn;         // smacs
    std::string lineDrawingOff;        // rmacs
    std::string plain;                 // sgr0: no colours, no attributes
    // Erasing fills with the colour set (bce): then blanks may be erased
    // rather than written.
    bool erasesInColour = false;
    std::function<std::string(int count)> eraseChars;  // ech
    std::string eraseToLineEnd;                         // el
};

// How one CP437 byte goes out: its bytes, and whether they are characters of
// the terminal's line-drawing set.
struct GlyphBytes {
    std::string bytes;
    bool lineDrawing = false;
};

// The same, as the writer keeps it for the cell after cell of a frame: its
// bytes in place (a glyph is at most 4 bytes of UTF-8), and whether it is a
// blank (a space, which erasing also makes).
struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    bool lineDrawing = false;
    bool blank = false;
};

class FrameWriter {
public:
    // shownAttr: the attribute each one is shown as (itself, or its high
    // contrast). terminalCols: the terminal's width.
    FrameWriter(TerminalStrings strings, std::array<GlyphBytes, 256> glyphs, std::array<std::uint8_t, 256> shownAttr,
                int terminalCols);

    // The terminal has just been cleared: its own colours, the
    // plain character set, the cursor at the top left.
    void Cleared();
    void SetTerminalCols(int cols) { terminalCols_ = cols; }

    // Appends the bytes that turn the terminal from `before` into `after`:
    // every cell when whole (after Cleared), else only the changed ones;
    // then the cursor to column col, row row (1-based).
    void Frame(const screen::VideoBuffer& before, const screen::VideoBuffer& after, bool whole, int col, int row,
               std::string& out);

    // Appends what brings the terminal back to where curses left it, as it
    // expects it before it writes again: its own colours, the plain
    // character set, the cursor at the top left ("" when it is there).
    void HandBack(std::string& out);

private:
    struct State {
        int fore = -1;  // PC colour held, -1 the terminal's own
        int back = -1;
        bool lineDrawing = false;
        int row = 0;  // 0-based cursor, -1 not known (at the start: where
        int col = 0;  // curses takes it to be)
    };
    void Run(const screen::VideoBuffer& screen, int row, int firstCol, int lastCol, std::string& out);
    void Colours(const screen::Cell& cell, State& state, std::string& out);
    void Cell(const screen::Cell& cell, State& state, std::string& out);
    void MoveTo(const screen::VideoBuffer& screen, int row, int col, State& state, std::string& out);
    const std::string& CursorAddress(int row, int col);
    std::size_t CursorAddressLength(int row, int col);
    template <typename Strings>
    static const std::string& Made(Strings& made, int at, const std::function<std::string(int)>& make);

    TerminalStrings strings_;
    std::array<Glyph, 256> glyphs_;
    std::array<std::string, 16> fores_;  // made when first needed
    std::array<std::string, 16> backs_;
    std::array<std::uint8_t, 256> shownAttr_;
    int terminalCols_;
    State state_;
    // Made when first needed: the terminal's parameterised strings.
    std::vector<std::string> cursorAddresses_;
    std::vector<std::string> columnAddresses_;
    std::vector<std::string> rowAddresses_;
    // The length of an address by the digits of its row and column (a
    // number below 9, 9, or above), each measured once: most moves go
    // another way, and their addresses need not be made.
    std::array<std::size_t, 9> addressLengths_{};
    std::vector<std::string> cursorRights_;  // by count
    std::vector<std::string> erasures_;      // by count
};

}  // namespace kemi::terminal
