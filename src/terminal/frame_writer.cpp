#include "terminal/frame_writer.h"

#include <algorithm>
#include <utility>

#include "screen/frame_diff.h"

namespace kemi::terminal {

using screen::ScreenCols;
using screen::ScreenRows;

FrameWriter::FrameWriter(TerminalStrings strings, std::array<GlyphBytes, 256> glyphs,
                         std::array<std::uint8_t, 256> shownAttr, int terminalCols)
    : strings_(std::move(strings)),
      shownAttr_(shownAttr),
      terminalCols_(terminalCols),
      cursorAddresses_(ScreenRows * ScreenCols),
      columnAddresses_(ScreenCols),
      rowAddresses_(ScreenRows),
      cursorRights_(ScreenCols + 1),
      erasures_(ScreenCols + 1) {
    for (int b = 0; b < 256; ++b) {
        const std::string& bytes = glyphs[b].bytes;
        glyphs_[b].size = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), glyphs_[b].bytes.size()));
        std::copy_n(bytes.begin(), glyphs_[b].size, glyphs_[b].bytes.begin());
        glyphs_[b].blank = bytes == " ";
        glyphs_[b].lineDrawing = glyphs[b].lineDrawing;
    }
}

// A parameterised string, made the first time it is asked for.
template <typename Strings>
const std::string& FrameWriter::Made(Strings& made, int at, const std::function<std::string(int)>& make) {
    std::string& string = made[at];
    if (string.empty()) string = make(at);
    return string;
}

void FrameWriter::Cleared() { state_ = State{-1, -1, false, 0, 0}; }

void FrameWriter::HandBack(std::string& out) {
    if (state_.lineDrawing) out += strings_.lineDrawingOff;
    if (state_.fore >= 0 || state_.back >= 0) out += strings_.plain;
    state_.fore = state_.back = -1;
    state_.lineDrawing = false;
    if (state_.row != 0 || state_.col != 0) {
        out += strings_.home.empty() ? CursorAddress(0, 0) : strings_.home;
        state_.row = state_.col = 0;
    }
}

void FrameWriter::Frame(const screen::VideoBuffer& before, const screen::VideoBuffer& after, bool whole, int col,
                        int row, std::string& out) {
    if (whole) {
        for (int r = 1; r <= ScreenRows; ++r) Run(after, r, 1, ScreenCols, out);
    } else {
        for (const screen::CellRun& run : screen::ChangedRuns(before, after))
            Run(after, run.row, run.firstCol, run.lastCol, out);
    }
    MoveTo(after, row - 1, col - 1, state_, out);
}

// Cells firstCol..lastCol of a row (1-based). A stretch of blanks in one
// colour is erased instead, where the terminal erases in the colour set and
// that is shorter (counting the way on to the cells after it).
void FrameWriter::Run(const screen::VideoBuffer& screen, int row, int firstCol, int lastCol, std::string& out) {
    MoveTo(screen, row - 1, firstCol - 1, state_, out);
    for (int col = firstCol; col <= lastCol;) {
        const screen::Cell& cell = screen.At(col, row);
        int end = col + 1;
        if (strings_.erasesInColour && glyphs_[cell.ch].blank)
            while (end <= lastCol && screen.At(end, row) == cell) ++end;
        if (end - col > 1) {
            // Written: the colours, the plain set, then the spaces.
            std::string start;
            State written = state_;
            Cell(cell, written, start);
            const std::size_t spaces = start.size() + static_cast<std::size_t>(end - col - 1);
            State erased = state_;
            std::string erase;
            Colours(cell, erased, erase);
            if (end > ScreenCols && terminalCols_ == ScreenCols && !strings_.eraseToLineEnd.empty())
                erase += strings_.eraseToLineEnd;
            else if (strings_.eraseChars)
                erase += Made(erasures_, end - col, strings_.eraseChars);
            else
                erase.clear();
            if (!erase.empty() && end <= lastCol) MoveTo(screen, row - 1, end - 1, erased, erase);
            if (!erase.empty() && erase.size() < spaces) {
                out += erase;
                state_ = erased;
            } else {
                out += start;
                state_ = written;
                for (int c = col + 1; c < end; ++c) Cell(cell, state_, out);
            }
            col = end;
            continue;
        }
        Cell(cell, state_, out);
        ++col;
    }
}

// A colour goes out only when it is not the one the terminal holds.
void FrameWriter::Colours(const screen::Cell& cell, State& state, std::string& out) {
    const std::uint8_t shown = shownAttr_[cell.attr];
    const int fore = shown & 15;
    const int back = shown >> 4;
    if (fore != state.fore) out += Made(fores_, fore, strings_.fore);
    if (back != state.back) out += Made(backs_, back, strings_.back);
    state.fore = fore;
    state.back = back;
}

void FrameWriter::Cell(const screen::Cell& cell, State& state, std::string& out) {
    Colours(cell, state, out);
    const Glyph& glyph = glyphs_[cell.ch];
    if (glyph.lineDrawing != state.lineDrawing) out += glyph.lineDrawing ? strings_.lineDrawingOn : strings_.lineDrawingOff;
    state.lineDrawing = glyph.lineDrawing;
    for (std::uint8_t i = 0; i < glyph.size; ++i) out.push_back(glyph.bytes[i]);
    // Past the last column the terminal waits to wrap: where the cursor
    // then is, is not to be counted on.
    state.col = state.col < 0 || state.col + 1 >= terminalCols_ ? -1 : state.col + 1;
}

const std::string& FrameWriter::CursorAddress(int row, int col) {
    std::string& address = cursorAddresses_[row * ScreenCols + col];
    if (address.empty()) address = strings_.cursorAddress(row, col);
    return address;
}

std::size_t FrameWriter::CursorAddressLength(int row, int col) {
    const auto digits = [](int n) { return n < 9 ? 0 : n == 9 ? 1 : 2; };
    const int kind = digits(row) * 3 + digits(col);
    std::size_t& length = addressLengths_[kind];
    if (length == 0) length = CursorAddress(row, col).size();
    return length;
}


// The cursor to row, col (0-based, on the screen) by the shortest of: the
// terminal's absolute address, its home, its column or row address, a
// carriage return (and a line down), a move right, or writing again the
// cells in between, which the terminal already shows as `screen` has them.
void FrameWriter::MoveTo(const screen::VideoBuffer& screen, int row, int col, State& state, std::string& out) {
    if (state.row == row && state.col == col) return;
    std::size_t bestSize = CursorAddressLength(row, col);
    std::string best;  // empty: the address
    State after = state;
    after.row = row;
    after.col = col;
    const State moved = after;
    const auto consider = [&](const std::string& way) {
        if (!way.empty() && way.size() < bestSize) {
            best = way;
            bestSize = way.size();
            after = moved;
        }
    };
    if (row == 0 && col == 0) consider(strings_.home);
    if (state.row >= 0 && col == 0 && !strings_.carriageReturn.empty()) {
        if (row == state.row) consider(strings_.carriageReturn);
        if (row == state.row + 1 && !strings_.cursorDown.empty())
            consider(strings_.carriageReturn + strings_.cursorDown);
    }
    if (state.row == row && strings_.columnAddress) consider(Made(columnAddresses_, col, strings_.columnAddress));
    if (state.col == col && state.row >= 0 && strings_.rowAddress) consider(Made(rowAddresses_, row, strings_.rowAddress));
    if (state.row == row && state.col >= 0 && col > state.col) {
        if (strings_.cursorRight) consider(Made(cursorRights_, col - state.col, strings_.cursorRight));
        std::string through;
        State written = state;
        for (int c = state.col; c < col && through.size() < bestSize; ++c)
            Cell(screen.At(c + 1, row + 1), written, through);
        if (through.size() < bestSize && written.col == col) {
            best = std::move(through);
            bestSize = best.size();
            after = written;
        }
    }
    out += best.empty() ? CursorAddress(row, col) : best;
    state = after;
}

}  // namespace kemi::terminal
