// The console for people: the screen on a real terminal through ncursesw,
// keys and the mouse from it, tones on the sound device, and the signals
// that suspend, resize or end the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>
#include <vector>

#include "screen/console.h"
#include "terminal/cells.h"
#include "terminal/display.h"
#include "terminal/input.h"
#include "terminal/screen_side.h"
#include "terminal/sound.h"

namespace kemi::terminal {

// Why standard input and output cannot carry the program's screen, or
// nothing when they can. Changes nothing on the terminal, so the caller can
// still write one line to standard error and leave.
std::optional<std::string> TerminalProblem();

class TerminalConsole final : public TerminalScreen {
public:
    struct Setup {
        std::FILE* in = stdin;     // keys come from here
        std::FILE* out = stdout;   // the screen goes here
        const char* termType = nullptr;  // nullptr: $TERM
        // Answer the signals (those that end a process, SIGTSTP, SIGCONT,
        // SIGWINCH and the crash signals) for the real terminal; off for a
        // terminal that is not the process's own (benchmarks, tests on a
        // pseudo-terminal).
        bool handleSignals = true;
        std::unique_ptr<SoundDevice> sound;  // nullptr: silent
        // UTF-8 whatever the locale says; otherwise as the locale says.
        bool utf8 = false;
        ColourChoice colours;
    };

    // Takes over the terminal: the locale (UTF-8 or not), curses in raw mode
    // on the alternate screen, colours, the mouse, the signal handlers.
    // Throws TerminalError when curses cannot drive it (nothing is changed
    // then).
    explicit TerminalConsole(Setup setup);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void Show(const screen::Frame& frame) override;
    // Keys and mouse events after the key table; Ctrl-C throws
    // screen::Stopped (130), and so does every signal that ends a process
    // (128 + its number; outside a wait it ends the program at once); Ctrl-Z
    // and SIGTSTP suspend; resizes and resumes redraw. The timeout holds
    // whatever comes in between. While the terminal is too small for the
    // screen, keys are held until it is large enough again.
    std::optional<screen::InputEvent> Poll(int timeoutMs) override;
    // Sleeps ms, keeping keys for later; the end signals throw as in Poll.
    void Sleep(int ms) override;
    void Play(std::span<const screen::Note> notes) override;
    std::int64_t NowMs() override;

    // Gives the terminal back as it was: normal screen, modes, cursor, no
    // mouse; silences the sound. Safe to call more than once.
    void Restore() override;
    // After Restore: writes text on the person's own terminal in the PC
    // colours fore on back where it has colours (7 on 0 too: light grey on
    // black, whatever the terminal's own colours), then two line ends.
    void WriteFarewell(const std::string& cp437Text, int fore, int back) override;
    // CP437 text as this terminal can show it outside the screen, such as a
    // message on standard error (UTF-8, or ASCII look-alikes, as the screen);
    // line ends stay line ends.
    std::string ForTerminal(const std::string& cp437Text) const override;

    ColourMode Colours() const { return display_->Colours(); }
    bool Utf8() const { return display_->Utf8(); }

private:
    void ArmCrashReset();

    // Waiting.
    std::optional<screen::InputEvent> WaitFor(std::int64_t deadline, bool wantInput);
    void HandleSignals();
    template <typename Decode>
    void TakeInput(Decode decode);
    void Suspend();
    void Reenter();
    void PlayHeldSound();
    void Silence();
    void Resized();
    [[noreturn]] void End(int status);

    int inFd_;
    int outFd_;
    bool ownSignals_;
    std::unique_ptr<SoundDevice> sound_;
    std::vector<screen::Note> heldSound_;  // played at the next wait, when soundHeld_
    bool soundHeld_ = false;
    std::unique_ptr<TerminalDisplay> display_;
    std::unique_ptr<TerminalInput> input_;
    bool active_ = false;
    termios shellModes_{};
    bool haveShellModes_ = false;

    // Read, not yet delivered; at most MaxPendingEvents (a long paste waits
    // with the terminal for the program to take what came before it).
    static constexpr std::size_t MaxPendingEvents = 1 << 17;
    std::deque<screen::InputEvent> pending_;
    std::vector<Decoded> decoded_;  // one read's events, before they are sorted
};

// The console on the process's own terminal (standard input and output),
// with the sound device (silent when quiet), in UTF-8 where the locale says
// so or utf8 asks for it, in the colours chosen. Throws TerminalError.
std::unique_ptr<TerminalConsole> OpenTerminal(bool quiet, bool utf8, ColourChoice colours = {});

}  // namespace kemi::terminal
