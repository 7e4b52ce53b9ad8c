// How one screen cell looks on a terminal: its glyph (the CP437 glyph in
// UTF-8; where the locale is not UTF-8, the terminal's line-drawing set for
// the boxes and ASCII look-alikes for the rest) and its colours in the
// terminal's colour mode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/contrast.h"

namespace kemi::terminal {

// For each CP437 byte, a printable ASCII character that resembles its glyph.
// Used where the locale is not UTF-8, so that no byte of the screen ever
// reaches the terminal as a control code (for the boxes, where the terminal
// has no line-drawing set either).
inline constexpr std::array<char, 256> AsciiLookAlikes = {
    // 0..31: faces, suits, arrows
    ' ', 'o', 'o', '*', '*', '*', '*', '.', '#', 'o', '#', 'o', '+', 'd', 'd', '*',
    '>', '<', '|', '!', 'P', 'S', '_', '|', '^', 'v', '>', '<', 'L', '-', '^', 'v',
    // 32..127: ASCII as itself, the house as a caret
    ' ', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\\', ']', '^', '_',
    '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
    'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~', '^',
    // 128..175: letters without their accents, signs
    'C', 'u', 'e', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A',
    'E', 'a', 'A', 'o', 'o', 'o', 'u', 'u', 'y', 'O', 'U', 'c', 'L', 'Y', 'P', 'f',
    'a', 'i', 'o', 'u', 'n', 'N', 'a', 'o', '?', '-', '-', '/', '/', '!', '<', '>',
    // 176..223: shades, lines and corners, blocks
    '.', ':', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '=', '+', '+',
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#', '#', '#', '#', '#',
    // 224..255: Greek letters and mathematics
    'a', 'B', 'G', 'p', 'S', 's', 'u', 't', 'F', 'O', 'O', 'd', '8', 'f', 'e', 'n',
    '=', '+', '>', '<', '|', '|', '/', '~', 'o', '.', '.', 'v', 'n', '2', '#', ' ',
};

// The character of the VT100 line-drawing set that draws the shape of a
// CP437 box-drawing byte (179 to 218; double lines as single ones), or 0.
constexpr char LineDrawingOf(std::uint8_t byte) {
    constexpr std::string_view shapes = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
    return byte >= 179 && byte <= 218 ? shapes[byte - 179] : '\0';
}

// What the terminal can show of colours.
enum class ColourMode {
    Colour256,  // 256 colours: every PC colour as its VGA value, from the palette's fixed part
    Colour16,   // 16 colours or more: every PC colour as the terminal's own (its theme's)
    Colour8,    // 8 colours: a bright foreground drawn bold, a bright background dark
    Mono,       // no colours: a light background in reverse video, bright text bold
};

// A cell's colours as the terminal draws them. fore/back are curses colour
// numbers (-1 in Mono).
struct CellLook {
    int fore = -1;
    int back = -1;
    bool bold = false;
    bool reverse = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The curses colour of PC colour 0..15: the PC has blue as 1 and red as 4,
// curses the other way round; the bright half follows the dark half.
constexpr int CursesColour(int pc) {
    constexpr std::array<int, 8> dark = {0, 4, 2, 6, 1, 5, 3, 7};
    return dark[pc & 7] + (pc & 8);
}

// The index in a 256-colour palette whose colour is nearest rgb (0xRRGGBB),
// among the fixed colours (16 to 255: the 6 x 6 x 6 cube, then 24 greys),
// which no theme of the terminal changes, unlike its first 16.
constexpr int Nearest256(std::uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    const auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    int best = 16, bestDistance = -1;
    for (int index = 16; index < 256; ++index) {
        int cr, cg, cb;
        if (index < 232) {
            cr = level((index - 16) / 36);
            cg = level((index - 16) / 6 % 6);
            cb = level((index - 16) % 6);
        } else {
            cr = cg = cb = 8 + 10 * (index - 232);
        }
        const int distance = (r - cr) * (r - cr) + (g - cg) * (g - cg) + (b - cb) * (b - cb);
        if (bestDistance < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

// The 16 PC colours in a 256-colour palette: the fixed colours nearest
// their VGA values.
inline constexpr std::array<int, 16> Vga256 = [] {
    std::array<int, 16> indices{};
    for (int pc = 0; pc < 16; ++pc) indices[pc] = Nearest256(screen::PcColourRgb[pc]);
    return indices;
}();

// The terminal's colour number for PC colour 0..15 in the mode (colours
// only; in Colour8 the dark half).
constexpr int TerminalColour(int pc, ColourMode mode) {
    if (mode == ColourMode::Colour256) return Vga256[pc & 15];
    if (mode == ColourMode::Colour8) return CursesColour(pc & 7);
    return CursesColour(pc);
}

// The look of a PC attribute (back * 16 + fore) in the given mode.
CellLook LookOf(std::uint8_t attr, ColourMode mode);

}  // namespace kemi::terminal
