#include "screen/contrast.h"

#include <cmath>

namespace kemi::screen {

namespace {

double Channel(std::uint32_t value) {
    const double c = static_cast<double>(value) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(int colour) {
    const std::uint32_t rgb = PcColourRgb[static_cast<std::size_t>(colour & 15)];
    return 0.2126 * Channel((rgb >> 16) & 0xFF) + 0.7152 * Channel((rgb >> 8) & 0xFF) +
           0.0722 * Channel(rgb & 0xFF);
}

// Brown is the one dark background no text reaches 4.5:1 on but black: it
// is shown as black, which keeps the band it paints apart from the red page
// around it. Every other background stays.
int Background(int back) { return back == 6 ? 0 : back; }

// For each foreground, the colours of its own hue to try in its place, in
// order: brighter ones for light text on a darker background, darker ones
// for dark text on a lighter background (-1 ends a list).
using Tries = std::array<std::array<int, 3>, 16>;
constexpr Tries Brighter = {{
    {-1}, {9, 11, -1}, {10, -1}, {11, -1}, {12, 14, -1}, {13, -1}, {14, -1}, {15, -1},
    {7, -1}, {11, -1}, {-1}, {-1}, {14, -1}, {-1}, {-1}, {-1},
}};
constexpr Tries Darker = {{
    {-1}, {-1}, {-1}, {1, -1}, {-1}, {-1}, {-1}, {8, -1},
    {-1}, {1, -1}, {2, -1}, {3, 1, -1}, {4, -1}, {5, -1}, {6, -1}, {7, 8, -1},
}};

int Foreground(int fore, int back) {
    if (ContrastRatio(fore, back) >= LeastContrast) return fore;
    const bool lightText = Luminance(fore) >= Luminance(back);
    for (const int other : (lightText ? Brighter : Darker)[static_cast<std::size_t>(fore)]) {
        if (other < 0) break;
        if (ContrastRatio(other, back) >= LeastContrast) return other;
    }
    // White or black, whichever stands out more: one of them always reaches
    // 4.5:1 against any of the 16 colours.
    return ContrastRatio(15, back) >= ContrastRatio(0, back) ? 15 : 0;
}

}  // namespace

double ContrastRatio(int colourA, int colourB) {
    const double a = Luminance(colourA) + 0.05;
    const double b = Luminance(colourB) + 0.05;
    return a > b ? a / b : b / a;
}

std::uint8_t HighContrast(std::uint8_t attribute) {
    const int fore = attribute & 15;
    const int back = attribute >> 4;
    const int shownBack = Background(back);
    // A cell in its background's colour shows no text: it stays blank.
    const int shownFore = fore == back ? shownBack : Foreground(fore, shownBack);
    return static_cast<std::uint8_t>(shownBack * 16 + shownFore);
}

}  // namespace kemi::screen
