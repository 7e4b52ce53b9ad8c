/*
 * Translates browser key values and screen cells into the program's key codes, with nothing
 * returned where no key applies. Keys go through the modifier test, then single characters, then a
 * table of names; taps go through LegendKey on the main chart. It keeps no state, so a result
 * depends on the arguments and the fixed tables alone.
 */
#include "web/page_input.h"

#include <algorithm>
#include <array>
#include <string>

#include "pages/command_keys.h"
#include "text/cp437.h"

namespace kemi::web {

namespace {

namespace k = screen::keys;

struct NamedKey {
    std::string_view name;  // the browser's key value
    screen::KeyCode code;
};

// The keys with a name; a key whose value is one printable ASCII character
// is that character.
constexpr auto NamedKeys = std::to_array<NamedKey>({
    {"Enter", k::Enter},      {"Escape", k::Esc},      {"Backspace", k::Backspace},
    {"Tab", k::Tab},          {"ArrowUp", k::Up},      {"ArrowDown", k::Down},
    {"ArrowLeft", k::Left},   {"ArrowRight", k::Right}, {"Home", k::Home},
    {"End", k::End},          {"PageUp", k::PgUp},     {"PageDown", k::PgDn},
    {"Insert", k::Ins},       {"Delete", k::Del},
    {"F1", k::F1}, {"F2", k::F2}, {"F3", k::F3}, {"F4", k::F4}, {"F5", k::F5},
    {"F6", k::F6}, {"F7", k::F7}, {"F8", k::F8}, {"F9", k::F9}, {"F10", k::F10},
});

}  // namespace

std::optional<screen::KeyCode> KeyForBrowserKey(std::string_view key, KeyModifiers modifiers) {
    if (modifiers.ctrl || modifiers.alt || modifiers.meta) return std::nullopt;
    if (key.size() == 1) {
        const auto c = static_cast<unsigned char>(key.front());
        // The size counts bytes, so a UTF-8 character beyond ASCII is longer than one, misses this
        // branch and finds no name in the table either.
        if (c >= 32 && c <= 126) return c;
        return std::nullopt;
    }
    // Must come before the table, whose "Tab" entry would give the plain Tab whatever Shift says.
    if (key == "Tab" && modifiers.shift) return k::ShiftTab;
    const auto* found = std::find_if(NamedKeys.begin(), NamedKeys.end(),
                                     [key](const NamedKey& named) { return named.name == key; });
    if (found == NamedKeys.end()) return std::nullopt;
    return found->code;
}

std::optional<screen::KeyCode> LegendKey(const screen::View& view, int col, int row) {
    constexpr int LegendRows = 4;
    if (view.showing != screen::Showing::MainChart || row < 1 || row > LegendRows) return std::nullopt;
    const auto zones = movement::CommandLegendZones();
    // Each legend line answers on two screen rows, while its zones carry one row number: a tap on
    // row 1 looks in the zones of row 2, one on row 4 in those of row 3.
    const int line = row <= 2 ? 2 : 3;
    const auto command = std::find_if(zones.begin(), zones.end(), [&](const movement::LegendZone& z) {
        return z.row == line && col >= z.firstCol && col <= z.lastCol;
    });
    if (command == zones.end()) return std::nullopt;
    return command->key;
}

std::optional<screen::KeyCode> TapKey(const screen::View& view, int col, int row) {
    if (view.showing != screen::Showing::MainChart) return k::Space;
    return LegendKey(view, col, row);
}

}  // namespace kemi::web
