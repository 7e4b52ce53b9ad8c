// Reads arbitrary bytes as a kept turn. A crash, a hang, an exception or a
// sanitizer report is a failure; so is a turn read that breaks the reader's
// promises: its values in range, its moves those its impulse fixes, and its
// text written again reading back as the same turn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rules/kept_turn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kemi::movement;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto kept = ReadKeptTurn(text);
    if (!kept) return 0;
    const Turn& turn = kept->turn;
    if (size > MaxKeptTurnBytes || turn.impulse < 0 || turn.impulse > Impulses || turn.speeds[0]) std::abort();
    if (turn != TurnAt(turn.speeds, turn.impulse)) std::abort();
    const auto again = ReadKeptTurn(WriteKeptTurn(turn, kept->colour.value_or(true)));
    if (!again || again->turn != turn) std::abort();
    return 0;
}
