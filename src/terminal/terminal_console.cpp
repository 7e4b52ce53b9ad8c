// The console on a real terminal: its lifetime (set-up, giving the terminal
// back, suspending and resuming) and its waits (keys, the mouse, signals and
// resizes). The screen itself is the display's.
#include "terminal/terminal_console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "screen/ending.h"
#include "text/cp437.h"
#include "terminal/cells.h"
#include "terminal/locale.h"
#include "terminal/signals.h"

namespace kemi::terminal {

using screen::InputEvent;

// ---- Set-up and restoring ------------------------------------------------

TerminalConsole::TerminalConsole(Setup setup)
    : inFd_(fileno(setup.in)),
      outFd_(fileno(setup.out)),
      ownSignals_(setup.handleSignals),
      sound_(std::move(setup.sound)) {
    const bool utf8 = SetUpLocale(setup.utf8);
    haveShellModes_ = tcgetattr(inFd_, &shellModes_) == 0;
    // Our handlers go in first: curses installs its own only where it finds
    // the default action.
    if (ownSignals_ && !signals::Install()) throw TerminalError("cannot set up signal handling");
    try {
        display_ = std::make_unique<TerminalDisplay>(setup.in, setup.out, setup.termType, utf8, setup.colours);
        input_ = std::make_unique<TerminalInput>(inFd_);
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
    Silence();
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

// A sound goes to the device at the next wait, once the frame it comes with
// has been drawn (or at once where keys are waiting): the device's start,
// its thread and its library, never holds a frame up. A later sound before
// then takes its place, as it would cut it on the device.
void TerminalConsole::Play(std::span<const screen::Note> notes) {
    if (!sound_) return;
    heldSound_.assign(notes.begin(), notes.end());
    soundHeld_ = true;
}

void TerminalConsole::PlayHeldSound() {
    if (!soundHeld_) return;
    soundHeld_ = false;
    sound_->Play(heldSound_);
}

void TerminalConsole::Silence() {
    soundHeld_ = false;
    if (sound_) sound_->Silence();
}

std::int64_t TerminalConsole::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A frame goes out at once, unless keys are already waiting: then the
// program takes them without waiting, and the frame goes out before its next
// wait (so that a burst of keys is answered by the screen after the last).
void TerminalConsole::Show(const screen::Frame& frame) {
    if (!active_) return;
    display_->Keep(frame.cells, frame.cursor);
    if (pending_.empty()) display_->Draw();
}

// ---- Waiting -----------------------------------------------------------------

std::optional<InputEvent> TerminalConsole::Poll(int timeoutMs) {
    const std::int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    return WaitFor(deadline, true);
}

void TerminalConsole::Sleep(int ms) { WaitFor(NowMs() + std::max(ms, 0), false); }

// Waits until the deadline (-1: none) or, when wantInput, the first input
// event. Keys that come while sleeping, or while the terminal is too small
// to show the screen, are kept for the next Poll that can show it; signals
// and keys that end or suspend the program are acted on at once. The screen
// is drawn before the wait.
std::optional<InputEvent> TerminalConsole::WaitFor(std::int64_t deadline, bool wantInput) {
    if (!active_) return std::nullopt;  // the terminal has been given back
    for (bool first = true;; first = false) {
        HandleSignals();
        TakeInput([&](std::vector<Decoded>& out) { input_->Expire(NowMs(), out); });
        // Keys wait while the screen cannot be shown: none acts unseen.
        if (wantInput && !pending_.empty() && !display_->TooSmall()) {
            PlayHeldSound();
            const InputEvent event = pending_.front();
            pending_.pop_front();
            return event;
        }
        // How long to wait (-1: for ever); past the deadline, still one look
        // at what has come.
        const std::int64_t now = NowMs();
        std::int64_t wait = deadline < 0 ? -1 : std::max<std::int64_t>(deadline - now, 0);
        if (wait == 0 && !first) return std::nullopt;
        if (const std::optional<std::int64_t> decide = input_->Deadline()) {
            const std::int64_t untilDecided = std::max<std::int64_t>(*decide - now, 0);
            wait = wait < 0 ? untilDecided : std::min(wait, untilDecided);
        }
        if (wait != 0) display_->Draw();
        PlayHeldSound();
        // Keys beyond what the program can take stay with the terminal.
        const bool room = pending_.size() < MaxPendingEvents;
        pollfd fds[2] = {{room ? inFd_ : -1, POLLIN, 0}, {signals::WakeFd(), POLLIN, 0}};
        // An ending signal from here to the end of poll is left to this wait.
        if (ownSignals_) signals::SetWaiting(true);
        const int ready = poll(fds, 2, static_cast<int>(std::min<std::int64_t>(wait, INT_MAX)));
        if (ownSignals_) signals::SetWaiting(false);
        if (ready < 0 && errno != EINTR) End(screen::StatusForSignal(SIGHUP));
        if ((fds[1].revents & POLLIN) != 0) signals::DrainWakeFd();
        if ((fds[0].revents & POLLIN) != 0) {
            bool open = true;
            TakeInput([&](std::vector<Decoded>& out) { open = input_->Read(NowMs(), out); });
            if (!open) End(screen::StatusForSignal(SIGHUP));
        } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            // The terminal has gone (its window was closed): nothing more can come.
            End(screen::StatusForSignal(SIGHUP));
        }
    }
}

void TerminalConsole::HandleSignals() {
    if (!ownSignals_) return;
    if (const int sig = signals::EndSignal(); sig != 0) End(screen::StatusForSignal(sig));
    if (signals::TakeSuspend()) Suspend();
    if (signals::TakeContinue()) {
        // Stopped and continued from outside: the modes may have been changed.
        Reenter();
    }
    if (signals::TakeResize()) Resized();
}

// The events that decode makes: keys and the mouse are kept for the
// program; Ctrl-C and Ctrl-Z act at once.
template <typename Decode>
void TerminalConsole::TakeInput(Decode decode) {
    decoded_.clear();
    decode(decoded_);
    for (const Decoded& event : decoded_) {
        switch (event.kind) {
            case Decoded::Kind::Key: pending_.push_back(InputEvent{false, event.code}); break;
            case Decoded::Kind::Mouse: pending_.push_back(InputEvent{true, event.code}); break;
            case Decoded::Kind::Interrupt: End(screen::StatusInterrupted);
            case Decoded::Kind::Suspend: Suspend(); break;
        }
    }
}

void TerminalConsole::Suspend() {
    // A terminal that is not the process's own (a test's pseudo-terminal)
    // has no shell to come back to.
    if (!ownSignals_) return;
    Silence();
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

void TerminalConsole::End(int status) {
    throw screen::Stopped{screen::Ending{screen::EndKind::Signal, status, {}, {}, 7, 0}};
}

// ---- The process's own terminal -------------------------------------------

std::unique_ptr<TerminalConsole> OpenTerminal(bool quiet, bool utf8, ColourChoice colours) {
    TerminalConsole::Setup setup;
    setup.utf8 = utf8;
    setup.colours = colours;
    setup.sound = OpenSoundDevice(quiet);
    return std::make_unique<TerminalConsole>(std::move(setup));
}

}  // namespace kemi::terminal
