// The high-contrast colour map.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/contrast.h"

namespace kemi::screen {
namespace {

// The low four bits are the text colour and the high four the background: 0x39 is colour 9 on
// colour 3.
double Ratio(std::uint8_t attribute) { return ContrastRatio(attribute & 15, attribute >> 4); }

// Two digits, background first, as the attributes are written in the table below; 0x4b gives "4b".
std::string Hex(int attribute) {
    static constexpr char digits[] = "0123456789abcdef";
    return {digits[(attribute >> 4) & 15], digits[attribute & 15]};
}

TEST(Contrast, RatiosOfKnownPairs) {
    // Black against white is the largest ratio there is, and a colour against itself gives 1, the
    // smallest.
    EXPECT_NEAR(ContrastRatio(0, 15), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(15, 15), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(9, 3), 1.78, 0.01);   // the legend: light blue on cyan
    EXPECT_NEAR(ContrastRatio(7, 4), 3.34, 0.01);   // the weapon table: grey on red
    // Swapping text and background must not change the ratio.
    EXPECT_NEAR(ContrastRatio(4, 7), ContrastRatio(7, 4), 1e-12);
}

// Every colour pair the screens draw text in, where, and what it is shown
// as under high contrast: the pairs that read stay, the others keep their
// background and move their text within its hue where one reads.
struct DrawnPair {
    int attribute;
    const char* where;
    int shown;
};

// Light blue on cyan, 0x39, keeps its hue as blue, 0x31. On red, black and grey text both become
// white. The banner, 0x6b, is the one row whose background changes, from brown to black.
constexpr DrawnPair DrawnPairs[] = {
    {0x02, "the echoed key of a one-key question", 0x02},
    {0x07, "page text on black, the monochrome screens", 0x07},
    {0x0a, "the help's titles, the monitor question", 0x0a},
    {0x0b, "the help's text, pause prompts on black", 0x0b},
    {0x0e, "the help's plain lines", 0x0e},
    {0x70, "the answer field, the help's marked lines", 0x70},
    {0x17, "Nobody moves, the move numbers", 0x17},
    {0x1a, "the speed page's frame", 0x1a},
    {0x1b, "the speed prompt, the movers", 0x1b},
    {0x1e, "the chart's rules and labels", 0x1e},
    {0x1f, "the movers, alternate colour; the farewell", 0x1f},
    {0x39, "the legend of the main screen", 0x31},
    {0x40, "the notice's frame", 0x4f},
    {0x47, "the weapon table, the quit question", 0x4f},
    {0x49, "the report's key prompt", 0x4b},
    {0x4a, "the report's lines, the dice question", 0x4a},
    {0x4b, "the weapons prompt, Press a key...", 0x4b},
    {0x4c, "the report's frame, a bad speed", 0x4e},
    {0x4d, "the dice page's frame and prompt", 0x4f},
    {0x4e, "notices, headings and totals", 0x4e},
    {0x4f, "the internals' totals", 0x4f},
    {0x5a, "a message box's frame", 0x5a},
    {0x5b, "a message box's text", 0x5b},
    {0x5e, "a message box's highlight", 0x5e},
    {0x6b, "the title's banner", 0x0b},
};

TEST(Contrast, EveryPairTheScreensDrawReadsAndKeepsItsMeaning) {
    for (const DrawnPair& pair : DrawnPairs) {
        const std::uint8_t shown = HighContrast(static_cast<std::uint8_t>(pair.attribute));
        SCOPED_TRACE(Hex(pair.attribute) + " (" + pair.where + ")");
        // Compared as text so that a failure prints in the same form as the table.
        EXPECT_EQ(Hex(shown), Hex(pair.shown));
        EXPECT_GE(Ratio(shown), LeastContrast);
    }
}

TEST(Contrast, EveryAttributeWithTextReadsAndABackgroundIsOneColour) {
    for (int back = 0; back < 16; ++back) {
        // Times 17 puts the same number in both halves: 4 * 17 = 68 = 0x44, a cell whose text
        // cannot be seen.
        const int blank = HighContrast(static_cast<std::uint8_t>(back * 17));
        EXPECT_EQ(blank & 15, blank >> 4) << "a blank cell stays blank: " << Hex(back * 17);
        for (int fore = 0; fore < 16; ++fore) {
            const int attribute = back * 16 + fore;
            const std::uint8_t shown = HighContrast(static_cast<std::uint8_t>(attribute));
            // A page's blank cells and its text keep one background.
            EXPECT_EQ(shown >> 4, blank >> 4) << Hex(attribute);
            // Text in its own background's colour has a ratio of 1 and cannot be asked to read.
            if (fore == back) continue;
            EXPECT_GE(Ratio(shown), LeastContrast) << Hex(attribute) << " shown as " << Hex(shown);
            // Brown, 6, is left out because its background is replaced: 0x6b is shown as 0x0b, and
            // all text on one background must share the new one. No pair on brown can therefore
            // stay as it was, however well it reads.
            if (Ratio(static_cast<std::uint8_t>(attribute)) >= LeastContrast && back != 6) {
                EXPECT_EQ(shown, attribute) << "a pair that reads is kept: " << Hex(attribute);
            }
        }
    }
}

}  // namespace
}  // namespace kemi::screen
