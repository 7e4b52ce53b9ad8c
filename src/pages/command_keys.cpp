#include "pages/command_keys.h"

#include <cstddef>

namespace kemi::shell {

namespace {

// Every command has keys, and at most one of them is the legend's.
constexpr bool EveryCommandHasKeysAndOneNamed() {
    for (int c = 0; c <= static_cast<int>(Command::NewTurn); ++c) {
        int keys = 0, named = 0;
        for (const CommandKey& binding : CommandKeys) {
            if (static_cast<int>(binding.command) != c) continue;
            ++keys;
            named += binding.named ? 1 : 0;
        }
        if (keys == 0 || named > 1) return false;
    }
    for (std::size_t i = 0; i < CommandKeys.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (CommandKeys[i].key == CommandKeys[j].key) return false;
    return true;
}
static_assert(EveryCommandHasKeysAndOneNamed());

}  // namespace

}  // namespace kemi::shell

namespace kemi::movement {

namespace {

// The glyphs of UTF-8 text: every byte that is not a continuation byte.
constexpr int Glyphs(std::string_view text) {
    int glyphs = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++glyphs;
    return glyphs;
}

constexpr std::string_view Frame = "│";

constexpr LegendZone ZoneOf(const LegendCommand& command) {
    for (std::size_t line = 0; line < CommandLegendLines.size(); ++line) {
        const std::string_view text = CommandLegendLines[line];
        const std::size_t at = text.find(command.label);
        if (at == std::string_view::npos) continue;
        LegendZone zone{static_cast<int>(line + 1), Glyphs(text.substr(0, at)) + 1, 1, 0, command.label,
                        shell::NamedKeyOf(command.command).value_or(0)};
        // The frame at the end of its cell, or the next command in the cell.
        std::size_t end = text.find(Frame, at + command.label.size());
        for (const LegendCommand& other : LegendCommands) {
            const std::size_t otherAt = text.find(other.label);
            if (otherAt != std::string_view::npos && otherAt > at && otherAt < end) end = otherAt - 1;
        }
        zone.lastCol = end == std::string_view::npos ? Glyphs(text) : Glyphs(text.substr(0, end)) + 1;
        // After the command before it on the row.
        for (const LegendCommand& other : LegendCommands) {
            const std::size_t otherAt = text.find(other.label);
            if (otherAt == std::string_view::npos || otherAt >= at) continue;
            const LegendZone before = ZoneOf(other);
            if (before.lastCol + 1 > zone.firstCol) zone.firstCol = before.lastCol + 1;
        }
        return zone;
    }
    return LegendZone{0, 0, 0, 0, command.label, 0};  // not in the legend
}

constexpr std::array<LegendZone, LegendCommands.size()> MakeZones() {
    std::array<LegendZone, LegendCommands.size()> zones{};
    for (std::size_t i = 0; i < LegendCommands.size(); ++i) zones[i] = ZoneOf(LegendCommands[i]);
    return zones;
}

constexpr std::array<LegendZone, LegendCommands.size()> Zones = MakeZones();

// Every line is 80 wide; every command stands once in the legend, with the
// key it names; and the zones of a row follow each other without a gap from
// column 1 to 80.
constexpr bool ZonesCoverTheirRows() {
    for (const LegendCommand& command : LegendCommands)
        if (!shell::NamedKeyOf(command.command)) return false;
    for (std::string_view line : CommandLegendLines)
        if (Glyphs(line) != 80) return false;
    for (const LegendCommand& command : LegendCommands) {
        int found = 0;
        for (std::string_view line : CommandLegendLines)
            for (std::size_t at = line.find(command.label); at != std::string_view::npos;
                 at = line.find(command.label, at + 1))
                ++found;
        if (found != 1) return false;
    }
    for (int row = 1; row <= static_cast<int>(CommandLegendLines.size()); ++row) {
        int next = 1;
        bool any = false;
        for (int col = 1; col <= 80; ++col) {
            for (const LegendZone& zone : Zones) {
                if (zone.row != row || zone.firstCol != col) continue;
                if (zone.firstCol != next || zone.lastCol < zone.labelCol || zone.labelCol < zone.firstCol)
                    return false;
                next = zone.lastCol + 1;
                any = true;
            }
        }
        if (any && next != 81) return false;
    }
    return true;
}
static_assert(ZonesCoverTheirRows());

}  // namespace

std::span<const LegendZone> CommandLegendZones() { return Zones; }

}  // namespace kemi::movement
