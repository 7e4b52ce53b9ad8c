// The string helpers every layer shares: padding and cutting to a width,
// upper case, stripping a character from the ends, numbers as text and the
// one reading of digits. Pure; code page 437 bytes pass through unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kemi::text {

std::string LeftJustify(std::string_view text, int n, char ch);
std::string RightJustify(std::string_view text, int n, char ch);
std::string UpperCase(std::string_view text);
// One character or KeyCode upper-cased (a..z only; every other code as it is).
constexpr std::uint8_t UpperCaseKey(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}
// Which ends of a text StripChar takes a character from.
enum class Strip : char { Both = 'B', Leading = 'L', Trailing = 'R' };
// ch removed from the ends of text: both (the fire order's words), leading
// only (the rollers' answers) or trailing only.
std::string StripChar(std::string_view text, Strip ends, char ch);
std::string IntToStr(std::int32_t value);
// Digits as a number, for every number the program reads: a text that is
// all digits of base (10, or 16 in either case) and not empty, as its value;
// nothing for any other text (no blanks, no sign), nor for a value beyond 64
// bits.
std::optional<std::uint64_t> DigitsValue(std::string_view text, int base = 10);
// The same, except that a value above most reads as most, so that a run of
// digits of any length is a number.
std::optional<std::uint64_t> DigitsValueAtMost(std::string_view text, std::uint64_t most, int base = 10);
// Takes the text before the first blank off the front of text, with that
// blank; the whole text when it holds no blank.
std::string TakeWord(std::string& text);

}  // namespace kemi::text
