#include "terminal/cells.h"

namespace kemi::terminal {

namespace {
// Light grey and the bright colours but dark grey: what a monochrome screen
// shows as light.
constexpr bool IsLight(int pc) { return pc == 7 || pc >= 9; }
}  // namespace

CellLook LookOf(std::uint8_t attr, ColourMode mode) {
    const int fore = attr & 0x0F;
    const int back = (attr >> 4) & 0x0F;
    switch (mode) {
        case ColourMode::Colour256:
        case ColourMode::Colour16: return CellLook{TerminalColour(fore, mode), TerminalColour(back, mode), false, false};
        case ColourMode::Colour8:
            return CellLook{CursesColour(fore & 7), CursesColour(back & 7), fore >= 8, false};
        case ColourMode::Mono: {
            const bool reverse = IsLight(back);
            return CellLook{-1, -1, !reverse && fore > 8, reverse};
        }
    }
    return CellLook{};
}

}  // namespace kemi::terminal
