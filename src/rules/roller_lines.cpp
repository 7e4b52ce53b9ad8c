/*
 * Turns a typed answer into a count, and rolled values into lines of fixed-width text. RollsLines
 * words the faces and leaves the breaking into lines to TenToALine, while the two count lines pad
 * each field, so that columns stay under one another.
 */
#include "rules/roller_lines.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "text/text.h"

namespace kemi::combat {

namespace {

constexpr std::size_t RollsPerLine = 10;

}  // namespace

std::optional<int> ReadHowMany(std::string_view answer) {
    // The value is held at the largest 32-bit number, which keeps the cast to int below in range.
    const auto value = text::DigitsValueAtMost(text::StripChar(answer, text::Strip::Leading, ' '),
                                                 std::numeric_limits<std::int32_t>::max());
    if (!value || *value == 0) return std::nullopt;
    return static_cast<int>(*value);
}

std::string DiceTitle(int dice) { return dice == 1 ? "One die" : text::IntToStr(dice) + " Die Rolls"; }

std::vector<std::string> TenToALine(const std::vector<std::string>& items) {
    std::vector<std::string> lines;
    for (std::size_t first = 0; first < items.size(); first += RollsPerLine) {
        std::string text;
        // The smaller bound ends a short last line: 23 items give lines starting at 0, 10 and 20,
        // the last with three items.
        for (std::size_t i = first; i < std::min(first + RollsPerLine, items.size()); ++i) {
            if (i > first) text += "   ";
            text += items[i];
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

std::vector<std::string> RollsLines(const std::vector<int>& rolls) {
    std::vector<std::string> faces;
    for (int face : rolls) faces.push_back(text::IntToStr(face));
    std::vector<std::string> lines = TenToALine(faces);
    // A remainder also proves that there is a last line, so back() is not reached for an empty
    // list.
    if (rolls.size() % RollsPerLine != 0) lines.back() = text::LeftJustify(lines.back(), 40, ' ');
    return lines;
}

std::string FaceCountLine(const DiceTally& tally, int first) {
    std::string line;
    for (int face = first; face < first + 3; ++face)
        line += text::LeftJustify(
            text::IntToStr(tally.faces[static_cast<std::size_t>(face)]) + " x " + text::IntToStr(face), 13, ' ');
    return line;
}

std::string TotalsCountLine(const InternalDamageTally& tally) {
    std::string line;
    for (std::size_t total = 2; total <= 12; ++total) {
        const int count = tally.totals[total];
        // Both forms are five characters wide, like the fields of TotalsHeading.
        line += count == 0 ? "    -" : text::RightJustify(text::IntToStr(count), 5, ' ');
    }
    return line;
}

}  // namespace kemi::combat
