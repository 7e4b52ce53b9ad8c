/*
 * Turns a typed line into a range, entries and problems by eating it from the front.
 * ParseFireOrder keeps the cut, upper-cased line in the result and hands a working copy to
 * ReadRange, then to ReadEntry until nothing is left. The helpers shorten that one string as they
 * read, so the range must be taken before the entries. A refused range ends the reading, while a
 * refused entry is noted and the next one is read.
 */
#include "rules/fire_order.h"

#include <limits>

#include "rules/weapons.h"
#include "text/text.h"

namespace kemi::combat {

namespace {

std::string StripBlanks(std::string_view text) { return text::StripChar(text, text::Strip::Both, ' '); }

std::size_t LeadingDigits(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    return n;
}

}  // namespace

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string NextWord(std::string& line) {
    line = StripBlanks(line);
    return text::TakeWord(line);
}

std::uint32_t LeadingNumber(std::string& line, std::uint32_t defaultValue) {
    line = StripBlanks(line);
    const std::size_t digits = LeadingDigits(line);
    // Without digits only the outer blanks go: "P1" gives the default and stays whole for the code
    // to be read next.
    if (digits == 0) return defaultValue;
    const auto value = text::DigitsValueAtMost(std::string_view(line).substr(0, digits),
                                                 std::numeric_limits<std::uint32_t>::max());
    line.erase(0, digits);
    return static_cast<std::uint32_t>(value.value_or(0));
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The bound is the largest int32 for both signs, so the cast and the negation below cannot
    // overflow.
    constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const auto digits = text::DigitsValueAtMost(text, limit);
    if (!digits) return std::nullopt;
    const auto value = static_cast<std::int32_t>(*digits);
    return negative ? -value : value;
}

namespace {

// The range word taken from the front of the line: the range, or the problem.
std::optional<int> ReadRange(std::string& line, std::vector<OrderProblem>& problems) {
    const std::string word = NextWord(line).substr(0, RangeWordLength);
    const auto range = WholeNumber(word);
    // A negative range lies below every chart's first bracket: refused as a
    // range that does not read.
    if (!range || *range < 0) {
        problems.push_back({OrderProblem::Kind::InvalidRange, "Invalid range value:  " + word, word});
        return std::nullopt;
    }
    if (*range > MaxRange) {
        problems.push_back(
            {OrderProblem::Kind::RangeTooLarge, "This program has a maximum range of 100 hexes", word});
        return std::nullopt;
    }
    return *range;
}

// One entry taken from the front of the line (never empty): every call
// takes at least one character from it.
void ReadEntry(std::string& line, FireOrder& order, const ChartTable& charts) {
    line = StripBlanks(line);
    // The digits are copied before LeadingNumber removes them, so that a refusal can show them as
    // typed. For "70000 P1" countText is "70000", gap is one blank and code is "P1", which join to
    // "70000 P1" again.
    const std::string countText = line.substr(0, LeadingDigits(line));
    const std::uint32_t count = LeadingNumber(line, 1);
    const std::string gap = line.substr(0, line.find_first_not_of(' '));
    const std::string code = NextWord(line).substr(0, MaxCodeLength);

    // The code is looked up before the count is judged, so an entry wrong in both gives one
    // problem, the unknown code.
    const auto weapon = FindWeapon(code, charts);
    if (!weapon) {
        order.problems.push_back({OrderProblem::Kind::UnknownCode, "Unrecognized weapon in firing list:", code});
    } else if (count > MaxCount) {
        order.problems.push_back(
            {OrderProblem::Kind::CountTooLarge, "Count too large in firing list:", countText + gap + code});
    } else {
        // The cast loses nothing, as counts above 65535 were turned away just before. A typed
        // count of 0 is kept as an entry.
        order.entries.push_back({static_cast<std::uint16_t>(count), code, *weapon});
    }
}

}  // namespace

FireOrder ParseFireOrder(std::string_view typed, const ChartTable& charts) {
    FireOrder order;
    order.line = text::UpperCase(typed.substr(0, FireOrderLength));
    if (order.line.empty()) return order;
    std::string line = order.line;
    order.range = ReadRange(line, order.problems);
    if (!order.range) return order;
    while (!line.empty()) ReadEntry(line, order, charts);
    return order;
}

}  // namespace kemi::combat
