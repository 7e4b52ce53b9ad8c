// The main screen's legend of the command keys: its four lines at the top of
// the screen, and the commands it names with their keys. The main screen
// draws the lines; a front end that takes taps or clicks finds the command
// under a cell from the same definition.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "screen/console.h"

namespace kemi::movement {

// Rows 1 to 4 of the main screen (UTF-8; drawn in code page 437).
inline constexpr std::array<std::string_view, 4> CommandLegendLines = {
    "┌───────────────────┬───────────────────────┬─────────────────┬────────────────┐",
    "│   ← →   Impulse   │  Ins = Add speeds     │  D = Dice       │  W  = Weapons  │",
    "│  Space  Movement  │  Del = Remove speeds  │  I = Internals  │  F1 = Help     │",
    "└───────────────────┴───────────────────────┴─────────────────┴────────────────┘",
};

// A command the legend names: its text there (it stands once in the lines)
// and the key it is bound to.
struct LegendCommand {
    std::string_view label;
    screen::KeyCode key;
};

inline constexpr auto LegendCommands = std::to_array<LegendCommand>({
    {"←", screen::keys::Left},
    {"→   Impulse", screen::keys::Right},
    {"Ins = Add speeds", screen::keys::Ins},
    {"D = Dice", 'D'},
    {"W  = Weapons", 'W'},
    {"Space  Movement", screen::keys::Space},
    {"Del = Remove speeds", screen::keys::Del},
    {"I = Internals", 'I'},
    {"F1 = Help", screen::keys::F1},
});

// Where a command stands on the screen, and the columns of its row that
// belong to it: from just after the command before it on the row (or the
// first column) to the frame at the end of its cell, or to just before a
// command that follows it in the same cell.
struct LegendZone {
    int row;       // 2 or 3
    int labelCol;  // where its label starts
    int firstCol;
    int lastCol;
    std::string_view label;
    screen::KeyCode key;
};

// One zone per command, in the order of LegendCommands.
std::span<const LegendZone> CommandLegendZones();

}  // namespace kemi::movement
