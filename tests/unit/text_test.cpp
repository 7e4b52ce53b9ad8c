// The string helpers, the one reading of digits and the code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "text/cp437.h"
#include "text/text.h"

namespace kemi::test {
namespace {

using namespace text;

// Table-driven checks of the string helpers: each row gives one input and the exact output wanted,
// down to empty text and a width of zero or less, which yields an empty string. RightJustify pads
// on the left but cuts like LeftJustify, so "abcdef" at 3 gives "abc" and not "def".
TEST(StringHelpers, JustifyCutsOrPads) {
    struct Case {
        std::string text;
        int n;
        std::string left, right;
    };
    const std::vector<Case> cases = {
        {"abc", 5, "abc..", "..abc"},
        {"abcdef", 3, "abc", "abc"},  // longer texts keep their first n characters
        {"abc", 3, "abc", "abc"},
        {"", 2, "..", ".."},
        {"abc", 0, "", ""},
        {"abc", -4, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeftJustify(c.text, c.n, '.'), c.left) << c.text << " " << c.n;
        EXPECT_EQ(RightJustify(c.text, c.n, '.'), c.right) << c.text << " " << c.n;
    }
}

TEST(StringHelpers, CaseStripAndNumbers) {
    // Only ASCII letters change: the bytes of ü pass through, and { sits right after z, so a range
    // check one too wide would alter it.
    EXPECT_EQ(UpperCase("aZ09 ü{"), "AZ09 ü{");
    EXPECT_EQ(StripChar("  a b  ", Strip::Both, ' '), "a b");
    EXPECT_EQ(StripChar("    ", Strip::Both, ' '), "");
    EXPECT_EQ(StripChar("  a  ", Strip::Leading, ' '), "a  ");
    EXPECT_EQ(StripChar("  a  ", Strip::Trailing, ' '), "  a");
    // Written as a subtraction because 2147483648 does not fit an int. The lowest int has no
    // positive counterpart, so a conversion that negates first would overflow.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToStr(0), "0");
}

TEST(StringHelpers, DigitsReadAsTheirValueOrNotAtAll) {
    constexpr auto max64 = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::string text;
        int base;
        // Empty both for text that is not all digits of the base and for a number beyond 64 bits.
        std::optional<std::uint64_t> value;
        // Empty only for text that is not a number; one that is too large comes back as the limit,
        // 100.
        std::optional<std::uint64_t> atMost100;
    };
    // "64" in base 16 is 6 * 16 + 4 = 100, exactly the limit.
    const std::vector<Case> cases = {
        {"0", 10, 0, 0},
        {"007", 10, 7, 7},
        {"100", 10, 100, 100},
        {"101", 10, 101, 100},
        {"18446744073709551615", 10, max64, 100},
        {"18446744073709551616", 10, std::nullopt, 100},  // beyond 64 bits: no number, or held
        {std::string(40, '9'), 10, std::nullopt, 100},
        {"ff", 16, 255, 100},
        {"0Fa", 16, 250, 100},
        {"64", 16, 100, 100},
        {"", 10, std::nullopt, std::nullopt},
        {"ff", 10, std::nullopt, std::nullopt},
        {"g", 16, std::nullopt, std::nullopt},
        {"+1", 10, std::nullopt, std::nullopt},
        {"-1", 10, std::nullopt, std::nullopt},
        {" 1", 10, std::nullopt, std::nullopt},
        {"1 ", 10, std::nullopt, std::nullopt},
        {std::string(30, '9') + "x", 10, std::nullopt, std::nullopt},  // checked to the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DigitsValue(c.text, c.base), c.value) << '"' << c.text << "\" base " << c.base;
        EXPECT_EQ(DigitsValueAtMost(c.text, 100, c.base), c.atMost100) << '"' << c.text << "\" base " << c.base;
    }
}

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // Byte 0 is left out. The counter is an int because an 8-bit one could never reach 256 and end
    // the loop.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Cp437(Cp437ToUtf8(all)), all);
    // The round trip would also pass with two glyphs swapped in both directions, so a few bytes
    // are pinned here.
    EXPECT_EQ(Cp437("┌─┐ █▐ ░"), "\xDA\xC4\xBF \xDB\xDE \xB0");
    EXPECT_EQ(Cp437("€"), "?");  // no glyph in the code page
}

}  // namespace
}  // namespace kemi::test
