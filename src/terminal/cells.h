// How one screen cell looks on a terminal: its glyph (the CP437 glyph in
// UTF-8; where the locale is not UTF-8, the terminal's line-drawing set for
// the boxes and ASCII look-alikes for the rest) and its colours in the
// terminal's colour mode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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
    Colour16,  // 16 colours or more: every PC colour as itself
    Colour8,   // 8 colours: a bright foreground drawn bold, a bright background dark
    Mono,      // no colours: a light background in reverse video, bright text bold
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

// The look of a PC attribute (back * 16 + fore) in the given mode.
CellLook LookOf(std::uint8_t attr, ColourMode mode);

}  // namespace kemi::terminal
