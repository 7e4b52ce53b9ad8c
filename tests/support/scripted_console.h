// A console for tests: input comes from a script, time is virtual, tones are
// logged, and the screen last shown is kept for assertions.
//
// Script timing: an event without a time is "typed when the program waits
// for input", i.e. it arrives at the first Poll that is allowed to wait
// (timeout not 0). An event with a time arrives once the virtual clock has
// reached it, whatever the program does (so keys can be typed during a
// delay). When the script has run out and the program waits for input
// without end, or keeps waiting for more than a minute of virtual time,
// ScriptExhausted is thrown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"

namespace kemi::test {

struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One note of the tone log, or the silence after a sound.
struct ToneEntry {
    int hertz;            // 0 = a rest, or the silence after a sound
    std::int64_t startMs;
    // The note's own length; the silence after a sound lasts until the next
    // sound starts (or until now, for the last), and 0 when that comes first.
    std::int64_t lengthMs;
};

// A sound as the program handed it to the console, at the virtual time it did.
struct PlayedSound {
    std::int64_t atMs;
    std::vector<screen::Note> notes;
};

class ScriptedConsole : public screen::Console {
public:
    // ---- The script ----
    ScriptedConsole& Key(std::uint8_t code);
    ScriptedConsole& Keys(std::string_view text);  // each byte a key
    ScriptedConsole& Mouse(std::uint8_t code);     // 128..133
    ScriptedConsole& KeyAt(std::int64_t atMs, std::uint8_t code);
    ScriptedConsole& MouseAt(std::int64_t atMs, std::uint8_t code);
    // Keys typed one after another, over and over, at every wait for input
    // once the script has run out, so that no wait is left unanswered (for
    // fuzzing). Without them the script's end throws ScriptExhausted.
    ScriptedConsole& RepeatKeys(std::string_view cycle);
    std::size_t Remaining() const { return script_.size(); }
    // Called at the start of every Poll, before the next event is delivered,
    // so once the program has acted on every event delivered before. It may
    // add to the script (the event it adds can be the one this Poll delivers).
    ScriptedConsole& OnPoll(std::function<void()> observer);

    // ---- Console ----
    void Show(const screen::Frame& frame) override;
    std::optional<screen::InputEvent> Poll(int timeoutMs) override;
    void Sleep(int ms) override;
    void Play(std::span<const screen::Note> notes) override;
    std::int64_t NowMs() override { return now_; }
    bool BlinksAnswerCursor() const override { return blinksAnswerCursor_; }
    // A console that blinks the answer editor's cursor by itself, as the page does.
    void SetBlinksAnswerCursor(bool on) { blinksAnswerCursor_ = on; }

    // ---- What the program did ----
    const screen::VideoBuffer& Shown() const { return shown_; }
    const screen::CursorState& ShownCursor() const { return shownCursor_; }
    const screen::View& ShownView() const { return shownView_; }
    int ShowCount() const { return shows_; }
    // Every sound handed over, whole.
    const std::vector<PlayedSound>& Sounds() const { return sounds_; }
    // The sounds as one log of notes, each sound followed by its silence.
    std::vector<ToneEntry> Tones() const;
    void ClearTones() { sounds_.clear(); }
    // Keeps every frame shown, with the virtual time it was shown at.
    struct Frame {
        std::int64_t atMs;
        screen::VideoBuffer screen;
        screen::CursorState cursor;
        screen::View view;
    };
    void RecordFrames(bool on) { recordFrames_ = on; }
    const std::vector<Frame>& Frames() const { return frames_; }
    // How long the program may wait with nothing left in the script before
    // ScriptExhausted is thrown (virtual ms).
    void SetIdleLimit(std::int64_t ms) { idleLimit_ = ms; }

private:
    struct Scripted {
        screen::InputEvent event;
        std::optional<std::int64_t> atMs;
    };
    void Advance(std::int64_t ms);
    void Idle(std::int64_t ms);

    std::deque<Scripted> script_;
    std::function<void()> pollObserver_;
    std::string repeatKeys_;
    std::size_t nextRepeatKey_ = 0;
    std::int64_t now_ = 0;
    std::int64_t idleSince_ = 0;
    std::int64_t idleLimit_ = 60'000;
    screen::VideoBuffer shown_;
    screen::CursorState shownCursor_;
    screen::View shownView_;
    int shows_ = 0;
    std::vector<PlayedSound> sounds_;
    bool recordFrames_ = false;
    bool blinksAnswerCursor_ = false;
    std::vector<Frame> frames_;
};

// ---- Reading a screen ----

// The text of a row (1..25) as UTF-8, all 80 columns.
std::string RowText(const screen::VideoBuffer& screen, int row);
// len cells from (col, row) as UTF-8.
std::string TextAt(const screen::VideoBuffer& screen, int col, int row, int len);
// The CP437 bytes of len cells from (col, row).
std::string BytesAt(const screen::VideoBuffer& screen, int col, int row, int len);
int ForeAt(const screen::VideoBuffer& screen, int col, int row);
int BackAt(const screen::VideoBuffer& screen, int col, int row);
// The whole screen as 25 lines of UTF-8 text, for failure messages.
std::string ScreenDump(const screen::VideoBuffer& screen);

}  // namespace kemi::test
