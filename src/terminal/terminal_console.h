// The console for people: the screen on a real terminal through ncursesw,
// keys and the mouse from it, tones on the sound device, and the signals
// that suspend, resize or end the program.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <termios.h>

#include "screen/console.h"
#include "terminal/cells.h"
#include "terminal/sound.h"

namespace kemi::terminal {

// The terminal cannot be driven (curses could not set it up).
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why standard input and output cannot carry the program's screen, or
// nothing when they can. Changes nothing on the terminal, so the caller can
// still write one line to standard error and leave.
std::optional<std::string> TerminalProblem();

class TerminalConsole final : public screen::Console {
public:
    struct Setup {
        std::FILE* in = stdin;     // keys come from here
        std::FILE* out = stdout;   // the screen goes here
        const char* termType = nullptr;  // nullptr: $TERM
        // Answer SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH and the
        // crash signals (the real terminal); off for a terminal that is not
        // the process's own (benchmarks, tests on a pseudo-terminal).
        bool handleSignals = true;
        std::unique_ptr<SoundDevice> sound;  // nullptr: silent
    };

    // Takes over the terminal: the locale, curses in raw mode on the
    // alternate screen, colours, the mouse, the signal handlers. Throws
    // TerminalError when curses cannot drive it (nothing is changed then).
    explicit TerminalConsole(Setup setup);
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void Show(const screen::VideoBuffer& screen, const screen::CursorState& cursor) override;
    // Keys and mouse events after the key table; Ctrl-C, SIGINT, SIGTERM and
    // SIGHUP throw screen::ProgramEnd (130, 130, 143, 129); Ctrl-Z and
    // SIGTSTP suspend; resizes and resumes redraw. The timeout holds
    // whatever comes in between.
    std::optional<screen::InputEvent> Poll(int timeoutMs) override;
    // Sleeps ms, keeping keys for later; the end signals throw as in Poll.
    void Sleep(int ms) override;
    void Play(std::span<const screen::Note> notes) override;
    std::int64_t NowMs() override;

    // Gives the terminal back as it was: normal screen, modes, cursor, no
    // mouse; silences the sound. Safe to call more than once.
    void Restore();
    // After Restore: writes text on the person's own terminal in the PC
    // colours fore on back where it has colours (plain for 7 on 0), then
    // two line ends.
    void WriteFarewell(const std::string& cp437Text, int fore, int back);
    // CP437 text as this terminal can show it outside the screen (UTF-8, or
    // ASCII look-alikes); line ends stay line ends.
    std::string ForTerminal(const std::string& cp437Text) const;

    ColourMode Colours() const { return colourMode_; }
    bool Utf8() const { return utf8_; }

private:
    struct Size {
        int rows = 0, cols = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };

    void SetUpColours();
    short PairOf(std::uint8_t attr);
    void SetUpGlyphs();
    void ArmCrashReset();
    std::string TerminalString(const char* capability) const;

    // Drawing.
    void Render();
    void RenderTooSmall();
    void DrawRow(int row, int firstCol, int lastCol);
    void ShowCursor();
    void Redraw();  // everything again, as after a resize or a resume

    // Waiting.
    std::optional<screen::InputEvent> WaitFor(std::int64_t deadline, bool wantInput);
    void HandleSignals();
    void ReadPendingInput();
    std::optional<screen::InputEvent> ReadOne(bool& gotSomething);
    void SkipSequence(bool controlSequence);
    void Suspend();
    void Reenter();
    bool UpdateSize();
    void Resized();
    [[noreturn]] void End(int status);

    std::FILE* in_;
    std::FILE* out_;
    int inFd_;
    int outFd_;
    bool ownSignals_;
    std::unique_ptr<SoundDevice> sound_;
    void* curses_ = nullptr;  // curses' SCREEN, kept out of this header
    bool active_ = false;
    bool utf8_ = false;
    ColourMode colourMode_ = ColourMode::Mono;
    termios shellModes_{};
    bool haveShellModes_ = false;
    std::array<wchar_t, 256> glyphs_{};     // per CP437 byte
    std::array<short, 256> cellPairs_{};    // per attribute: colour pair, -1 not yet made
    std::array<short, 256> pairOfLook_{};   // per curses back * 16 + fore
    int nextPair_ = 1;
    std::array<unsigned, 256> cellAttrs_{};  // per attribute: bold, reverse
    Size size_{};  // the terminal's size as last seen

    screen::VideoBuffer latest_{};     // what the program last showed
    screen::CursorState latestCursor_{};
    screen::VideoBuffer onTerminal_{};  // what the terminal holds of it
    bool onTerminalValid_ = false;
    bool tooSmallShown_ = false;
    int cursesCursor_ = -1;  // the shape last given to curs_set, -1 unknown
    bool everShown_ = false;

    std::deque<screen::InputEvent> pending_;  // read, not yet delivered
};

// The console on the process's own terminal (standard input and output),
// with the sound device (silent when quiet). Throws TerminalError.
std::unique_ptr<TerminalConsole> OpenTerminal(bool quiet);

}  // namespace kemi::terminal
