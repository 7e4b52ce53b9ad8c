// The console on a real terminal. Set-up and restoring first, then drawing
// (only the cells that changed since the last Show), then waiting (keys, the
// mouse, signals, resizes and suspending).
#include "terminal/terminal_console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include "screen/cp437.h"
#include "screen/program_end.h"
#include "terminal/keys.h"
#include "terminal/signals.h"

namespace kemi::terminal {

using screen::CursorShape;
using screen::InputEvent;
using screen::ScreenCols;
using screen::ScreenRows;

namespace {

// Esc alone is told from the start of a key's sequence by this pause.
constexpr int EscapeDelayMs = 25;

bool CodesetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The person's locale; where it is not UTF-8 (CI has no LANG at all), a
// UTF-8 character type, so that the CP437 glyphs can be drawn.
bool SetUpLocale() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // numbers are written the same everywhere
    if (CodesetIsUtf8()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) != nullptr && CodesetIsUtf8()) return true;
    return false;
}

}  // namespace

// ---- Set-up and restoring ------------------------------------------------

TerminalConsole::TerminalConsole(Setup setup)
    : in_(setup.in),
      out_(setup.out),
      inFd_(fileno(setup.in)),
      outFd_(fileno(setup.out)),
      ownSignals_(setup.handleSignals),
      sound_(std::move(setup.sound)) {
    utf8_ = SetUpLocale();
    haveShellModes_ = tcgetattr(inFd_, &shellModes_) == 0;
    // Our handlers go in first: curses installs its own only where it finds
    // the default action.
    if (ownSignals_ && !signals::Install()) throw TerminalError("cannot set up signal handling");
    SCREEN* curses = newterm(setup.termType, out_, in_);
    if (curses == nullptr) {
        if (ownSignals_) signals::Remove();
        throw TerminalError("curses cannot drive this terminal");
    }
    curses_ = curses;
    set_term(curses);
    active_ = true;
    raw();  // Ctrl-C and Ctrl-Z arrive as characters; no flow control
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);  // reads never wait: waiting is done in poll(2)
    set_escdelay(EscapeDelayMs);
    mousemask(static_cast<mmask_t>(MouseEventsWanted()), nullptr);
    mouseinterval(0);  // presses at once, no waiting to make clicks
    SetUpColours();
    SetUpGlyphs();
    size_ = Size{LINES, COLS};
    ArmCrashReset();
}

TerminalConsole::~TerminalConsole() {
    Restore();
    if (curses_ != nullptr) {
        delscreen(static_cast<SCREEN*>(curses_));
        curses_ = nullptr;
    }
}

void TerminalConsole::SetUpColours() {
    colourMode_ = ColourMode::Mono;
    if (has_colors() && start_color() == OK) {
        use_default_colors();  // beside the 80 x 25 screen: the terminal's own
        if (COLORS >= 16 && COLOR_PAIRS >= 256) {
            colourMode_ = ColourMode::Colour16;
        } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
            colourMode_ = ColourMode::Colour8;
        }
    }
    cellPairs_.fill(-1);
    pairOfLook_.fill(-1);
    nextPair_ = 1;
    for (int attr = 0; attr < 256; ++attr) {
        const CellLook look = LookOf(static_cast<std::uint8_t>(attr), colourMode_);
        cellAttrs_[attr] = (look.bold ? A_BOLD : A_NORMAL) | (look.reverse ? A_REVERSE : A_NORMAL);
        if (colourMode_ == ColourMode::Mono) cellPairs_[attr] = 0;
    }
}

// The colour pair of an attribute, made when first needed: a screen uses
// few of the 256 combinations, and a terminal with 8 colours may have only
// 63 pairs to give. Should they ever run out, the terminal's own colours.
short TerminalConsole::PairOf(std::uint8_t attr) {
    short& pair = cellPairs_[attr];
    if (pair >= 0) return pair;
    const CellLook look = LookOf(attr, colourMode_);
    short& shared = pairOfLook_[look.back * 16 + look.fore];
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

void TerminalConsole::SetUpGlyphs() {
    for (int b = 0; b < 256; ++b) {
        const auto glyph = static_cast<wchar_t>(screen::Cp437Glyphs[b]);
        // A glyph the terminal would not draw in one cell gets its look-alike.
        glyphs_[b] = utf8_ && wcwidth(glyph) == 1 ? glyph : static_cast<wchar_t>(AsciiLookAlikes[b]);
    }
}

std::string TerminalConsole::TerminalString(const char* capability) const {
    const char* value = tigetstr(capability);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// What a crash writes before it dies: plain colours, the cursor back, the
// keypad and the mouse as they were, the normal screen.
void TerminalConsole::ArmCrashReset() {
    if (!ownSignals_ || !haveShellModes_) return;
    std::string reset = TerminalString("sgr0") + TerminalString("cnorm") + TerminalString("rmkx");
    if (!TerminalString("kmous").empty()) reset += "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
    reset += TerminalString("rmcup");
    signals::SetCrashReset(outFd_, reset, inFd_, shellModes_);
}

void TerminalConsole::Restore() {
    if (!active_) return;
    active_ = false;
    if (sound_) sound_->Silence();
    if (ownSignals_) signals::ClearCrashReset();
    set_term(static_cast<SCREEN*>(curses_));
    mousemask(0, nullptr);
    endwin();  // normal screen, cursor shown, the modes the terminal had
    std::fflush(out_);
    if (ownSignals_) signals::Remove();
}

void TerminalConsole::WriteFarewell(const std::string& cp437Text, int fore, int back) {
    Restore();
    const std::string text = ForTerminal(cp437Text);
    const std::string setaf = TerminalString("setaf");
    const std::string setab = TerminalString("setab");
    const int colours = tigetnum("colors");
    const bool coloured = !(fore == 7 && back == 0) && colours >= 8 && !setaf.empty() && !setab.empty();
    std::string line;
    if (coloured) {
        const bool sixteen = colours >= 16;
        if (!sixteen && fore >= 8) line += TerminalString("bold");
        const auto colour = [](const std::string& capability, int pc) {
            const char* sequence = tiparm(capability.c_str(), CursesColour(pc));
            return std::string(sequence != nullptr ? sequence : "");
        };
        line += colour(setaf, sixteen ? fore : fore & 7);
        line += colour(setab, sixteen ? back : back & 7);
        line += text;
        line += TerminalString("sgr0");
    } else {
        line += text;
    }
    line += "\n\n";
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
}

std::string TerminalConsole::ForTerminal(const std::string& cp437Text) const {
    std::string text;
    for (unsigned char c : cp437Text) {
        if (c == '\n') {
            text += '\n';
        } else if (utf8_) {
            text += screen::Utf8Of(screen::Cp437Glyphs[c]);
        } else {
            text += AsciiLookAlikes[c];
        }
    }
    return text;
}

void TerminalConsole::Play(std::span<const screen::Note> notes) {
    if (sound_) sound_->Play(notes);
}

std::int64_t TerminalConsole::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- Drawing ---------------------------------------------------------------

void TerminalConsole::Show(const screen::VideoBuffer& screen, const screen::CursorState& cursor) {
    latest_ = screen;
    latestCursor_ = cursor;
    latestCursor_.col = std::clamp(cursor.col, 1, ScreenCols);
    latestCursor_.row = std::clamp(cursor.row, 1, ScreenRows);
    everShown_ = true;
    Render();
}

void TerminalConsole::Render() {
    if (!active_) return;
    if (LINES < ScreenRows || COLS < ScreenCols) {
        RenderTooSmall();
        return;
    }
    if (tooSmallShown_) {
        tooSmallShown_ = false;
        onTerminalValid_ = false;
    }
    if (!onTerminalValid_) {
        werase(stdscr);
        for (int row = 1; row <= ScreenRows; ++row) DrawRow(row, 1, ScreenCols);
        onTerminal_ = latest_;
        onTerminalValid_ = true;
    } else {
        for (int row = 1; row <= ScreenRows; ++row) {
            int first = 0;
            int last = 0;
            for (int col = 1; col <= ScreenCols; ++col) {
                if (latest_.At(col, row) == onTerminal_.At(col, row)) continue;
                if (first == 0) first = col;
                last = col;
            }
            if (first == 0) continue;
            DrawRow(row, first, last);
            for (int col = first; col <= last; ++col) onTerminal_.At(col, row) = latest_.At(col, row);
        }
    }
    ShowCursor();
}

void TerminalConsole::DrawRow(int row, int firstCol, int lastCol) {
    cchar_t cells[ScreenCols];
    int n = 0;
    for (int col = firstCol; col <= lastCol; ++col) {
        const screen::Cell& cell = latest_.At(col, row);
        const wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
        setcchar(&cells[n++], text, static_cast<attr_t>(cellAttrs_[cell.attr]), PairOf(cell.attr), nullptr);
    }
    // Writes the cells without moving the window's cursor, so the last cell
    // of the screen is no special case.
    mvwadd_wchnstr(stdscr, row - 1, firstCol - 1, cells, n);
}

void TerminalConsole::ShowCursor() {
    const int shape = latestCursor_.shape == CursorShape::Hidden ? 0 : 1;
    if (shape == 0) {
        // The hidden cursor may stay wherever the last change left it.
        leaveok(stdscr, TRUE);
        if (cursesCursor_ != 0) curs_set(0);
        cursesCursor_ = 0;
        wrefresh(stdscr);
        return;
    }
    leaveok(stdscr, FALSE);
    wmove(stdscr, latestCursor_.row - 1, latestCursor_.col - 1);
    wrefresh(stdscr);
    if (cursesCursor_ != shape && curs_set(shape) == ERR) curs_set(1);
    cursesCursor_ = shape;
}

void TerminalConsole::RenderTooSmall() {
    std::string message = "kemi needs a window of at least 80 x 25 (now " + std::to_string(COLS) + " x " +
                          std::to_string(LINES) + ")";
    if (static_cast<int>(message.size()) > COLS)
        message = "80 x 25 needed (now " + std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
    const int width = std::min(static_cast<int>(message.size()), std::max(COLS, 0));
    werase(stdscr);
    if (LINES > 0 && width > 0) mvwaddnstr(stdscr, LINES / 2, (COLS - width) / 2, message.c_str(), width);
    leaveok(stdscr, TRUE);
    if (cursesCursor_ != 0) curs_set(0);
    cursesCursor_ = 0;
    wrefresh(stdscr);
    tooSmallShown_ = true;
    onTerminalValid_ = false;
}

void TerminalConsole::Redraw() {
    clearok(curscr, TRUE);  // the terminal's contents are unknown
    onTerminalValid_ = false;
    tooSmallShown_ = false;
    cursesCursor_ = -1;
    if (everShown_) {
        Render();
    } else {
        wrefresh(stdscr);
    }
}

// ---- Waiting -----------------------------------------------------------------

std::optional<InputEvent> TerminalConsole::Poll(int timeoutMs) {
    const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    return WaitFor(deadline, true);
}

void TerminalConsole::Sleep(int ms) { WaitFor(NowMs() + std::max(ms, 0), false); }

// Waits until the deadline (-1: none) or, when wantInput, the first input
// event. Keys that come while sleeping are kept for the next Poll; signals
// and keys that end or suspend the program are acted on at once.
std::optional<InputEvent> TerminalConsole::WaitFor(std::int64_t deadline, bool wantInput) {
    if (!active_) return std::nullopt;  // the terminal has been given back
    for (;;) {
        HandleSignals();
        ReadPendingInput();
        if (wantInput && !pending_.empty()) {
            const InputEvent event = pending_.front();
            pending_.pop_front();
            return event;
        }
        std::int64_t left = -1;
        if (deadline >= 0) {
            left = deadline - NowMs();
            if (left <= 0) return std::nullopt;
        }
        pollfd fds[2] = {{inFd_, POLLIN, 0}, {signals::WakeFd(), POLLIN, 0}};
        const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
        const int ready = poll(fds, count, static_cast<int>(std::min<std::int64_t>(left, INT_MAX)));
        if (ready < 0 && errno != EINTR) End(129);
        if (count == 2 && (fds[1].revents & POLLIN) != 0) signals::DrainWakeFd();
        // The terminal has gone (its window was closed): nothing more can come.
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) End(128 + SIGHUP);
    }
}

void TerminalConsole::HandleSignals() {
    if (!ownSignals_) return;
    if (const int sig = signals::EndSignal(); sig != 0) End(128 + sig);
    if (signals::TakeSuspend()) Suspend();
    if (signals::TakeContinue()) {
        // Stopped and continued from outside: the modes may have been changed.
        Reenter();
    }
    if (signals::TakeResize()) Resized();
}

void TerminalConsole::ReadPendingInput() {
    for (;;) {
        bool gotSomething = false;
        const std::optional<InputEvent> event = ReadOne(gotSomething);
        if (!gotSomething) return;
        if (event) pending_.push_back(*event);
    }
}

// One read from curses; gotSomething false when nothing was there.
std::optional<InputEvent> TerminalConsole::ReadOne(bool& gotSomething) {
    wint_t ch = 0;
    const int kind = wget_wch(stdscr, &ch);
    gotSomething = kind != ERR;
    if (!gotSomething) return std::nullopt;
    const KeyMeaning meaning = kind == KEY_CODE_YES ? MeaningOfFunctionKey(static_cast<int>(ch))
                                                    : MeaningOfCharacter(static_cast<std::uint32_t>(ch));
    switch (meaning.kind) {
        case KeyKind::Key: return InputEvent{false, meaning.code};
        case KeyKind::Drop: return std::nullopt;
        case KeyKind::Interrupt: End(130);
        case KeyKind::Suspend: Suspend(); return std::nullopt;
        case KeyKind::Escape: {
            // More at once after Esc is an Alt chord or a sequence curses
            // does not know: neither is a key of the program.
            wint_t next = 0;
            const int nextKind = wget_wch(stdscr, &next);
            if (nextKind == ERR) return InputEvent{false, meaning.code};
            if (nextKind == OK && (next == '[' || next == 'O')) SkipSequence(next == '[');
            return std::nullopt;
        }
        case KeyKind::Mouse: {
            MEVENT mouse{};
            if (getmouse(&mouse) != OK) return std::nullopt;
            if (const auto code = MouseCode(mouse.bstate)) return InputEvent{true, *code};
            return std::nullopt;
        }
        case KeyKind::Resize: Resized(); return std::nullopt;
    }
    return std::nullopt;
}

// The rest of an unknown escape sequence: up to its final character for
// "Esc [", one character for "Esc O".
void TerminalConsole::SkipSequence(bool controlSequence) {
    for (int i = 0; i < 32; ++i) {
        wint_t ch = 0;
        const int kind = wget_wch(stdscr, &ch);
        if (kind != OK) return;
        if (!controlSequence || (ch >= 0x40 && ch <= 0x7E)) return;
    }
}

void TerminalConsole::Suspend() {
    // A terminal that is not the process's own (a test's pseudo-terminal)
    // has no shell to come back to.
    if (!ownSignals_) return;
    if (sound_) sound_->Silence();
    signals::ClearCrashReset();
    mousemask(0, nullptr);
    endwin();
    std::fflush(out_);
    signals::StopProcess();
    signals::TakeContinue();  // this resume is handled here
    ArmCrashReset();
    Reenter();
}

// Back on the terminal after a stop: its modes, the mouse, its size and the
// whole screen again.
void TerminalConsole::Reenter() {
    reset_prog_mode();
    mousemask(static_cast<mmask_t>(MouseEventsWanted()), nullptr);
    UpdateSize();
    Redraw();
}

// Takes the terminal's size as it is now; true when it changed.
bool TerminalConsole::UpdateSize() {
    winsize ws{};
    if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS)) {
        resizeterm(ws.ws_row, ws.ws_col);
    }
    const Size now{LINES, COLS};
    if (now == size_) return false;
    size_ = now;
    return true;
}

void TerminalConsole::Resized() {
    if (UpdateSize()) Redraw();
}

void TerminalConsole::End(int status) { throw screen::ProgramEnd{status, {}, {}, 7, 0}; }

// ---- The process's own terminal -------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
#define KEMI_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEMI_LEAK_CHECKED 1
#endif
#endif
#ifdef KEMI_LEAK_CHECKED
// The sanitizer build: curses keeps its table of colour pairs (a search tree)
// until the process ends; that is the library's way, not a leak here.
extern "C" const char* __lsan_default_suppressions() { return "leak:libncursesw.so\nleak:tsearch\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

std::unique_ptr<TerminalConsole> OpenTerminal(bool quiet) {
    TerminalConsole::Setup setup;
    setup.sound = OpenSoundDevice(quiet);
    return std::make_unique<TerminalConsole>(std::move(setup));
}

}  // namespace kemi::terminal
