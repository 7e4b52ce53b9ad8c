// The turn kept between runs, as text: one format for every front end (the
// web page's storage, the terminal's state file). JSON, versioned:
//
//   {"version":1,"speeds":[5,10,31],"impulse":7,
//    "movesMade":[0,0,...],"colour":"colour"}
//
// speeds: the listed speeds (1..32, each once, at most 32); impulse: 0..32
// (0: no turn under way, the next one's speeds come next); movesMade: 32
// counts, the moves speed s has made (movesMade[s - 1], 0..s); colour:
// "colour" or "mono", the scheme the turn was shown in. The web page's
// earlier shape (the same without "version" and "colour") still reads.
//
// A kept turn comes from outside the program: the reader trusts nothing in
// it, takes at most MaxKeptTurnBytes and gives the turn with its moves
// counted again from its speeds and impulse.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "movement/schedule.h"

namespace kemi::movement {

constexpr int KeptTurnVersion = 1;
// Far more than the longest turn written (about 300 bytes).
constexpr std::size_t MaxKeptTurnBytes = 4096;

struct KeptTurn {
    Turn turn;
    std::optional<bool> colour;  // true: colour; false: monochrome; none: not kept
    friend bool operator==(const KeptTurn&, const KeptTurn&) = default;
};

// The text of a kept turn (one line, no line end).
std::string WriteKeptTurn(const Turn& turn, bool colour);

// The turn in text, or nothing when the text is not one: longer than
// MaxKeptTurnBytes, not the format above, another version, a value out of
// range, a speed listed twice.
std::optional<KeptTurn> ReadKeptTurn(std::string_view text);

}  // namespace kemi::movement
