// The legend of the weapons page: the box of weapon codes and names, made
// from the weapon table, and the sample fire order under it.
#pragma once

#include <string>
#include <vector>

#include "rules/weapons.h"

namespace kemi::combat {

// The lines of the box and the sample order under it.
constexpr int WeaponLegendLines = 11;
// Lines under them for the added charts the box has no place for, at most.
constexpr int MostExtraLegendLines = 8;

// The legend's lines (code page 437, 80 characters each): the box of codes
// and names, each chart of the table at its place (a name cut to what its
// column holds), and the sample fire order; then, for added charts beyond
// the box's free places, lines of four in the box's columns, as many as the
// page holds, the last saying how many more there are.
std::vector<std::string> WeaponLegend(const ChartTable& charts = BuiltInCharts());

}  // namespace kemi::combat
