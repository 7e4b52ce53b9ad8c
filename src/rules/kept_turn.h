// The turn kept between runs, as text: one format for every front end (the
// web page's storage, the terminal's state file). JSON, versioned:
//
//   {"version":2,"speeds":[5,10,31],"impulse":7,"colour":"colour",
//    "tableCode":"k3v9...","tablePort":8032}
//
// speeds: the listed speeds (1..32, each once, at most 32); impulse: 0..32
// (0: no turn under way, the next one's speeds come next); colour: "colour"
// or "mono", the scheme the turn was shown in; tableCode and tablePort (both
// or neither): the table a host serves the turn at, so that a host started
// again keeps its link. The moves made follow from the speeds and the
// impulse and are not kept.
//
// Earlier texts still read: version 1 (the same without the table, with
// "movesMade", 32 counts, each 0..s), and the web page's first shape
// (version 1 without "version" and "colour").
//
// A kept turn comes from outside the program: the reader trusts nothing in
// it, takes at most MaxKeptTurnBytes and gives the turn with its moves
// counted again from its speeds and impulse.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "rules/schedule.h"

namespace kemi::movement {

constexpr int KeptTurnVersion = 2;
// Far more than the longest turn written (about 300 bytes).
constexpr std::size_t MaxKeptTurnBytes = 4096;
// A table code: 16 to 64 of the letters a..z and the digits.
constexpr std::size_t MinTableCodeLength = 16;
constexpr std::size_t MaxTableCodeLength = 64;

// Where a host serves its table: the code in its link and its port.
struct TableKey {
    std::string code;
    int port = 0;
    friend bool operator==(const TableKey&, const TableKey&) = default;
};

struct KeptTurn {
    Turn turn;
    std::optional<bool> colour;  // true: colour; false: monochrome; none: not kept
    std::optional<TableKey> table;
    friend bool operator==(const KeptTurn&, const KeptTurn&) = default;
};

// Whether a code can stand in a kept turn (and so in a link).
bool IsTableCode(std::string_view code);

// The text of a kept turn (one line, no line end). A table whose code or
// port cannot be kept is left out.
std::string WriteKeptTurn(const Turn& turn, bool colour, const std::optional<TableKey>& table = std::nullopt);

// The turn in text, or nothing when the text is not one: longer than
// MaxKeptTurnBytes, not the format above, another version, a value out of
// range, a speed listed twice.
std::optional<KeptTurn> ReadKeptTurn(std::string_view text);

}  // namespace kemi::movement
