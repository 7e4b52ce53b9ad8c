/*
 * Stateless helpers on byte strings; widths count bytes. DigitsValue and DigitsValueAtMost share
 * ReadDigits and differ in the limit and in what a value above it gives: nothing, or the limit
 * itself. TakeWord is the one function here that changes its argument.
 */
#include "text/text.h"

#include <limits>

namespace kemi::text {

// ---- Strings ------------------------------------------------------------------

std::string LeftJustify(std::string_view text, int n, char ch) {
    // Tested before the cast, which would turn a negative width into a huge one.
    if (n <= 0) return {};
    const auto width = static_cast<std::size_t>(n);
    if (text.size() >= width) return std::string(text.substr(0, width));
    return std::string(text) + std::string(width - text.size(), ch);
}

std::string RightJustify(std::string_view text, int n, char ch) {
    if (n <= 0) return {};
    const auto width = static_cast<std::size_t>(n);
    // Too long a text loses its end here too: "12345" at width 3 gives "123", not "345".
    if (text.size() >= width) return std::string(text.substr(0, width));
    return std::string(width - text.size(), ch) + std::string(text);
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(UpperCaseKey(static_cast<std::uint8_t>(c)));
    return out;
}

std::string StripChar(std::string_view text, Strip ends, char ch) {
    std::size_t first = 0;
    std::size_t last = text.size();
    if (ends != Strip::Trailing)
        while (first < last && text[first] == ch) ++first;
    // The bound last > first matters when the text is all ch: the first loop has then used it up,
    // and the result is empty.
    if (ends != Strip::Leading)
        while (last > first && text[last - 1] == ch) --last;
    return std::string(text.substr(first, last - first));
}

std::string IntToStr(std::int32_t value) { return std::to_string(value); }


namespace {

int DigitOf(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Every character is checked, also once the value has passed most.
std::optional<std::uint64_t> ReadDigits(std::string_view text, std::uint64_t most, int base, bool holdAtMost) {
    if (text.empty()) return std::nullopt;
    const auto b = static_cast<std::uint64_t>(base);
    std::uint64_t value = 0;
    bool above = false;
    for (char c : text) {
        const int digit = DigitOf(c, base);
        if (digit < 0) return std::nullopt;
        const auto d = static_cast<std::uint64_t>(digit);
        if (above) continue;
        // Tests value * b + d > most without computing it, so nothing wraps; d > most goes first
        // because most - d would wrap. With most 255 in base 10, after 25 the digit 5 passes (250
        // / 10 = 25), while 6 does not (249 / 10 = 24).
        if (d > most || value > (most - d) / b) {
            above = true;
        } else {
            value = value * b + d;
        }
    }
    if (above && !holdAtMost) return std::nullopt;
    return above ? most : value;
}

}  // namespace

std::optional<std::uint64_t> DigitsValue(std::string_view text, int base) {
    return ReadDigits(text, std::numeric_limits<std::uint64_t>::max(), base, false);
}

std::optional<std::uint64_t> DigitsValueAtMost(std::string_view text, std::uint64_t most, int base) {
    return ReadDigits(text, most, base, true);
}

std::string TakeWord(std::string& text) {
    const std::size_t blank = text.find(' ');
    std::string word;
    if (blank == std::string::npos) {
        word = std::move(text);
        // A moved-from string has unspecified contents, so it is emptied explicitly.
        text.clear();
    } else {
        word = text.substr(0, blank);
        // One blank goes with the word, so "a  b" leaves " b", and the next call returns an empty
        // word.
        text.erase(0, blank + 1);
    }
    return word;
}

}  // namespace kemi::text
