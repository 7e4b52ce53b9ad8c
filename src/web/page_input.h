// What a person's hands give the program in a browser page: a key of the
// browser's keyboard as the KeyCode the terminal gives for it, and a tap on
// the screen as a key. Pure functions, with no browser in them, so that the
// page and the tests share them.
#pragma once

#include <optional>
#include <string_view>

#include "screen/console.h"

namespace kemi::web {

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// The KeyCode of a browser key event, from its key value ("a", "Enter",
// "ArrowLeft", "F1", ...). Nothing for the keys the terminal drops too (F11,
// F12, non-ASCII characters, ...) and for chords with Ctrl, Alt or Meta,
// which stay the browser's own.
std::optional<screen::KeyCode> KeyForBrowserKey(std::string_view key, KeyModifiers modifiers);

// The key of the legend entry at (col, row) while the view shows the main
// chart: rows 1 and 2 hold the upper line's commands, rows 3 and 4 the lower
// line's; nothing off the legend and on every other screen. A mouse click
// there runs that entry's command, as a tap does.
std::optional<screen::KeyCode> LegendKey(const screen::View& view, int col, int row);

// The key a tap on (col, row) gives: on the main chart the legend's command
// there (nothing off the legend); on any other screen the Space bar, which
// goes on from a page that waits.
std::optional<screen::KeyCode> TapKey(const screen::View& view, int col, int row);

}  // namespace kemi::web
