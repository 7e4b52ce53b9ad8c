#include "pages/weapon_legend.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "rules/weapons.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kemi::combat {

namespace {

// The legend: the box of codes, a column of weapons in each of its four
// cells, each weapon at its place as code and name; then the sample fire
// order in a box of its own, joined to it by two short connectors.
constexpr std::array<int, LegendColumns> LegendColumnWidths = {16, 20, 18, 21};  // inside the frame

constexpr std::array<std::string_view, 3> SampleBox = {
    "┌┴────────────────────────────────────────────────────────────────────────────┴┐",
    "│  Sample:  At range 10 firing 2 P1's, a P2 and 4 disruptors:  10 2P1 P2 4 DI  │",
    "└┬────────────────────────────────────────────────────────────────────────────┬┘",
};

// A code stands in a field two wider than the longest code of its column.
std::size_t CodeFieldWidth(std::span<const WeaponChart> charts, int column) {
    std::size_t longest = 0;
    for (const WeaponChart& chart : charts)
        if (chart.place.column == column) longest = std::max(longest, chart.code.size());
    return longest + 2;
}

// The box and the sample box are 80 wide.
constexpr bool LegendIsAsWideAsTheScreen() {
    int width = 1;
    for (int w : LegendColumnWidths) width += w + 1;
    if (width != 80) return false;
    for (std::string_view line : SampleBox) {
        int glyphs = 0;
        for (char c : line)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++glyphs;  // not a continuation byte
        if (glyphs != 80) return false;
    }
    return true;
}
static_assert(LegendIsAsWideAsTheScreen());

std::string Repeat(std::string_view glyph, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += glyph;
    return text;
}

// A frame line of the box: its corners, a joint at each inner border.
std::string FrameLine(std::string_view left, std::string_view joint, std::string_view right) {
    std::string line(left);
    for (std::size_t c = 0; c < LegendColumnWidths.size(); ++c)
        line += Repeat("─", LegendColumnWidths[c]) + std::string(c + 1 < LegendColumnWidths.size() ? joint : right);
    return line;
}

// The foot of the box, with the connectors down to the sample box on its
// second and its last but one column.
std::string FootLine() {
    constexpr std::string_view dash = "─", corner = "└";
    std::string line = FrameLine(corner, "┴", "┘");
    line.replace(corner.size(), dash.size(), "┬");
    line.replace(line.rfind(dash), dash.size(), "┬");
    return line;
}

// One row of the box: in each cell the weapon at that place, if any, its
// name cut to what the cell holds.
std::string BoxRow(std::span<const WeaponChart> charts, int row) {
    std::string line = "│";
    for (int column = 1; column <= LegendColumns; ++column) {
        const auto width = static_cast<std::size_t>(LegendColumnWidths[static_cast<std::size_t>(column - 1)]);
        std::string cell;
        for (const WeaponChart& chart : charts)
            if (chart.place.column == column && chart.place.row == row)
                cell = "  " + text::LeftJustify(chart.code, static_cast<int>(CodeFieldWidth(charts, column)), ' ') +
                       std::string(chart.name);
        line += text::LeftJustify(cell.substr(0, width), static_cast<int>(width), ' ') + "│";
    }
    return line;
}

}  // namespace

std::array<std::string, WeaponLegendLines> WeaponLegend(const ChartTable& charts) {
    std::array<std::string, WeaponLegendLines> lines;
    std::size_t i = 0;
    lines[i++] = text::Cp437(FrameLine("┌", "┬", "┐"));
    for (int row = 1; row <= LegendRows; ++row) lines[i++] = text::Cp437(BoxRow(charts.Charts(), row));
    lines[i++] = text::Cp437(FootLine());
    for (std::string_view line : SampleBox) lines[i++] = text::Cp437(line);
    return lines;
}

}  // namespace kemi::combat
