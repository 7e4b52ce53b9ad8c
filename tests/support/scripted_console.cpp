/*
 * Plays a script of input to the program under a virtual clock and keeps what the program shows
 * and sounds. Poll takes events from the front of the queue, and the clock moves only when Poll or
 * Sleep moves it, so tests need no real time. Show and Play store copies stamped with that clock,
 * from which Tones later works out the silences.
 */
#include "support/scripted_console.h"

#include <algorithm>
#include <utility>

#include "text/cp437.h"

namespace kemi::test {

ScriptedConsole& ScriptedConsole::Key(std::uint8_t code) {
    script_.push_back({{false, code}, std::nullopt});
    return *this;
}

ScriptedConsole& ScriptedConsole::Keys(std::string_view text) {
    for (unsigned char c : text) Key(c);
    return *this;
}

ScriptedConsole& ScriptedConsole::Mouse(std::uint8_t code) {
    script_.push_back({{true, code}, std::nullopt});
    return *this;
}

// Poll looks only at the front of the queue, so an event waits for those scripted before it even
// when its own time has passed.
ScriptedConsole& ScriptedConsole::KeyAt(std::int64_t atMs, std::uint8_t code) {
    script_.push_back({{false, code}, atMs});
    return *this;
}

ScriptedConsole& ScriptedConsole::MouseAt(std::int64_t atMs, std::uint8_t code) {
    script_.push_back({{true, code}, atMs});
    return *this;
}

ScriptedConsole& ScriptedConsole::RepeatKeys(std::string_view cycle) {
    repeatKeys_ = cycle;
    nextRepeatKey_ = 0;
    return *this;
}

ScriptedConsole& ScriptedConsole::OnPoll(std::function<void()> observer) {
    pollObserver_ = std::move(observer);
    return *this;
}

void ScriptedConsole::Show(const screen::Frame& frame) {
    shown_ = frame.cells;
    shownCursor_ = frame.cursor;
    shownView_ = frame.view;
    ++shows_;
    if (recordFrames_) frames_.push_back({now_, frame.cells, frame.cursor, frame.view});
}

void ScriptedConsole::Advance(std::int64_t ms) {
    if (ms > 0) now_ += ms;
}

void ScriptedConsole::Idle(std::int64_t ms) {
    Advance(ms);
    // Idle time counts from the last event delivered and must exceed the limit: at 60,000 ms,
    // sixty waits of 1,000 pass and the next one throws.
    if (script_.empty() && now_ - idleSince_ > idleLimit_)
        throw ScriptExhausted("the script ran out while the program kept waiting for input");
}

std::optional<screen::InputEvent> ScriptedConsole::Poll(int timeoutMs) {
    if (pollObserver_) pollObserver_();
    if (!script_.empty()) {
        // A copy, since pop_front destroys the queued element before its event is returned.
        const Scripted next = script_.front();
        const bool arrived = next.atMs ? *next.atMs <= now_ : timeoutMs != 0;
        if (arrived) {
            script_.pop_front();
            idleSince_ = now_;
            return next.event;
        }
        // The wait ends early at the event's time. With the clock at 100 and an event at 250,
        // Poll(200) moves to 250 and delivers it, while Poll(100) moves to 200 and returns
        // nothing.
        if (next.atMs && (timeoutMs < 0 || *next.atMs <= now_ + timeoutMs)) {
            now_ = *next.atMs;
            script_.pop_front();
            idleSince_ = now_;
            return next.event;
        }
        Advance(timeoutMs);
        return std::nullopt;
    }
    // A poll with timeout 0 gets no repeated key, and the keys delivered here take no virtual
    // time.
    if (!repeatKeys_.empty() && timeoutMs != 0) {
        const char key = repeatKeys_[nextRepeatKey_++ % repeatKeys_.size()];
        idleSince_ = now_;
        return screen::InputEvent{false, static_cast<std::uint8_t>(key)};
    }
    if (timeoutMs < 0) throw ScriptExhausted("the script ran out while the program waits for a key");
    Idle(timeoutMs);
    return std::nullopt;
}

void ScriptedConsole::Sleep(int ms) {
    if (script_.empty()) {
        Idle(ms);
    } else {
        Advance(ms);
    }
}

void ScriptedConsole::Play(std::span<const screen::Note> notes) {
    sounds_.push_back({now_, std::vector<screen::Note>(notes.begin(), notes.end())});
}

std::vector<ToneEntry> ScriptedConsole::Tones() const {
    std::vector<ToneEntry> out;
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        std::int64_t at = sounds_[i].atMs;
        for (const screen::Note& note : sounds_[i].notes) {
            out.push_back({note.hertz, at, note.ms});
            at += note.ms;
        }
        // Play does not move the clock, so the next sound can start before this one's notes are
        // over. Notes of 100 and 50 ms from time 0 end at 150: a next sound at 400 leaves 250 ms
        // of silence, one at 120 leaves 0.
        const std::int64_t next = i + 1 < sounds_.size() ? sounds_[i + 1].atMs : now_;
        out.push_back({0, at, std::max<std::int64_t>(next - at, 0)});
    }
    return out;
}

std::string RowText(const screen::VideoBuffer& screen, int row) { return TextAt(screen, 1, row, 80); }

std::string TextAt(const screen::VideoBuffer& screen, int col, int row, int len) {
    return text::Cp437ToUtf8(BytesAt(screen, col, row, len));
}

std::string BytesAt(const screen::VideoBuffer& screen, int col, int row, int len) {
    std::string out;
    // Cells past the right edge are dropped, so the result can be shorter than len.
    for (int c = col; c < col + len && c <= screen::ScreenCols; ++c)
        out += static_cast<char>(screen.At(c, row).ch);
    return out;
}

// The low four bits hold the foreground and the bits above them the background: 0x1E is 14 on 1.
int ForeAt(const screen::VideoBuffer& screen, int col, int row) { return screen.At(col, row).attr & 0x0F; }
int BackAt(const screen::VideoBuffer& screen, int col, int row) { return screen.At(col, row).attr >> 4; }

std::string ScreenDump(const screen::VideoBuffer& screen) {
    std::string out;
    for (int row = 1; row <= screen::ScreenRows; ++row) {
        out += (row < 10 ? " " : "") + std::to_string(row) + "|" + RowText(screen, row) + "|\n";
    }
    return out;
}

}  // namespace kemi::test
