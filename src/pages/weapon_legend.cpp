#include "pages/weapon_legend.h"

#include <algorithm>
#include <vector>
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

// A code stands in a field two wider than the longest built-in code of its
// column (so that a chart added there moves none of the built-in ones); a
// longer code keeps one blank after it.
std::size_t CodeFieldWidth(int column, const WeaponChart& chart) {
    std::size_t longest = 0;
    for (const WeaponChart& builtIn : WeaponTable)
        if (builtIn.place.column == column) longest = std::max(longest, builtIn.code.size());
    return std::max(longest + 2, chart.code.size() + 1);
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
                cell = "  " + text::LeftJustify(chart.code, static_cast<int>(CodeFieldWidth(column, chart)), ' ') +
                       std::string(chart.name);
        line += text::LeftJustify(cell.substr(0, width), static_cast<int>(width), ' ') + "│";
    }
    return line;
}

// The added charts with no place in the box, four to a line between the
// sides of the page's frame, which the sample box's connectors run down
// to; when they do not all fit, the last line says how many more.
std::vector<std::string> ExtraLines(std::span<const WeaponChart> charts) {
    constexpr std::size_t PerLine = LegendColumns;
    constexpr std::size_t Inside = 76;  // columns 3 to 78
    constexpr std::size_t CellWidth = Inside / PerLine;
    const auto framed = [](const std::string& inside) {
        return text::Cp437(" │") + text::LeftJustify(inside, static_cast<int>(Inside), ' ') + text::Cp437("│ ");
    };
    std::vector<const WeaponChart*> unplaced;
    for (const WeaponChart& chart : charts)
        if (chart.place.column == 0) unplaced.push_back(&chart);
    const auto most = static_cast<std::size_t>(MostExtraLegendLines);
    const std::size_t needed = (unplaced.size() + PerLine - 1) / PerLine;
    const std::size_t shown = needed <= most ? unplaced.size() : (most - 1) * PerLine;
    std::vector<std::string> lines;
    for (std::size_t first = 0; first < shown; first += PerLine) {
        std::string inside;
        for (std::size_t c = 0; c < PerLine && first + c < shown; ++c) {
            const WeaponChart& chart = *unplaced[first + c];
            const std::string cell = "  " + text::LeftJustify(chart.code, 5, ' ') + std::string(chart.name);
            inside += text::LeftJustify(cell.substr(0, CellWidth), static_cast<int>(CellWidth), ' ');
        }
        lines.push_back(framed(inside));
    }
    if (shown < unplaced.size())
        lines.push_back(framed("  and " + std::to_string(unplaced.size() - shown) + " more: kemi --charts"));
    return lines;
}

}  // namespace

std::vector<std::string> WeaponLegend(const ChartTable& charts) {
    std::vector<std::string> lines;
    lines.push_back(text::Cp437(FrameLine("┌", "┬", "┐")));
    for (int row = 1; row <= LegendRows; ++row) lines.push_back(text::Cp437(BoxRow(charts.Charts(), row)));
    lines.push_back(text::Cp437(FootLine()));
    for (std::string_view line : SampleBox) lines.push_back(text::Cp437(line));
    for (const std::string& line : ExtraLines(charts.Charts())) lines.push_back(line);
    return lines;
}

}  // namespace kemi::combat
