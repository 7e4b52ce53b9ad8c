// The built-in weapon charts: 21 direct-fire weapons, each with 13 range
// brackets of six results (one per die face), and each weapon's place in
// the legend that lists their codes. Constant data: nothing here changes.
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

// How a chart's results are read, for each kind of weapon.
struct ResultRule {
    // 1: the shot scores the result of the die face rolled. 2: two dice
    // against a number: the shot scores the first result when the two dice
    // total no more than the second (results 3 to 6 are 0 and not read).
    int dice = 1;
    // false: a hit (the anti-drone's 99) marks the target and does no damage.
    bool doesDamage = true;
    std::string_view text;  // as the chart card prints it
};

inline constexpr ResultRule OneDieDamage{1, true, "one die, damage per roll"};
inline constexpr ResultRule OneDieMarksAHit{1, false, "one die, 99 = hit"};
inline constexpr ResultRule TwoDiceAgainstANumber{2, true, "two dice against a number"};

// Where a weapon stands in the legend's box of codes: one of its four
// columns, and one of its six rows, from the top.
struct LegendPlace {
    int column = 0;  // 1..LegendColumns
    int row = 0;     // 1..LegendRows
};

constexpr int LegendColumns = 4;
constexpr int LegendRows = 6;

struct WeaponChart {
    std::string_view code;  // at most 3 characters, upper case
    std::string_view name;  // as in the legend
    ResultRule rule;
    LegendPlace place;
    std::array<RangeBracket, BracketCount> brackets{};
};

// The charts in table order, which is also the order a code is searched in.
extern const std::array<WeaponChart, WeaponCount> WeaponTable;

// Weapons are numbered 1..21, brackets 1..13, faces 1..6.

// The first chart whose code equals code, character for character.
std::optional<int> FindWeapon(std::string_view code);
const WeaponChart& Weapon(int weapon);
// The last bracket whose minimum range is not above range.
int BracketFor(int weapon, int range);
std::uint8_t Result(int weapon, int bracket, int face);
// The number of brackets before the first filler bracket.
int UsedBrackets(int weapon);

// The result of one shot of the weapon from the bracket, by its rule: the
// face of the one die rolled (second is not read), or the two dice.
std::uint8_t ShotResult(int weapon, int bracket, int first, int second = 0);

}  // namespace kemi::combat
