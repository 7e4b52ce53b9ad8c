// The built-in weapon charts: 21 direct-fire weapons, each with 13 range
// brackets of six results (one per die face), and the legend that lists
// their codes on the fire order page. Constant data: nothing here changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kemi::combat {

constexpr int BracketCount = 13;
constexpr int FaceCount = 6;
constexpr int WeaponCount = 21;
// The minimum range of a filler bracket: beyond any range a fire order takes.
constexpr std::uint16_t FillerRange = 999;
// The largest range a fire order takes.
constexpr int MaxRange = 100;

struct RangeBracket {
    std::uint16_t minRange = FillerRange;
    std::array<std::uint8_t, FaceCount> results{};  // die faces 1..6
};

struct WeaponChart {
    std::string_view code;  // at most 3 characters, upper case
    std::string_view name;  // as in the legend
    std::array<RangeBracket, BracketCount> brackets{};
};

// The charts in table order, which is also the order a code is searched in.
extern const std::array<WeaponChart, WeaponCount> WeaponTable;

// The eleven lines of the legend (code page 437, 80 characters each).
const std::array<std::string, 11>& WeaponLegend();

// Weapons are numbered 1..21, brackets 1..13, faces 1..6.

// The first chart whose code equals code, character for character.
std::optional<int> FindWeapon(std::string_view code);
const WeaponChart& Weapon(int weapon);
// The last bracket whose minimum range is not above range.
int BracketFor(int weapon, int range);
std::uint8_t Result(int weapon, int bracket, int face);
// The number of brackets before the first filler bracket.
int UsedBrackets(int weapon);

// The result rules: the hellbores (every code with "HB" in it) roll two dice
// against a number, the anti-drone's results are 99 for a hit and show no
// damage; every other weapon's results are damage points.
bool IsHellbore(std::string_view code);
bool IsAntiDrone(std::string_view code);

}  // namespace kemi::combat
