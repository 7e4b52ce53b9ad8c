// The legend of the weapons page: the box of weapon codes and names, made
// from the weapon table, and the sample fire order under it.
#pragma once

#include <array>
#include <string>

#include "rules/weapons.h"

namespace kemi::combat {

constexpr int WeaponLegendLines = 11;

// The legend's lines (code page 437, 80 characters each): the box of codes
// and names, each chart of the table at its place (a name cut to what its
// column holds), and the sample fire order. Added charts have no place in
// the box.
std::array<std::string, WeaponLegendLines> WeaponLegend(const ChartTable& charts = BuiltInCharts());

}  // namespace kemi::combat
