// The console on a real terminal: its lifetime (set-up, giving the terminal
// back, suspending and resuming) and its waits (keys, the mouse, signals and
// resizes). The screen itself is the display's.
#include "terminal/terminal_console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#include "screen/program_end.h"
#include "terminal/keys.h"
#include "terminal/signals.h"

namespace kemi::terminal {

using screen::InputEvent;

namespace {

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
    const bool utf8 = SetUpLocale();
    haveShellModes_ = tcgetattr(inFd_, &shellModes_) == 0;
    // Our handlers go in first: curses installs its own only where it finds
    // the default action.
    if (ownSignals_ && !signals::Install()) throw TerminalError("cannot set up signal handling");
    try {
        display_ = std::make_unique<TerminalDisplay>(in_, out_, setup.termType, utf8);
    } catch (...) {
        if (ownSignals_) signals::Remove();
        throw;
    }
    active_ = true;
    ArmCrashReset();
}

TerminalConsole::~TerminalConsole() { Restore(); }

// What a crash writes before it dies.
void TerminalConsole::ArmCrashReset() {
    if (!ownSignals_ || !haveShellModes_) return;
    signals::SetCrashReset(outFd_, display_->ResetBytes(), inFd_, shellModes_);
}

void TerminalConsole::Restore() {
    if (!active_) return;
    active_ = false;
    if (sound_) sound_->Silence();
    if (ownSignals_) signals::ClearCrashReset();
    display_->Leave();
    if (ownSignals_) signals::Remove();
}

void TerminalConsole::WriteFarewell(const std::string& cp437Text, int fore, int back) {
    Restore();
    display_->WriteFarewell(cp437Text, fore, back);
}

std::string TerminalConsole::ForTerminal(const std::string& cp437Text) const {
    return display_->ForTerminal(cp437Text);
}

void TerminalConsole::Play(std::span<const screen::Note> notes) {
    if (sound_) sound_->Play(notes);
}

std::int64_t TerminalConsole::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalConsole::Show(const screen::VideoBuffer& screen, const screen::CursorState& cursor) {
    if (!active_) return;
    display_->Keep(screen, cursor);
    display_->Draw();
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
    display_->Leave();
    signals::StopProcess();
    signals::TakeContinue();  // this resume is handled here
    ArmCrashReset();
    Reenter();
}

// Back on the terminal after a stop: its modes, the mouse, its size and the
// whole screen again.
void TerminalConsole::Reenter() {
    display_->Reenter();
    display_->UpdateSize(outFd_);
    display_->Redraw();
}

void TerminalConsole::Resized() {
    if (display_->UpdateSize(outFd_)) display_->Redraw();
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
