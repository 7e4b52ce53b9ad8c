// The high-contrast colour map: every attribute (background * 16 +
// foreground) to one whose text stands out from its background by at least
// 4.5:1 (the contrast ratio of relative luminances, from the 16 PC colours'
// RGB values). Pure: a front end applies it to each cell as it shows it.
#pragma once

#include <array>
#include <cstdint>

namespace kemi::screen {

// The 16 text colours as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> PcColourRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The least contrast a text shown under the map has against its background.
inline constexpr double LeastContrast = 4.5;

// The contrast ratio of two of the 16 colours, 1 to 21.
double ContrastRatio(int colourA, int colourB);

// The attribute shown in place of `attribute` under high contrast. The
// background depends on the background alone (so a page's blank cells and
// its text keep one background); a foreground that already reads is kept;
// one that does not moves within its own hue (brighter on a dark
// background, darker on a light one), then to white or black. A cell whose
// foreground is its background shows no text and stays blank.
std::uint8_t HighContrast(std::uint8_t attribute);

}  // namespace kemi::screen
