// The terminal's bytes, as any terminal or a person pasting anything may send
// them, read by the input decoder in pieces at chosen times, as kemi's reader
// calls it: the decoder is woken at each deadline it names, and between the
// pieces time passes. After every call:
//
// - no byte is held past its deadline: a deadline is always still to come,
//   and never further than the longest patience after the newest byte;
// - the bytes held stay bounded: the time alone never lets out more events
//   than a sequence can hold bytes;
// - every event is a key, a mouse button (128 to 133), Ctrl-C or Ctrl-Z;
//
// and at the end, once the time has passed, every input is decided: nothing
// is held and no deadline is left.
//
// The input: the first byte picks the key table (the common sequences
// alone, or with a terminal's own that shadow some of them); then pieces,
// each a byte of time (the low four bits pick how long passes before it, the
// next one whether the reader is late and misses the deadlines in between),
// a byte of length (0 to 15) and that many bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal/decoder.h"
#include "terminal/keys.h"

namespace {

using kemi::terminal::Decoded;
using kemi::terminal::InputDecoder;
using kemi::terminal::KeySequence;

constexpr std::int64_t Longest = std::max(InputDecoder::EscapeDelayMs, InputDecoder::SequencePatienceMs);
// More than any sequence holds (a key's, a mouse report, one dropped by its
// form); what one expiry lets out is at most what was held.
constexpr std::size_t MostHeld = 64;

constexpr std::array<std::int64_t, 16> Gaps = {
    0, 0, 1, 5,
    InputDecoder::EscapeDelayMs - 1, InputDecoder::EscapeDelayMs, InputDecoder::EscapeDelayMs + 1, 100,
    InputDecoder::SequencePatienceMs - 1, InputDecoder::SequencePatienceMs, InputDecoder::SequencePatienceMs + 1,
    InputDecoder::SequencePatienceMs + InputDecoder::EscapeDelayMs, 1000, 3, 30, 7};

// A terminal's own sequences: some the same as common ones with other keys,
// some new, one a prefix of common ones.
constexpr std::array<KeySequence, 5> TerminalKeys = {{
    {"\x1b[A", kemi::screen::keys::Down},
    {"\x1b[11^", kemi::screen::keys::F1},
    {"\x1bOw", kemi::screen::keys::PgUp},
    {"\x1b[2", kemi::screen::keys::Ins},
    {"\x1b" "a", 'a'},
}};

[[noreturn]] void Broken(const char* what, std::int64_t now) {
    std::fprintf(stderr, "decoder: %s (at %lld ms)\n", what, static_cast<long long>(now));
    std::abort();
}

void Check(const InputDecoder& decoder, std::int64_t now, std::int64_t newestByte, const std::vector<Decoded>& events,
           std::size_t from) {
    if (const auto deadline = decoder.Deadline()) {
        if (*deadline <= now) Broken("a byte is held past its deadline", now);
        if (*deadline > newestByte + Longest) Broken("a deadline beyond the longest patience", now);
    }
    for (std::size_t i = from; i < events.size(); ++i) {
        const Decoded& event = events[i];
        switch (event.kind) {
            case Decoded::Kind::Key: break;
            case Decoded::Kind::Mouse:
                if (event.code < 128 || event.code > 133) Broken("a mouse event with no button's code", now);
                break;
            case Decoded::Kind::Interrupt:
            case Decoded::Kind::Suspend:
                if (event.code != 0) Broken("a signal with a key code", now);
                break;
            default: Broken("an event of no kind", now);
        }
    }
}

// The reader's wake-ups at every deadline up to `until`.
void WakeUntil(InputDecoder& decoder, std::int64_t until, std::int64_t& now, std::int64_t newestByte,
               std::vector<Decoded>& events) {
    for (int wakes = 0; wakes < 1000; ++wakes) {
        const auto deadline = decoder.Deadline();
        if (!deadline || *deadline > until) return;
        now = *deadline;
        const std::size_t before = events.size();
        decoder.Expire(now, events);
        if (events.size() - before > MostHeld) Broken("an expiry let out more than a sequence holds", now);
        Check(decoder, now, newestByte, events, before);
    }
    Broken("the deadlines never end", now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<KeySequence> terminal;
    if ((data[0] & 1) != 0) terminal.assign(TerminalKeys.begin(), TerminalKeys.end());
    InputDecoder decoder(terminal);

    std::vector<Decoded> events;
    std::int64_t now = 1000, newestByte = now;
    std::size_t i = 1;
    while (i + 1 < size) {
        const std::uint8_t timing = data[i];
        const std::size_t length = std::min<std::size_t>(data[i + 1] & 15, size - i - 2);
        const std::string_view bytes(reinterpret_cast<const char*>(data + i + 2), length);
        i += 2 + length;

        const std::int64_t at = now + Gaps[timing & 15];
        if ((timing & 16) == 0) WakeUntil(decoder, at - 1, now, newestByte, events);
        now = at;
        newestByte = now;
        const std::size_t before = events.size();
        decoder.Feed(bytes, now, events);
        if (events.size() - before > bytes.size() + MostHeld) Broken("a read let out more events than it could", now);
        Check(decoder, now, newestByte, events, before);
    }
    WakeUntil(decoder, now + 10 * Longest, now, newestByte, events);
    if (decoder.Deadline()) Broken("an input left undecided", now);
    return 0;
}
