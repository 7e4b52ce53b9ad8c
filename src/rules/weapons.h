// The weapon charts: each a code, a name, the rule its results are read by,
// its place in the legend that lists the codes, and up to 13 range brackets
// of six results (one per die face). The 21 built-in charts are constant
// data; the charts in force for a run are a ChartTable (the built-in ones,
// or those with the charts of a chart file), and whatever fires, reports or
// works out odds reads its charts from the table it is handed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

    friend constexpr bool operator==(const RangeBracket&, const RangeBracket&) = default;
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

    friend constexpr bool operator==(const ResultRule&, const ResultRule&) = default;
};

inline constexpr ResultRule OneDieDamage{1, true, "one die, damage per roll"};
inline constexpr ResultRule OneDieMarksAHit{1, false, "one die, 99 = hit"};
inline constexpr ResultRule TwoDiceAgainstANumber{2, true, "two dice against a number"};
// Every rule there is, as a chart file names it by its text.
inline constexpr std::array<ResultRule, 3> ResultRules = {OneDieDamage, OneDieMarksAHit, TwoDiceAgainstANumber};

// Where a weapon stands in the legend's box of codes: one of its four
// columns, and one of its six rows, from the top.
struct LegendPlace {
    int column = 0;  // 1..LegendColumns; 0: not in the box (an added weapon)
    int row = 0;     // 1..LegendRows

    friend constexpr bool operator==(const LegendPlace&, const LegendPlace&) = default;
};

constexpr int LegendColumns = 4;
constexpr int LegendRows = 6;

// A short text held in place, so that a chart read from a file owns its
// code and name as a built-in chart does, and the built-in table stays
// constant data. Text longer than its place is cut: the chart file's reader
// refuses it first, and the built-in table is checked where it is written.
template <std::size_t Capacity>
class ShortText {
public:
    constexpr ShortText() = default;
    // Not explicit: a code or a name is written as its text.
    constexpr ShortText(std::string_view text) : size_(static_cast<std::uint8_t>(std::min(text.size(), Capacity))) {
        for (std::size_t i = 0; i < size_; ++i) chars_[i] = text[i];
    }
    constexpr std::string_view View() const { return {chars_.data(), size_}; }
    constexpr operator std::string_view() const { return View(); }
    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }

    friend constexpr bool operator==(const ShortText&, const ShortText&) = default;
    friend constexpr bool operator==(const ShortText& a, std::string_view b) { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const ShortText& text) { return out << text.View(); }

private:
    std::array<char, Capacity> chars_{};  // those after size_ are 0
    std::uint8_t size_ = 0;
};

constexpr std::size_t MaxCodeLength = 3;
// A weapon code as every chart keeps it: 1 to MaxCodeLength upper-case
// letters and digits, a letter first (so that an order's count and code
// stay apart).
constexpr bool CodeKeepsTheRules(std::string_view code) {
    if (code.empty() || code.size() > MaxCodeLength || code[0] < 'A' || code[0] > 'Z') return false;
    for (char c : code)
        if ((c < 'A' || c > 'Z') && (c < '0' || c > '9')) return false;
    return true;
}
// What the legend's free places hold.
constexpr std::size_t MaxNameLength = 11;

struct WeaponChart {
    ShortText<MaxCodeLength> code;  // 1 to 3 upper-case letters and digits, a letter first
    ShortText<MaxNameLength> name;  // as in the legend
    ResultRule rule;
    LegendPlace place;
    std::array<RangeBracket, BracketCount> brackets{};

    friend constexpr bool operator==(const WeaponChart&, const WeaponChart&) = default;
};

// The built-in charts in table order.
extern const std::array<WeaponChart, WeaponCount> WeaponTable;

// Where a chart in force comes from.
enum class ChartOrigin {
    BuiltIn,
    ReplacesBuiltIn,  // a chart file's, with a built-in code: in the built-in chart's place
    Added,            // a chart file's, with a code of its own
};

// The charts in force for a run, in table order, which is also the order a
// code is searched in: the built-in charts, each chart of a file with a
// built-in code in that chart's place (and its place in the legend), then
// the file's other charts in the file's order. Made once at the start and
// handed by const reference to whatever needs the charts.
class ChartTable {
public:
    // The built-in charts alone.
    ChartTable();
    // The built-in charts with those of the file, as the chart file's reader
    // gives them: charts that keep the rules of charts, with codes of their
    // own (otherwise std::invalid_argument).
    ChartTable(std::span<const WeaponChart> fromFile, std::string fileName);

    int Count() const { return static_cast<int>(charts_.size()); }
    std::span<const WeaponChart> Charts() const { return charts_; }
    // Weapons are numbered 1..Count(); a number outside: std::out_of_range.
    ChartOrigin Origin(int weapon) const;
    // The file the charts that are not built in come from; empty for none.
    const std::string& FileName() const { return fileName_; }

private:
    std::vector<WeaponChart> charts_;
    std::vector<ChartOrigin> origins_;
    std::string fileName_;
};

// The built-in charts alone: the table in force when no chart file is read.
const ChartTable& BuiltInCharts();

// Weapons are numbered 1..Count() in their table, brackets 1..13, faces 1..6.

// The first chart whose code equals code, character for character.
std::optional<int> FindWeapon(std::string_view code, const ChartTable& charts = BuiltInCharts());
const WeaponChart& Weapon(int weapon, const ChartTable& charts = BuiltInCharts());
// The last bracket whose minimum range is not above range.
int BracketFor(int weapon, int range, const ChartTable& charts = BuiltInCharts());
std::uint8_t Result(int weapon, int bracket, int face, const ChartTable& charts = BuiltInCharts());
// The number of brackets before the first filler bracket.
int UsedBrackets(int weapon, const ChartTable& charts = BuiltInCharts());

// The result of one shot of the weapon from the bracket, by its rule: the
// face of the one die rolled (second is not read), or the two dice.
std::uint8_t ShotResult(int weapon, int bracket, int first, int second = 0,
                        const ChartTable& charts = BuiltInCharts());

}  // namespace kemi::combat
