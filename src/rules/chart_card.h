// The reference card: the weapon charts as plain-text tables, from the same
// table the program rolls against. A chart file is this text (chart_file.h).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "rules/weapons.h"

namespace kemi::combat {

// The first line of the whole card.
inline constexpr std::string_view ChartCardTitle =
    "Weapon charts: the result of each shot by range (hexes) and die roll.";

// Prints every chart of the table, or only the one whose code is given
// (nullptr: all); a chart from a file comes after a comment line that says
// so. Returns the exit status: 0, or 2 after an error on err for an unknown
// code.
int PrintChartCard(std::ostream& out, std::ostream& err, const std::string* code,
                   const ChartTable& charts = BuiltInCharts());

// The charts of the table that are not built in, as a chart file that
// gives the same table again (printable ASCII); empty when all are built in.
std::string FileChartsText(const ChartTable& charts);

}  // namespace kemi::combat
