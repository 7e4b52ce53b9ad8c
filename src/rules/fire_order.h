// Reading a fire order: "10 2P1 P2 4 DI" is the range 10, then entries of an
// optional count and a weapon code. ParseFireOrder reads a typed line the
// way every front end reads it, into the range, the entries to fire and the
// problems found, each with the text the screens show for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/weapons.h"

namespace kemi::combat {

constexpr std::size_t FireOrderLength = 40;  // characters of the typed line that count
constexpr std::size_t RangeWordLength = 6;
constexpr std::uint32_t MaxCount = 65535;    // the most a count holds

// ---- Words and numbers --------------------------------------------------------

bool IsDigit(char c);
// Removes the first blank-separated word from the front of line (blanks at
// both ends dropped first) and returns it; blanks after the word's own
// separator stay at the front of line.
std::string NextWord(std::string& line);
// Blanks at both ends dropped; then the decimal digits at the front of line
// are removed and their value returned, or defaultValue when there are none.
// A value too large for 32 bits comes back as the largest 32-bit value.
std::uint32_t LeadingNumber(std::string& line, std::uint32_t defaultValue);
// The whole text as a whole number: an optional sign and at least one digit,
// nothing else. Values beyond 32 bits are held at the 32-bit limits.
std::optional<std::int32_t> WholeNumber(std::string_view text);

// ---- The fire order --------------------------------------------------------

struct FireEntry {
    std::uint16_t count = 1;  // 0..MaxCount
    std::string code;         // cut to 3 characters
    int weapon = 0;           // its number in the table of charts it was read against
};

// Something in the order that is not fired, with what the screens say.
struct OrderProblem {
    enum class Kind {
        InvalidRange,   // the range word is not a whole number from 0 up
        RangeTooLarge,  // above 100
        UnknownCode,    // no chart has the code
        CountTooLarge,  // a known code with a count above MaxCount
    };
    Kind kind;
    // The range problems: the whole notice ("Invalid range value:  10P1",
    // "This program has a maximum range of 100 hexes"). The entry problems:
    // the first line of their box ("Unrecognized weapon in firing list:",
    // "Count too large in firing list:"), which then shows asTyped in quotes.
    std::string message;
    // As typed (upper-cased): the range word, the code cut to 3, or the
    // count's digits with the code.
    std::string asTyped;

    bool AboutTheRange() const { return kind == Kind::InvalidRange || kind == Kind::RangeTooLarge; }
};

struct FireOrder {
    std::string line;                    // as read: the first 40 characters, upper-cased
    std::optional<int> range;            // 0..100; nothing for an empty line or a refused range
    std::vector<FireEntry> entries;      // to be fired, in the order typed
    std::vector<OrderProblem> problems;  // in the order found; a refused range is the only one
};

// Reads a typed fire order: only its first 40 characters count, and letters
// are read in upper case. The range comes first; when it is refused nothing
// after it is read. Then entry after entry: an unknown code and a count too
// large are problems, and the rest of the order is still read. An empty line
// gives no range and no problem. Codes are looked up in charts.
FireOrder ParseFireOrder(std::string_view typed, const ChartTable& charts = BuiltInCharts());

}  // namespace kemi::combat
