// The console that keeps the turn on disk as the person plays. Each turn
// shown is written at once, except in a burst of keys (a paste, a held
// key): there it is written at most every WriteEveryMs, and the turn held
// meanwhile is written as soon as no key waits, before a sleep, and at the
// end. A burst of 10,000 steps then costs a few writes, not 10,000 synced
// ones; a kill in the middle of it leaves a whole turn of at most
// WriteEveryMs before.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "rules/schedule.h"
#include "screen/console.h"
#include "terminal/kept_turn_file.h"

namespace kemi::terminal {

class KeepingConsole final : public screen::Console {
public:
    static constexpr std::int64_t WriteEveryMs = 200;

    KeepingConsole(screen::Console& inner, KeptTurnFile& kept) : inner_(inner), kept_(kept) {}

    // The turn shown after a command or at a turn's end.
    void Keep(const movement::Turn& turn, bool colour) {
        held_ = Held{turn, colour};
        const std::int64_t now = inner_.NowMs();
        if (!lastWriteMs_ || now - *lastWriteMs_ >= WriteEveryMs) WriteHeld();
    }
    // Writes the turn held, if any.
    void WriteHeld() {
        if (!held_) return;
        kept_.Keep(held_->turn, held_->colour);
        held_.reset();
        lastWriteMs_ = inner_.NowMs();
    }

    // The farewell: the turn held is not to be kept.
    void Drop() { held_.reset(); }

    void Show(const screen::Frame& frame) override { inner_.Show(frame); }
    std::optional<screen::InputEvent> Poll(int timeoutMs) override {
        if (held_) {
            if (std::optional<screen::InputEvent> next = inner_.Poll(0)) return next;
            WriteHeld();
        }
        return inner_.Poll(timeoutMs);
    }
    void Sleep(int ms) override {
        WriteHeld();
        inner_.Sleep(ms);
    }
    void Play(std::span<const screen::Note> notes) override { inner_.Play(notes); }
    std::int64_t NowMs() override { return inner_.NowMs(); }

private:
    struct Held {
        movement::Turn turn;
        bool colour;
    };

    screen::Console& inner_;
    KeptTurnFile& kept_;
    std::optional<Held> held_;
    std::optional<std::int64_t> lastWriteMs_;
};

}  // namespace kemi::terminal
