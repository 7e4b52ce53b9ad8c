// The weapon charts. Each built-in chart has its code, its
// name, the rule its results are read by, its place in the legend (column,
// row), and its used brackets, from their minimum range, with the results
// for die faces 1 to 6; the brackets after them are filled with filler
// brackets (999, all 0).
#include "rules/weapons.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>


namespace kemi::combat {

namespace {

// Builds one chart from its used brackets alone; the rest keep the filler values they start with.
// It runs while WeaponTable is compiled.
constexpr WeaponChart Chart(std::string_view code, std::string_view name, ResultRule rule, LegendPlace place,
                            std::initializer_list<RangeBracket> used) {
    // A throw cannot be part of a constant, so a built-in code or name that is too long stops the
    // build here.
    if (code.size() > MaxCodeLength || name.size() > MaxNameLength) throw std::length_error("a code or a name too long");
    WeaponChart chart{code, name, rule, place, {}};
    int i = 0;
    // at() checks the index, so a built-in chart with more brackets than there is room for does
    // not compile either.
    for (const RangeBracket& bracket : used) chart.brackets.at(static_cast<std::size_t>(i++)) = bracket;
    return chart;
}

}  // namespace

// A weapon's number is its position here plus one: P1 is 1 and DI is 6, so a chart put in the
// middle renumbers those after it. Neighbouring brackets may hold equal results, as DI's from 5
// and from 9 do, and still count as two. The DI family shares one set of minimum ranges, the
// overloads with rows of zeros from 9 on, so a bracket number means the same ranges in all five
// charts.
constexpr std::array<WeaponChart, WeaponCount> WeaponTable = {
    Chart("P1", "Phaser 1", OneDieDamage, {1, 1}, {
        {0,  {9, 8, 7, 6, 5, 4}},
        {1,  {8, 7, 5, 4, 4, 4}},
        {2,  {7, 6, 5, 4, 4, 3}},
        {3,  {6, 5, 4, 4, 4, 3}},
        {4,  {5, 5, 4, 4, 3, 2}},
        {5,  {5, 4, 4, 3, 3, 2}},
        {6,  {4, 3, 3, 2, 1, 0}},
        {9,  {3, 2, 1, 0, 0, 0}},
        {16, {2, 1, 0, 0, 0, 0}},
        {26, {1, 1, 0, 0, 0, 0}},
        {51, {1, 0, 0, 0, 0, 0}},
        {76, {0, 0, 0, 0, 0, 0}},
    }),
    Chart("P2", "Phaser 2", OneDieDamage, {1, 2}, {
        {0,  {6, 6, 6, 5, 5, 5}},
        {1,  {5, 5, 4, 4, 4, 3}},
        {2,  {5, 4, 4, 4, 3, 3}},
        {3,  {4, 4, 4, 3, 3, 3}},
        {4,  {3, 2, 1, 1, 0, 0}},
        {9,  {2, 1, 1, 0, 0, 0}},
        {16, {1, 1, 0, 0, 0, 0}},
        {31, {1, 0, 0, 0, 0, 0}},
        {51, {0, 0, 0, 0, 0, 0}},
    }),
    Chart("P3", "Phaser 3", OneDieDamage, {1, 3}, {
        {0,  {4, 4, 4, 4, 4, 3}},
        {1,  {4, 4, 4, 4, 3, 3}},
        {2,  {4, 4, 4, 3, 2, 1}},
        {3,  {3, 2, 1, 0, 0, 0}},
        {4,  {1, 1, 0, 0, 0, 0}},
        {9,  {1, 0, 0, 0, 0, 0}},
        {16, {0, 0, 0, 0, 0, 0}},
    }),
    Chart("P4", "Phaser 4", OneDieDamage, {1, 4}, {
        {0,  {20, 20, 20, 20, 15, 15}},
        {4,  {20, 20, 15, 15, 12, 10}},
        {6,  {20, 15, 12, 11, 10,  9}},
        {7,  {15, 12, 11, 10,  9,  8}},
        {8,  {12, 11, 10,  9,  8,  7}},
        {9,  {10,  9,  8,  8,  7,  6}},
        {10, { 8,  8,  7,  6,  5,  5}},
        {11, { 6,  6,  5,  4,  3,  3}},
        {14, { 5,  4,  4,  3,  2,  1}},
        {18, { 4,  3,  2,  1,  0,  0}},
        {26, { 3,  2,  1,  0,  0,  0}},
        {41, { 2,  1,  0,  0,  0,  0}},
        {71, { 1,  0,  0,  0,  0,  0}},
    }),
    Chart("TR", "Trac/Rep", OneDieDamage, {1, 6}, {
        {0,  {20, 20, 20, 20, 18, 15}},
        {4,  {20, 20, 18, 15, 12,  9}},
        {6,  {18, 15, 12,  9,  6,  3}},
        {9,  {12,  9,  6,  3,  2,  1}},
        {13, { 8,  5,  3,  2,  1,  0}},
        {19, { 3,  2,  1,  0,  0,  0}},
        {26, { 0,  0,  0,  0,  0,  0}},
    }),
    Chart("DI", "Disruptor", OneDieDamage, {2, 1}, {
        {0,  {0, 0, 0, 0, 0, 0}},
        {1,  {5, 5, 5, 5, 5, 0}},
        {2,  {4, 4, 4, 4, 4, 0}},
        {3,  {4, 4, 4, 4, 0, 0}},
        {5,  {3, 3, 3, 3, 0, 0}},
        {9,  {3, 3, 3, 3, 0, 0}},
        {16, {2, 2, 2, 0, 0, 0}},
        {23, {2, 2, 0, 0, 0, 0}},
        {31, {1, 1, 0, 0, 0, 0}},
        {40, {0, 0, 0, 0, 0, 0}},
    }),
    Chart("DU", "DI with UIM", OneDieDamage, {2, 2}, {
        {0,  {0, 0, 0, 0, 0, 0}},
        {1,  {5, 5, 5, 5, 5, 0}},
        {2,  {4, 4, 4, 4, 4, 0}},
        {3,  {4, 4, 4, 4, 0, 0}},
        {5,  {3, 3, 3, 3, 0, 0}},
        {9,  {3, 3, 3, 3, 0, 0}},
        {16, {2, 2, 2, 2, 0, 0}},
        {23, {2, 2, 0, 0, 0, 0}},
        {31, {1, 1, 0, 0, 0, 0}},
        {40, {0, 0, 0, 0, 0, 0}},
    }),
    Chart("DD", "DI DERFACS", OneDieDamage, {2, 3}, {
        {0,  {0, 0, 0, 0, 0, 0}},
        {1,  {5, 5, 5, 5, 5, 0}},
        {2,  {4, 4, 4, 4, 4, 0}},
        {3,  {4, 4, 4, 4, 0, 0}},
        {5,  {3, 3, 3, 3, 0, 0}},
        {9,  {3, 3, 3, 3, 0, 0}},
        {16, {2, 2, 2, 0, 0, 0}},
        {23, {2, 2, 2, 0, 0, 0}},
        {31, {1, 1, 0, 0, 0, 0}},
        {40, {0, 0, 0, 0, 0, 0}},
    }),
    Chart("DIO", "DI overload", OneDieDamage, {2, 4}, {
        {0,  {10, 10, 10, 10, 10, 10}},
        {1,  {10, 10, 10, 10, 10,  0}},
        {2,  { 8,  8,  8,  8,  8,  0}},
        {3,  { 8,  8,  8,  8,  0,  0}},
        {5,  { 6,  6,  6,  6,  0,  0}},
        {9,  { 0,  0,  0,  0,  0,  0}},
        {16, { 0,  0,  0,  0,  0,  0}},
        {23, { 0,  0,  0,  0,  0,  0}},
        {31, { 0,  0,  0,  0,  0,  0}},
        {40, { 0,  0,  0,  0,  0,  0}},
    }),
    Chart("DUO", "DU overload", OneDieDamage, {2, 5}, {
        {0,  {10, 10, 10, 10, 10, 10}},
        {1,  {10, 10, 10, 10, 10,  0}},
        {2,  { 8,  8,  8,  8,  8,  0}},
        {3,  { 8,  8,  8,  8,  8,  0}},
        {5,  { 6,  6,  6,  6,  6,  0}},
        {9,  { 0,  0,  0,  0,  0,  0}},
        {16, { 0,  0,  0,  0,  0,  0}},
        {23, { 0,  0,  0,  0,  0,  0}},
        {31, { 0,  0,  0,  0,  0,  0}},
        {40, { 0,  0,  0,  0,  0,  0}},
    }),
    Chart("ADD", "Anti-drone", OneDieMarksAHit, {4, 6}, {
        {0, { 0,  0,  0,  0, 0, 0}},
        {1, {99, 99,  0,  0, 0, 0}},
        {2, {99, 99, 99,  0, 0, 0}},
        {3, {99, 99, 99, 99, 0, 0}},
        {4, { 0,  0,  0,  0, 0, 0}},
    }),
    Chart("FB", "Fusion beam", OneDieDamage, {4, 1}, {
        {0,  {13, 11, 10, 9, 8, 8}},
        {1,  { 8,  8,  7, 6, 5, 4}},
        {2,  { 6,  5,  4, 3, 3, 2}},
        {3,  { 4,  3,  2, 1, 1, 0}},
        {11, { 3,  2,  1, 1, 0, 0}},
        {16, { 2,  1,  0, 0, 0, 0}},
        {25, { 0,  0,  0, 0, 0, 0}},
    }),
    Chart("FBO", "FB overload", OneDieDamage, {4, 2}, {
        {0, {19, 16, 15, 13, 12, 12}},
        {1, {12, 12, 10,  9,  7,  6}},
        {2, { 9,  7,  6,  4,  4,  3}},
        {3, { 6,  4,  3,  1,  1,  0}},
        {9, { 0,  0,  0,  0,  0,  0}},
    }),
    Chart("PT", "Photorp", OneDieDamage, {3, 1}, {
        {0,  {0, 0, 0, 0, 0, 0}},
        {2,  {8, 8, 8, 8, 8, 0}},
        {3,  {8, 8, 8, 8, 0, 0}},
        {5,  {8, 8, 8, 0, 0, 0}},
        {9,  {8, 8, 0, 0, 0, 0}},
        {13, {8, 0, 0, 0, 0, 0}},
        {31, {0, 0, 0, 0, 0, 0}},
    }),
    Chart("PT5", "PT 2+3", OneDieDamage, {3, 2}, {
        {0,  {10, 10, 10, 10, 10, 10}},
        {2,  {10, 10, 10, 10, 10,  0}},
        {3,  {10, 10, 10, 10,  0,  0}},
        {5,  {10, 10, 10,  0,  0,  0}},
        {9,  {10, 10,  0,  0,  0,  0}},
        {13, {10,  0,  0,  0,  0,  0}},
        {31, { 0,  0,  0,  0,  0,  0}},
    }),
    Chart("PT6", "PT 2+4", OneDieDamage, {3, 3}, {
        {0,  {12, 12, 12, 12, 12, 12}},
        {2,  {12, 12, 12, 12, 12,  0}},
        {3,  {12, 12, 12, 12,  0,  0}},
        {5,  {12, 12, 12,  0,  0,  0}},
        {9,  {12, 12,  0,  0,  0,  0}},
        {13, {12,  0,  0,  0,  0,  0}},
        {31, { 0,  0,  0,  0,  0,  0}},
    }),
    Chart("PT7", "PT 2+5", OneDieDamage, {3, 4}, {
        {0,  {14, 14, 14, 14, 14, 14}},
        {2,  {14, 14, 14, 14, 14,  0}},
        {3,  {14, 14, 14, 14,  0,  0}},
        {5,  {14, 14, 14,  0,  0,  0}},
        {9,  {14, 14,  0,  0,  0,  0}},
        {13, {14,  0,  0,  0,  0,  0}},
        {31, { 0,  0,  0,  0,  0,  0}},
    }),
    Chart("PT8", "PT 2+6", OneDieDamage, {3, 5}, {
        {0,  {16, 16, 16, 16, 16, 16}},
        {2,  {16, 16, 16, 16, 16,  0}},
        {3,  {16, 16, 16, 16,  0,  0}},
        {5,  {16, 16, 16,  0,  0,  0}},
        {9,  {16, 16,  0,  0,  0,  0}},
        {13, {16,  0,  0,  0,  0,  0}},
        {31, { 0,  0,  0,  0,  0,  0}},
    }),
    Chart("PTP", "PT Proxim.", OneDieDamage, {3, 6}, {
        {0,  {0, 0, 0, 0, 0, 0}},
        {2,  {0, 0, 0, 0, 0, 0}},
        {3,  {0, 0, 0, 0, 0, 0}},
        {5,  {0, 0, 0, 0, 0, 0}},
        {9,  {4, 4, 4, 4, 0, 0}},
        {13, {4, 4, 4, 0, 0, 0}},
        {31, {0, 0, 0, 0, 0, 0}},
    }),
    // Hellbores: the damage of a hit, then the highest two-dice total that hits.
    Chart("HB", "Hellbore", TwoDiceAgainstANumber, {4, 3}, {
        {0,  {20, 11, 0, 0, 0, 0}},
        {2,  {17, 10, 0, 0, 0, 0}},
        {3,  {15,  9, 0, 0, 0, 0}},
        {5,  {13,  8, 0, 0, 0, 0}},
        {9,  {10,  7, 0, 0, 0, 0}},
        {16, { 8,  6, 0, 0, 0, 0}},
        {23, { 4,  5, 0, 0, 0, 0}},
        {41, { 0,  0, 0, 0, 0, 0}},
    }),
    Chart("HBO", "HB overload", TwoDiceAgainstANumber, {4, 4}, {
        {0,  {30, 11, 0, 0, 0, 0}},
        {2,  {25, 10, 0, 0, 0, 0}},
        {3,  {22,  9, 0, 0, 0, 0}},
        {5,  {19,  8, 0, 0, 0, 0}},
        {9,  { 0,  7, 0, 0, 0, 0}},
        {16, { 0,  6, 0, 0, 0, 0}},
        {23, { 0,  5, 0, 0, 0, 0}},
        {41, { 0,  0, 0, 0, 0, 0}},
    }),
};

namespace {

// The results a rule reads: with two dice, a damage and the highest total
// that hits (0: never), the rest 0; with one die, 99 = hit, only 99 and 0.
constexpr bool ResultsKeepTheRule(const ResultRule& rule, const RangeBracket& bracket) {
    // With two dice the six results are not indexed by face: the first is the damage and the
    // second the highest total that hits.
    if (rule.dice == 2) {
        const int hitsOn = bracket.results[1];
        for (std::size_t face = 2; face < bracket.results.size(); ++face)
            if (bracket.results[face] != 0) return false;
        // Two dice total 2 to 12, so 1 or 13 is refused as a limit; 12 would hit with every roll,
        // 0 with none.
        return hitsOn == 0 || (hitsOn >= 2 && hitsOn <= 12);
    }
    // A rule that marks hits has just two meanings to tell apart, so a stray damage figure such as
    // 4 is refused.
    if (!rule.doesDamage)
        for (std::uint8_t result : bracket.results)
            if (result != 0 && result != 99) return false;
    // One die that does damage may have any value a result can hold.
    return true;
}

// The rules every chart keeps (the built-in ones checked when the program
// is compiled, a chart file's when it joins a table): a code of 1 to 3
// upper-case letters and digits, a letter first (so that an order's count
// and code stay apart); a name of printable characters; a rule there is;
// the first bracket from 0; minimum ranges rising up to the first filler
// bracket, and only filler brackets (all 0) after it.
constexpr bool KeepsTheChartRules(const WeaponChart& chart) {
    if (!CodeKeepsTheRules(chart.code)) return false;
    // Whatever the sign of char, a byte above 127 fails one of the two comparisons, so only plain
    // ASCII from blank to tilde passes.
    for (char c : chart.name.View())
        if (c < ' ' || c > '~') return false;
    if (std::find(ResultRules.begin(), ResultRules.end(), chart.rule) == ResultRules.end()) return false;
    // BracketFor depends on this: with a first bracket from 1, range 0 would get bracket number 0,
    // which Index refuses.
    if (chart.brackets[0].minRange != 0) return false;
    // Once set it stays set, so a used bracket after a filler one is caught.
    bool filler = false;
    for (std::size_t b = 0; b < chart.brackets.size(); ++b) {
        const RangeBracket& bracket = chart.brackets[b];
        if (bracket.minRange == FillerRange) filler = true;
        if (filler) {
            // Minimum ranges 0, 5, filler, 9 fail here at the 9: BracketFor stops at the first
            // minimum above the range and could not reach it.
            if (bracket.minRange != FillerRange) return false;
            for (std::uint8_t result : bracket.results)
                if (result != 0) return false;
            continue;
        }
        // The test of b comes first because bracket 0 has none before it. Equal minimums are
        // refused as well: of two brackets from 5, BracketFor would give the second and the first
        // could not be read.
        if (b > 0 && (bracket.minRange <= chart.brackets[b - 1].minRange || bracket.minRange > MaxRange))
            return false;
        if (!ResultsKeepTheRule(chart.rule, bracket)) return false;
    }
    return true;
}

constexpr bool ChartsKeepTheirRules() {
    for (std::size_t w = 0; w < WeaponTable.size(); ++w) {
        if (!KeepsTheChartRules(WeaponTable[w])) return false;
        // Comparing with earlier charts alone still covers each pair once. Codes have to differ
        // because FindWeapon gives the first match, which would hide a second chart of the same
        // code.
        for (std::size_t other = 0; other < w; ++other)
            if (WeaponTable[other].code == WeaponTable[w].code) return false;
    }
    return true;
}
// An edit of WeaponTable that breaks one of these rules stops the build.
static_assert(ChartsKeepTheirRules());

// Every weapon has a place of its own in the legend's box.
constexpr bool EveryWeaponHasAPlaceOfItsOwn() {
    for (std::size_t w = 0; w < WeaponTable.size(); ++w) {
        const LegendPlace place = WeaponTable[w].place;
        // Rows and columns count from 1, so a built-in chart cannot have column 0, which the
        // ChartTable constructor below reads as no place yet.
        if (place.column < 1 || place.column > LegendColumns || place.row < 1 || place.row > LegendRows) return false;
        for (std::size_t other = 0; other < w; ++other)
            if (WeaponTable[other].place.column == place.column && WeaponTable[other].place.row == place.row)
                return false;
    }
    return true;
}
static_assert(EveryWeaponHasAPlaceOfItsOwn());

// Turns a number counted from 1 into an index from 0 and refuses what lies outside 1..count. The
// lookups of weapons, brackets and faces below go through it; what names the kind of number in the
// message.
std::size_t Index(int number, std::size_t count, const char* what) {
    // The test for less than 1 has to come before the subtraction: 0 would otherwise become the
    // largest std::size_t.
    if (number < 1 || static_cast<std::size_t>(number) > count)
        throw std::out_of_range(std::string(what) + " number out of range");
    return static_cast<std::size_t>(number - 1);
}

}  // namespace

// charts_ and origins_ run side by side: the same index means the same weapon in both, so whatever
// adds a chart must add an origin.
ChartTable::ChartTable()
    : charts_(WeaponTable.begin(), WeaponTable.end()), origins_(WeaponTable.size(), ChartOrigin::BuiltIn) {}

// Starts from the built-in table, then merges the file's charts: one with a built-in code takes
// over that weapon's number, any other gets the next number at the end. A bad chart throws out of
// the constructor, so no half-merged table is left for a caller to use.
ChartTable::ChartTable(std::span<const WeaponChart> fromFile, std::string fileName) : ChartTable() {
    fileName_ = std::move(fileName);
    for (std::size_t f = 0; f < fromFile.size(); ++f) {
        // A copy, since its place is overwritten below: where a chart sits in the legend is
        // decided here and not by the file.
        WeaponChart chart = fromFile[f];
        if (!KeepsTheChartRules(chart)) throw std::invalid_argument("a chart that breaks the rules of charts");
        // Two charts with one built-in code would otherwise replace the same entry in turn, and
        // the later would win without a word.
        for (std::size_t other = 0; other < f; ++other)
            if (fromFile[other].code == chart.code) throw std::invalid_argument("two charts of a file with one code");
        const std::optional<int> builtIn = FindWeapon(chart.code);
        if (builtIn) {
            // The number found fits charts_ too, because the built-in charts were copied in order
            // and additions only go behind them.
            const auto at = static_cast<std::size_t>(*builtIn - 1);
            chart.place = charts_[at].place;
            charts_[at] = chart;
            origins_[at] = ChartOrigin::ReplacesBuiltIn;
        } else {
            // Cleared to mark the chart as still without a place, which the loop below looks for.
            chart.place = {};
            charts_.push_back(chart);
            origins_.push_back(ChartOrigin::Added);
        }
    }
    // The legend's box has places the built-in charts leave free: the first
    // added charts take them, a column at a time, so that the built-in
    // charts keep theirs.
    std::size_t added = WeaponTable.size();
    // Row by row within a column: the built-in charts use rows 1 to 4 and 6 of column 1, so the
    // first added chart goes to column 1, row 5.
    for (int column = 1; column <= LegendColumns; ++column) {
        for (int row = 1; row <= LegendRows; ++row) {
            // Looks at the whole table, replaced charts included, since those took over the place
            // of the chart they replaced.
            const bool taken = std::any_of(charts_.begin(), charts_.end(), [&](const WeaponChart& c) {
                return c.place.column == column && c.place.row == row;
            });
            if (taken) continue;
            while (added < charts_.size() && charts_[added].place.column != 0) ++added;
            // Every added chart has its place. If the box fills up first, the loops end instead
            // and the charts left over keep their cleared place, though they can still be found by
            // code.
            if (added == charts_.size()) return;
            charts_[added].place = {column, row};
        }
    }
}

ChartOrigin ChartTable::Origin(int weapon) const { return origins_[Index(weapon, origins_.size(), "weapon")]; }

// Built at the first call and kept until the program ends, so the reference may be held. Being
// local, it is ready even for a caller that runs during static initialisation.
const ChartTable& BuiltInCharts() {
    static const ChartTable builtIn;
    return builtIn;
}

// The match is exact, so a code in lower case finds nothing; the number returned counts from 1, as
// Weapon expects it.
std::optional<int> FindWeapon(std::string_view code, const ChartTable& charts) {
    const std::span<const WeaponChart> all = charts.Charts();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].code == code) return static_cast<int>(i + 1);
    return std::nullopt;
}

// The reference points into charts and is good only as long as that table lives.
const WeaponChart& Weapon(int weapon, const ChartTable& charts) {
    return charts.Charts()[Index(weapon, charts.Charts().size(), "weapon")];
}

// Finds the first bracket that begins beyond the range; its index from 0 is also the number, from
// 1, of the bracket before it. P1 at range 7: the minimum 9 at index 7 is the first above 7, so
// the answer is 7, the bracket from 6.
int BracketFor(int weapon, int range, const ChartTable& charts) {
    const auto& brackets = Weapon(weapon, charts).brackets;
    if (range < 0) throw std::out_of_range("a range below 0 has no bracket");
    for (std::size_t b = 0; b < brackets.size(); ++b)
        if (brackets[b].minRange > range) return static_cast<int>(b);  // the one before it applies
    // Reached when no minimum is above the range, as at a far range of a chart without filler
    // brackets: the last bracket applies.
    return BracketCount;
}

// Bracket and face both count from 1. For a two-dice chart, face is merely the position of the
// value wanted, as ShotResult uses it.
std::uint8_t Result(int weapon, int bracket, int face, const ChartTable& charts) {
    const RangeBracket& row = Weapon(weapon, charts).brackets[Index(bracket, BracketCount, "bracket")];
    return row.results[Index(face, FaceCount, "die face")];
}

// Stops at the first filler bracket, which is enough because the chart rules allow no used one
// after it. The result is also the number of the last used bracket: 12 for P1.
int UsedBrackets(int weapon, const ChartTable& charts) {
    const auto& brackets = Weapon(weapon, charts).brackets;
    int used = 0;
    while (used < BracketCount && brackets[static_cast<std::size_t>(used)].minRange != FillerRange) ++used;
    return used;
}

// With one die, second is ignored and first picks the column. With two dice their total is held
// against the bracket's limit.
std::uint8_t ShotResult(int weapon, int bracket, int first, int second, const ChartTable& charts) {
    const ResultRule& rule = Weapon(weapon, charts).rule;
    // HB at range 6 reads {13, 8}: 3 and 5 total 8 and give 13, while 4 and 5 total 9 and give 0.
    // A limit of 0 lies below every total, so nothing hits. HBO from range 9 has a limit but a
    // damage of 0, so a total within it still gives 0, which Shot::Hit counts as a miss.
    if (rule.dice == 2)
        return first + second <= Result(weapon, bracket, 2, charts) ? Result(weapon, bracket, 1, charts) : 0;
    return Result(weapon, bracket, first, charts);
}

}  // namespace kemi::combat
