// The screen on the terminal. Set-up of curses and its colours and glyphs
// first, then drawing (only the cells that changed since the last frame),
// then leaving and taking back the terminal, then what is written outside
// the screen.
#include "terminal/display.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

#include "screen/contrast.h"
#include "text/cp437.h"
#include "screen/frame_diff.h"

namespace kemi::terminal {

using screen::CursorShape;
using screen::ScreenCols;
using screen::ScreenRows;

namespace {

// The mouse events asked of the terminal: presses of the left and right
// buttons and the wheel.
constexpr mmask_t MouseEvents = BUTTON1_PRESSED | BUTTON3_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED;

// A terminal string as it is written by hand, not through curses: without
// the padding a slow terminal asks for ("$<50>"), which would show as text.
std::string Unpadded(const char* value) {
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string text = value;
    for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        text.erase(at, end - at + 1);
    }
    return text;
}

// A parameterised string of the terminal's with its parameters, "" when the
// terminal has no such string.
template <typename... Params>
std::string Parameterised(const char* capability, Params... params) {
    const char* format = tigetstr(capability);
    if (format == nullptr || format == reinterpret_cast<const char*>(-1) || *format == '\0') return {};
    return Unpadded(tiparm(format, params...));
}

}  // namespace

// ---- Set-up ------------------------------------------------------------------

TerminalDisplay::TerminalDisplay(std::FILE* in, std::FILE* out, const char* termType, bool utf8,
                                 ColourChoice colours)
    : out_(out), utf8_(utf8), colourChoice_(colours) {
    // kemi reads the mouse from the terminal's own reports; curses would
    // otherwise connect the Linux console to the GPM daemon, whose events
    // kemi never reads (and whose library leaks at the connection).
    setenv("NCURSES_GPM_TERMS", "", 1);
    SCREEN* curses = newterm(termType, out, in);
    if (curses == nullptr) throw TerminalError("curses cannot drive this terminal");
    curses_ = curses;
    set_term(curses);
    raw();  // Ctrl-C and Ctrl-Z arrive as characters; no flow control
    noecho();
    nonl();
    // The keys are read and decoded by the console's input, not by curses:
    // curses only puts the keypad in the mode its key sequences are given
    // for and turns the mouse reports on. And it never holds back a frame
    // because input is waiting: every frame the program shows goes out.
    typeahead(-1);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);  // eight-bit input: an Alt chord comes as one byte, dropped
    mousemask(MouseEvents, nullptr);
    SetUpColours();
    SetUpGlyphs();
    SetUpFrameWriter();
    rows_ = LINES;
    cols_ = COLS;
}

TerminalDisplay::~TerminalDisplay() {
    if (curses_ != nullptr) delscreen(static_cast<SCREEN*>(curses_));
}

void TerminalDisplay::SetUpColours() {
    colourMode_ = ColourMode::Mono;
    if (has_colors() && start_color() == OK) {
        use_default_colors();  // beside the 80 x 25 screen: the terminal's own
        if (COLORS >= 256 && COLOR_PAIRS >= 256 && !colourChoice_.themeColours) {
            colourMode_ = ColourMode::Colour256;
        } else if (COLORS >= 16 && COLOR_PAIRS >= 256) {
            colourMode_ = ColourMode::Colour16;
        } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
            colourMode_ = ColourMode::Colour8;
        }
    }
    cellPairs_.fill(-1);
    pairOfLook_.fill(-1);
    nextPair_ = 1;
    for (int attr = 0; attr < 256; ++attr) {
        const auto pc = static_cast<std::uint8_t>(attr);
        shownAttr_[attr] = colourChoice_.highContrast && colourMode_ != ColourMode::Mono ? screen::HighContrast(pc) : pc;
        const CellLook look = LookOf(shownAttr_[attr], colourMode_);
        cellAttrs_[attr] = (look.bold ? A_BOLD : A_NORMAL) | (look.reverse ? A_REVERSE : A_NORMAL);
        if (colourMode_ == ColourMode::Mono) cellPairs_[attr] = 0;
    }
}

// The colour pair of an attribute, made when first needed: a screen uses
// few of the 256 combinations, and a terminal with 8 colours may have only
// 63 pairs to give. Should they ever run out, the terminal's own colours.
short TerminalDisplay::PairOf(std::uint8_t attr) {
    short& pair = cellPairs_[attr];
    if (pair >= 0) return pair;
    const std::uint8_t shown = shownAttr_[attr];
    const CellLook look = LookOf(shown, colourMode_);
    // Attributes that look the same share a pair (with 8 colours, a bright
    // colour and its dark half).
    const int dark = colourMode_ == ColourMode::Colour8 ? 0x77 : 0xFF;
    short& shared = pairOfLook_[shown & dark];
    if (shared < 0) {
        shared = 0;
        if (nextPair_ < COLOR_PAIRS && init_pair(static_cast<short>(nextPair_), static_cast<short>(look.fore),
                                                 static_cast<short>(look.back)) == OK) {
            shared = static_cast<short>(nextPair_++);
        }
    }
    pair = shared;
    return pair;
}

void TerminalDisplay::SetUpGlyphs() {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const auto glyph = static_cast<wchar_t>(text::Cp437Glyphs[b]);
        glyphAttrs_[b] = A_NORMAL;
        if (utf8_ && wcwidth(glyph) == 1) {
            glyphs_[b] = glyph;
        } else if (const char shape = LineDrawingOf(byte); !utf8_ && shape != '\0') {
            // curses gives the line-drawing character with its attribute, or
            // an ASCII stand-in where the terminal has no such set.
            const chtype drawn = NCURSES_ACS(shape);
            glyphs_[b] = static_cast<wchar_t>(drawn & A_CHARTEXT);
            glyphAttrs_[b] = static_cast<unsigned>(drawn & A_ATTRIBUTES);
        } else {
            // A glyph the terminal would not draw in one cell gets its look-alike.
            glyphs_[b] = static_cast<wchar_t>(AsciiLookAlikes[b]);
        }
    }
}

// The frame writer, in 256 colours where the terminal can take it: moving
// the cursor with colours set is safe there (msgr), and the last cell of
// the screen can be written without scrolling it (no automatic margins, or
// the VT100's delayed wrap).
void TerminalDisplay::SetUpFrameWriter() {
    if (colourMode_ != ColourMode::Colour256) return;
    if (tigetflag("msgr") <= 0 || (tigetflag("am") > 0 && tigetflag("xenl") <= 0)) return;
    TerminalStrings strings;
    if (TerminalString("setaf").empty() || TerminalString("setab").empty()) return;
    strings.fore = [](int pc) { return Parameterised("setaf", TerminalColour(pc, ColourMode::Colour256)); };
    strings.back = [](int pc) { return Parameterised("setab", TerminalColour(pc, ColourMode::Colour256)); };
    strings.plain = TerminalString("sgr0");
    if (Parameterised("cup", 0, 0).empty() || strings.plain.empty()) return;
    strings.cursorAddress = [](int row, int col) { return Parameterised("cup", row, col); };
    if (!TerminalString("hpa").empty()) strings.columnAddress = [](int col) { return Parameterised("hpa", col); };
    if (!TerminalString("vpa").empty()) strings.rowAddress = [](int row) { return Parameterised("vpa", row); };
    if (!TerminalString("cuf").empty()) strings.cursorRight = [](int n) { return Parameterised("cuf", n); };
    strings.home = TerminalString("home");
    strings.carriageReturn = TerminalString("cr");
    strings.cursorDown = TerminalString("cud1");
    strings.erasesInColour = tigetflag("bce") > 0;
    if (!TerminalString("ech").empty()) strings.eraseChars = [](int n) { return Parameterised("ech", n); };
    strings.eraseToLineEnd = TerminalString("el");
    strings.lineDrawingOn = TerminalString("smacs");
    strings.lineDrawingOff = TerminalString("rmacs");
    std::array<GlyphBytes, 256> glyphs;
    for (int b = 0; b < 256; ++b) {
        const bool lineDrawing = (glyphAttrs_[b] & A_ALTCHARSET) != 0;
        if (lineDrawing && (strings.lineDrawingOn.empty() || strings.lineDrawingOff.empty())) return;
        glyphs[b].lineDrawing = lineDrawing;
        glyphs[b].bytes = utf8_ ? text::Utf8Of(static_cast<char32_t>(glyphs_[b]))
                                : std::string(1, static_cast<char>(glyphs_[b]));
    }
    writer_ = std::make_unique<FrameWriter>(std::move(strings), std::move(glyphs), shownAttr_, COLS);
    // Empty where the terminal has no way to clear itself: curses then clears.
    if (!TerminalString("clear").empty())
        clearScreen_ = TerminalString("op") + TerminalString("sgr0") + TerminalString("clear");
    frame_.reserve(1 << 14);
}

// ---- Drawing ---------------------------------------------------------------

void TerminalDisplay::Keep(const screen::VideoBuffer& screen, const screen::CursorState& cursor) {
    latest_ = screen;
    latestCursor_ = cursor;
    latestCursor_.col = std::clamp(cursor.col, 1, ScreenCols);
    latestCursor_.row = std::clamp(cursor.row, 1, ScreenRows);
    latestDrawn_ = false;
    everShown_ = true;
}

void TerminalDisplay::Draw() {
    if (latestDrawn_) return;
    latestDrawn_ = true;
    Render();
}

void TerminalDisplay::Render() {
    if (LINES < ScreenRows || COLS < ScreenCols) {
        RenderTooSmall();
        return;
    }
    if (tooSmallShown_) {
        tooSmallShown_ = false;
        onTerminalValid_ = false;
    }
    if (writer_) {
        RenderOwn();
        return;
    }
    if (!onTerminalValid_) {
        werase(stdscr);
        for (int row = 1; row <= ScreenRows; ++row) DrawRow(row, 1, ScreenCols);
        onTerminal_ = latest_;
        onTerminalValid_ = true;
    } else {
        for (const screen::CellRun& run : screen::ChangedRuns(onTerminal_, latest_)) {
            DrawRow(run.row, run.firstCol, run.lastCol);
            for (int col = run.firstCol; col <= run.lastCol; ++col)
                onTerminal_.At(col, run.row) = latest_.At(col, run.row);
        }
    }
    ShowCursor();
}

// The frame through the frame writer. A whole frame (the first, or after a
// resize, a resume or the request for a larger window) goes on a cleared
// screen: the writer clears it, or curses, which after a stop takes the
// terminal again as it clears it.
void TerminalDisplay::RenderOwn() {
    const bool hidden = latestCursor_.shape == CursorShape::Hidden;
    if (hidden && cursesCursor_ != 0) {
        curs_set(0);
        cursesCursor_ = 0;
    }
    const bool whole = !onTerminalValid_;
    const bool cursesRefreshed = whole && (cursesAway_ || clearScreen_.empty());
    if (cursesRefreshed) {
        // Curses takes the terminal again (after a stop) and clears it.
        HandBackToCurses();
        werase(stdscr);
        clearok(curscr, TRUE);
        leaveok(stdscr, FALSE);
        wmove(stdscr, 0, 0);
        wrefresh(stdscr);
        cursesAway_ = false;
    }
    frame_.clear();
    if (whole) {
        if (!cursesRefreshed) {
            writer_->HandBack(frame_);
            frame_ += clearScreen_;
        }
        writer_->Cleared();
        writer_->SetTerminalCols(COLS);
    }
    // The hidden cursor waits at the top left, as curses leaves it.
    writer_->Frame(onTerminal_, latest_, whole, hidden ? 1 : latestCursor_.col, hidden ? 1 : latestCursor_.row,
                   frame_);
    WriteOut(frame_);
    onTerminal_ = latest_;
    onTerminalValid_ = true;
    if (!hidden) {
        if (cursesCursor_ != 1) curs_set(1);
        cursesCursor_ = 1;
    }
}

// Before curses writes on a terminal the frame writer has written on.
void TerminalDisplay::HandBackToCurses() {
    if (!writer_) return;
    frame_.clear();
    writer_->HandBack(frame_);
    WriteOut(frame_);
}

void TerminalDisplay::WriteOut(const std::string& bytes) {
    std::fflush(out_);
    const int fd = fileno(out_);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal has gone: its input side ends the program
        done += static_cast<std::size_t>(n);
    }
}

void TerminalDisplay::DrawRow(int row, int firstCol, int lastCol) {
    cchar_t cells[ScreenCols];
    int n = 0;
    for (int col = firstCol; col <= lastCol; ++col) {
        const screen::Cell& cell = latest_.At(col, row);
        const wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
        setcchar(&cells[n++], text, static_cast<attr_t>(cellAttrs_[cell.attr] | glyphAttrs_[cell.ch]),
                 PairOf(cell.attr), nullptr);
    }
    // Writes the cells without moving the window's cursor, so the last cell
    // of the screen is no special case.
    mvwadd_wchnstr(stdscr, row - 1, firstCol - 1, cells, n);
}

void TerminalDisplay::ShowCursor() {
    const int shape = latestCursor_.shape == CursorShape::Hidden ? 0 : 1;
    leaveok(stdscr, FALSE);
    if (shape == 0) {
        // The hidden cursor waits at the top left: where it stands when the
        // window is resized, terminals that keep the cursor's line in sight
        // would scroll the lines above it (the shell's) away.
        wmove(stdscr, 0, 0);
        if (cursesCursor_ != 0) curs_set(0);
        cursesCursor_ = 0;
        wrefresh(stdscr);
        return;
    }
    wmove(stdscr, latestCursor_.row - 1, latestCursor_.col - 1);
    wrefresh(stdscr);
    if (cursesCursor_ != shape && curs_set(shape) == ERR) curs_set(1);
    cursesCursor_ = shape;
}

bool TerminalDisplay::TooSmall() const { return LINES < ScreenRows || COLS < ScreenCols; }

void TerminalDisplay::RenderTooSmall() {
    std::string message = "kemi needs a window of at least 80 x 25 (now " + std::to_string(COLS) + " x " +
                          std::to_string(LINES) + ")";
    if (static_cast<int>(message.size()) > COLS)
        message = "80 x 25 needed (now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
    const int width = std::min(static_cast<int>(message.size()), std::max(COLS, 0));
    if (writer_) {
        // Curses does not know what the frame writer left on the terminal.
        HandBackToCurses();
        clearok(curscr, TRUE);
    }
    werase(stdscr);
    if (LINES > 0 && width > 0) mvwaddnstr(stdscr, LINES / 2, (COLS - width) / 2, message.c_str(), width);
    wmove(stdscr, 0, 0);  // as for any hidden cursor
    if (cursesCursor_ != 0) curs_set(0);
    cursesCursor_ = 0;
    wrefresh(stdscr);
    tooSmallShown_ = true;
    onTerminalValid_ = false;
}

void TerminalDisplay::Redraw() {
    clearok(curscr, TRUE);  // the terminal's contents are unknown
    onTerminalValid_ = false;
    tooSmallShown_ = false;
    cursesCursor_ = -1;
    if (everShown_) {
        latestDrawn_ = true;
        Render();
    } else {
        wrefresh(stdscr);
    }
}

bool TerminalDisplay::UpdateSize(int fd) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS)) {
        resizeterm(ws.ws_row, ws.ws_col);
    }
    if (LINES == rows_ && COLS == cols_) return false;
    rows_ = LINES;
    cols_ = COLS;
    return true;
}

// ---- Leaving and taking back the terminal -----------------------------------

void TerminalDisplay::Leave() {
    set_term(static_cast<SCREEN*>(curses_));
    HandBackToCurses();
    cursesAway_ = true;
    mousemask(0, nullptr);
    endwin();  // normal screen, cursor shown, the modes the terminal had
    std::fflush(out_);
}

void TerminalDisplay::Reenter() {
    reset_prog_mode();
    mousemask(MouseEvents, nullptr);
}

// ---- Outside the screen ------------------------------------------------------

std::string TerminalDisplay::TerminalString(const char* capability) const { return Unpadded(tigetstr(capability)); }

std::string TerminalDisplay::ResetBytes() const {
    std::string reset = TerminalString("sgr0") + TerminalString("cnorm") + TerminalString("rmkx");
    if (!TerminalString("kmous").empty()) reset += "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
    reset += TerminalString("rmcup");
    return reset;
}

void TerminalDisplay::WriteFarewell(const std::string& cp437Text, int fore, int back) {
    const std::string text = ForTerminal(cp437Text);
    const std::string setaf = TerminalString("setaf");
    const std::string setab = TerminalString("setab");
    const std::uint8_t shown = shownAttr_[(back & 15) * 16 + (fore & 15)];
    fore = shown & 15;
    back = shown >> 4;
    // 7 on 0 too: the monochrome farewell is light grey on black, as the
    // screen it follows was, not the terminal's own colours (dark on white
    // under a light theme).
    const bool coloured = colourMode_ != ColourMode::Mono && !setaf.empty() && !setab.empty();
    std::string line;
    // Without an alternate screen the program's last screen is still there:
    // the farewell goes on a cleared one.
    if (TerminalString("smcup").empty()) line += TerminalString("clear");
    if (coloured) {
        if (colourMode_ == ColourMode::Colour8 && fore >= 8) line += TerminalString("bold");
        const auto colour = [this](const std::string& capability, int pc) {
            const char* sequence = tiparm(capability.c_str(), TerminalColour(pc, colourMode_));
            return std::string(sequence != nullptr ? sequence : "");
        };
        line += colour(setaf, fore);
        line += colour(setab, back);
        line += text;
        line += TerminalString("sgr0");
    } else {
        line += text;
    }
    line += "\n\n";
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

std::string TerminalDisplay::ForTerminal(const std::string& cp437Text) const {
    std::string text;
    for (unsigned char c : cp437Text) {
        if (c == '\n') {
            text += '\n';
        } else if (utf8_) {
            text += text::Utf8Of(text::Cp437Glyphs[c]);
        } else {
            text += AsciiLookAlikes[c];
        }
    }
    return text;
}

}  // namespace kemi::terminal
