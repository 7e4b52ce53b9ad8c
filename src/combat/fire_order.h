// Reading a fire order: "10 2P1 P2 4 DI" is the range 10, then entries of an
// optional count and a weapon code. The range is read first, then one entry
// at a time, so that each entry can be fired before the next is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kemi::combat {

constexpr std::size_t FireOrderLength = 40;  // characters of the answer that count
constexpr std::size_t RangeWordLength = 6;
constexpr std::size_t CodeLength = 3;
constexpr std::uint32_t MaxCount = 9999;     // so that every report field fits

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

// The range word taken from the front of the order: the range, or the notice
// that refuses it.
struct RangeReading {
    std::optional<int> range;  // 0..100
    std::string notice;        // when refused
};
RangeReading ReadRange(std::string& line);

struct FireEntry {
    std::uint16_t count = 1;
    std::string code;  // cut to 3 characters
    int weapon = 0;    // 1..21 in the WeaponTable
};

// One entry taken from the front of the order.
struct EntryReading {
    enum class Kind { Fire, UnknownCode, CountTooLarge };
    Kind kind = Kind::Fire;
    FireEntry entry;       // count valid for Fire only
    std::string asTyped;   // the count's digits and the code, as typed (CountTooLarge)
};
// line must not be empty; every call takes at least one character from it.
EntryReading ReadEntry(std::string& line);

}  // namespace kemi::combat
