// The console in a browser page. The page's script (web/page.js) draws the
// screen on a canvas, turns keys, clicks, the wheel and taps into input
// events, keeps time and plays the sounds in Web Audio; this class hands it
// the screens and sounds and takes the events from it. Its waits give the
// browser back its thread (the build's Asyncify), so the program can wait
// deep inside a page as it does on a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "screen/console.h"

namespace kemi::web {

class WebConsole final : public screen::Console {
public:
    // Hands the page what it needs before the first screen: the glyph of
    // each code page 437 byte, the colours, the answer cursor's blink.
    void Open();

    void Show(const screen::Frame& frame) override;
    std::optional<screen::InputEvent> Poll(int timeoutMs) override;
    void Sleep(int ms) override;
    void Play(std::span<const screen::Note> notes) override;
    std::int64_t NowMs() override;
    // The page turns the answer cursor's cell by itself (web/blink.js), so
    // that the program sleeps while an answer is awaited.
    bool BlinksAnswerCursor() const override { return true; }

    // The view of the frame last shown (a tap is read against it).
    const screen::View& ShownView() const { return view_; }
    // Whether the turns are shown in colour (a turn an Esc left is kept so).
    void SetColour(bool colour) { colour_ = colour; }

    // Shows every cell in the high-contrast colour map (screen/contrast.h)
    // from now on, or in its own colours; the screen shown is drawn again.
    void SetHighContrast(bool on);

    // Shows the end of the program on the page (status 0: the farewell; else
    // the message of the stop) and waits until the person starts again.
    void WaitAfterEnd(int status, std::string_view message);

private:
    // The screen as the page draws it: shown_, mapped when high contrast is on.
    const screen::VideoBuffer& Drawn();

    screen::VideoBuffer shown_;
    screen::VideoBuffer drawn_;
    bool highContrast_ = false;
    bool showing_ = false;  // a screen has been shown
    screen::CursorState cursor_;
    screen::View view_;
    bool answerWanted_ = false;
    bool colour_ = true;
};

}  // namespace kemi::web
