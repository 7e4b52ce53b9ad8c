// The legend of the weapons page: the box of weapon codes and names, made
// from the weapon table, and the sample fire order under it.
#pragma once

#include <array>
#include <string>

namespace kemi::combat {

constexpr int WeaponLegendLines = 11;

// The legend's lines (code page 437, 80 characters each).
const std::array<std::string, WeaponLegendLines>& WeaponLegend();

}  // namespace kemi::combat
