// The terminal's bytes as the program's keys and mouse events. A pure
// decoder: bytes go in with the time they were read, events come out; the
// caller reads the terminal and keeps the clock.
//
// - A byte that is no part of a sequence means what the key table says
//   (Enter for CR or LF, a CR LF pair in one read being one Enter).
// - Esc followed by nothing for EscapeDelayMs is the Esc key; a key after
//   that is a key of its own. Esc and a key within EscapeDelayMs (as a
//   terminal sends Alt and a key, in one write) is an Alt chord; the
//   program binds none, so it is dropped whole (Ctrl-C and Ctrl-Z still
//   act). Two Esc together are Alt and whatever the second begins, dropped.
// - Esc [ and Esc O begin a sequence, which may arrive in pieces: it waits
//   for its rest up to SequencePatienceMs after each piece. Sequences in the
//   key table give their key; X10 and SGR mouse reports give their button's
//   code; any other well-formed sequence is dropped whole (also one too
//   long to be a key's, which is not kept while it lasts). A begun sequence
//   left unfinished is dropped whole (a person does not type Esc and [ a
//   few milliseconds apart); one broken by a byte that cannot belong to a
//   sequence is dropped, and that byte counts on its own.
// - When a sequence is split right after its Esc by more than
//   EscapeDelayMs, the Esc has gone out as a key; its rest, coming at once
//   and whole within SequencePatienceMs, still gives the key it names
//   rather than its bytes as letters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "terminal/keys.h"

namespace kemi::terminal {

struct Decoded {
    enum class Kind : std::uint8_t { Key, Mouse, Interrupt, Suspend };
    Kind kind = Kind::Key;
    screen::KeyCode code = 0;
    friend bool operator==(const Decoded&, const Decoded&) = default;
};

class InputDecoder {
public:
    static constexpr std::int64_t EscapeDelayMs = 25;
    static constexpr std::int64_t SequencePatienceMs = 500;

    // The key sequences: the terminal's own first (they win where two give
    // the same bytes), then CommonKeySequences. Sequences that do not begin
    // with Esc are left out: single bytes go by MeaningOfByte.
    explicit InputDecoder(const std::vector<KeySequence>& terminalKeys = {});

    // The bytes of one read, made at nowMs; their events are appended to out.
    void Feed(std::string_view bytes, std::int64_t nowMs, std::vector<Decoded>& out);
    // What the time alone decides by nowMs (an Esc alone, an unfinished
    // sequence); its events are appended to out.
    void Expire(std::int64_t nowMs, std::vector<Decoded>& out);
    // When Expire will next decide something; nothing when no byte waits.
    std::optional<std::int64_t> Deadline() const;

private:
    enum class Match : std::uint8_t { Partial, Complete, Broken };
    struct Result {
        Match match = Match::Partial;
        std::optional<Decoded> event;  // Complete: its event, if any
    };

    void Take(std::string_view bytes, std::int64_t nowMs, std::vector<Decoded>& out);
    void Resolve(std::int64_t nowMs, std::vector<Decoded>& out);
    void Broken(std::int64_t nowMs, std::vector<Decoded>& out);
    void Drop();
    void Plain(std::uint8_t byte, std::int64_t nowMs, std::vector<Decoded>& out);
    Result Classify(std::string_view sequence) const;

    struct Entry {
        std::string bytes;
        screen::KeyCode code;
    };
    std::vector<Entry> table_;

    std::string held_;                 // the undecided start of a sequence, from its Esc
    bool tail_ = false;                // held_ is the rest of a sequence whose Esc has gone out
    bool alt_ = false;                 // held_ came after an Esc of Alt: it is dropped whole
    std::int64_t lastByteAt_ = 0;      // when the last byte of held_ came
    std::int64_t tailUntil_ = -1;      // until when a lone Esc's rest may still come
    bool afterCr_ = false;             // the last byte of this read was a CR
    bool skipping_ = false;            // in a sequence too long to be a key's
};

}  // namespace kemi::terminal
