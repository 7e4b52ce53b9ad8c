// The weapon charts: bracket selection, lookups, the legend, and every value
// held against the published tables in tests/data/weapon-charts.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/weapons.h"
#include "screen/cp437.h"

namespace kemi::test {
namespace {

using namespace combat;
using Faces = std::array<int, 6>;

int Code(const char* code) {
    const auto weapon = FindWeapon(code);
    if (!weapon) throw std::invalid_argument(std::string("no chart ") + code);
    return *weapon;
}

Faces ResultsAt(const char* code, int range) {
    const int weapon = Code(code);
    const int bracket = BracketFor(weapon, range);
    Faces faces{};
    for (int face = 1; face <= 6; ++face) faces[static_cast<std::size_t>(face - 1)] = Result(weapon, bracket, face);
    return faces;
}

TEST(WeaponCharts, TheBracketIsTheLastWhoseMinimumIsNotAboveTheRange) {
    struct Case {
        const char* code;
        int range;
        int bracket;
        Faces results;
    };
    const Case cases[] = {
        {"P1", 0, 1, {9, 8, 7, 6, 5, 4}},
        {"P1", 8, 7, {4, 3, 3, 2, 1, 0}},
        {"P1", 9, 8, {3, 2, 1, 0, 0, 0}},  // a range equal to a minimum uses that bracket
        {"P1", 75, 11, {1, 0, 0, 0, 0, 0}},
        {"P1", 76, 12, {0, 0, 0, 0, 0, 0}},
        {"P1", 100, 12, {0, 0, 0, 0, 0, 0}},
        {"P4", 70, 12, {2, 1, 0, 0, 0, 0}},
        {"P4", 100, 13, {1, 0, 0, 0, 0, 0}},  // every bracket used: the 13th applies
        {"ADD", 0, 1, {0, 0, 0, 0, 0, 0}},
        {"ADD", 3, 4, {99, 99, 99, 99, 0, 0}},
        {"ADD", 4, 5, {0, 0, 0, 0, 0, 0}},
        {"ADD", 100, 5, {0, 0, 0, 0, 0, 0}},
        {"PT", 1, 1, {0, 0, 0, 0, 0, 0}},
        {"PT5", 1, 1, {10, 10, 10, 10, 10, 10}},
        {"PT8", 12, 5, {16, 16, 0, 0, 0, 0}},
        {"HBO", 10, 5, {0, 7, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at range " + std::to_string(c.range));
        EXPECT_EQ(BracketFor(Code(c.code), c.range), c.bracket);
        EXPECT_EQ(ResultsAt(c.code, c.range), c.results);
    }
}

TEST(WeaponCharts, FindsTheFirstExactCodeInTableOrder) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"P1", 1}, {"DI", 6}, {"DIO", 9}, {"ADD", 11}, {"PTP", 19}, {"HB", 20}, {"HBO", 21},
        {"ABC", std::nullopt}, {"", std::nullopt}, {"P", std::nullopt}, {"p1", std::nullopt},
        {"DIOX", std::nullopt}, {"P1 ", std::nullopt},
    };
    for (const auto& [code, weapon] : cases) EXPECT_EQ(FindWeapon(code), weapon) << '"' << code << '"';
}

TEST(WeaponCharts, LookupsOutsideTheTableAreRefused) {
    EXPECT_THROW(Weapon(0), std::out_of_range);
    EXPECT_THROW(Weapon(22), std::out_of_range);
    EXPECT_THROW(Result(1, 0, 1), std::out_of_range);
    EXPECT_THROW(Result(1, 14, 1), std::out_of_range);
    EXPECT_THROW(Result(1, 1, 0), std::out_of_range);
    EXPECT_THROW(Result(1, 1, 7), std::out_of_range);
    EXPECT_THROW(BracketFor(1, -1), std::out_of_range);
}

TEST(WeaponLegend, ElevenLinesOf80CharactersNamingEveryChart) {
    const auto& legend = WeaponLegend();
    ASSERT_EQ(legend.size(), 11u);
    std::string all;
    for (const std::string& line : legend) {
        EXPECT_EQ(line.size(), 80u);
        EXPECT_EQ(line.find('?'), std::string::npos) << "a glyph that did not convert";
        all += screen::Cp437ToUtf8(line) + "\n";
    }
    EXPECT_EQ(screen::Cp437ToUtf8(legend[0].substr(0, 9)), "┌────────");
    EXPECT_EQ(static_cast<unsigned char>(legend[0][0]), 0xDA);  // CP437 single-line corner
    EXPECT_EQ(screen::Cp437ToUtf8(legend[9]),
              "│  Sample:  At range 10 firing 2 P1's, a P2 and 4 disruptors:  10 2P1 P2 4 DI  │");
    EXPECT_EQ(screen::Cp437ToUtf8(legend[10].substr(0, 2)), "└┬");
    // Every chart stands in the legend as its code, blanks, then its name.
    for (const WeaponChart& chart : WeaponTable) {
        const std::regex entry("│  " + std::string(chart.code) + " +" +
                               std::regex_replace(std::string(chart.name), std::regex(R"([.+/])"), R"(\$&)") + " ");
        EXPECT_TRUE(std::regex_search(all, entry)) << chart.code;
    }
}

// ---- The published tables -------------------------------------------------

struct ExpectedChart {
    std::string code;
    std::string name;  // empty where the heading names several charts
    std::vector<RangeBracket> used;
};

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
        const auto first = cell.find_first_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// Reads every "## N. CODE, Name (...)" section with its table. A section may
// stand for several charts ("15 to 18.", "20 and 21."): the pattern's letter D
// takes each chart's value ("D = 10 for PT5, ..."), and columns named
// "HB 1", "HBO 2" give one result of one chart.
std::map<int, ExpectedChart> ReadPublishedCharts(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::map<int, ExpectedChart> charts;
    std::vector<int> numbers;  // the charts of the current section
    std::map<std::string, int> patternValue;
    std::vector<std::string> header;
    const std::regex heading(R"(^## (\d+)(?: (to|and) (\d+))?\. (.*)$)");
    const std::regex single(R"(^(\w+), ([^(]+?) \()");
    const std::regex patternLine(R"((\d+) for (\w+))");
    std::string line;
    while (std::getline(file, line)) {
        std::smatch m;
        if (std::regex_match(line, m, heading)) {
            const int first = std::stoi(m[1]);
            const int last = m[3].matched ? std::stoi(m[3]) : first;
            numbers.clear();
            header.clear();
            patternValue.clear();
            for (int n = first; n <= last; ++n) {
                numbers.push_back(n);
                charts[n] = {};
            }
            std::smatch name;
            const std::string title = m[4];
            if (first == last && std::regex_search(title, name, single)) {
                charts[first].code = name[1];
                charts[first].name = name[2];
            }
            continue;
        }
        if (numbers.empty()) continue;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), patternLine); it != std::sregex_iterator(); ++it)
            patternValue[(*it)[2]] = std::stoi((*it)[1]);
        if (line.rfind("|", 0) != 0) continue;
        const auto cells = Cells(line);
        if (cells.empty() || cells[0].find("---") != std::string::npos) continue;
        if (cells[0] == "from") {
            header = cells;
            if (numbers.size() > 1) {
                // The codes: the pattern's, in the order of their values, or
                // the column names'.
                std::vector<std::pair<int, std::string>> byValue;
                for (const auto& [code, value] : patternValue) byValue.emplace_back(value, code);
                std::sort(byValue.begin(), byValue.end());
                std::vector<std::string> codes;
                for (const auto& entry : byValue) codes.push_back(entry.second);
                if (codes.empty())
                    for (std::size_t c = 1; c < cells.size(); c += 2) codes.push_back(cells[c].substr(0, cells[c].find(' ')));
                if (codes.size() != numbers.size()) throw std::runtime_error("codes do not match the heading: " + line);
                for (std::size_t i = 0; i < numbers.size(); ++i) charts[numbers[i]].code = codes[i];
            }
            continue;
        }
        if (header.empty()) throw std::runtime_error("a row before its table's header: " + line);
        for (int n : numbers) {
            ExpectedChart& chart = charts[n];
            RangeBracket bracket;
            bracket.minRange = static_cast<std::uint16_t>(std::stoi(cells.at(0)));
            for (std::size_t c = 1; c < header.size(); ++c) {
                int face = 0;
                if (header[c].size() == 1) {
                    face = std::stoi(header[c]);
                } else if (header[c].substr(0, header[c].find(' ')) == chart.code) {
                    face = std::stoi(header[c].substr(header[c].find(' ') + 1));
                } else {
                    continue;
                }
                const std::string& cell = cells.at(c);
                const int value = cell == "D" ? patternValue.at(chart.code) : std::stoi(cell);
                bracket.results.at(static_cast<std::size_t>(face - 1)) = static_cast<std::uint8_t>(value);
            }
            chart.used.push_back(bracket);
        }
    }
    return charts;
}

TEST(WeaponCharts, EveryChartHoldsThePublishedValues) {
    const auto published = ReadPublishedCharts(std::string(KEMI_TEST_DATA) + "/weapon-charts.md");
    ASSERT_EQ(published.size(), static_cast<std::size_t>(WeaponCount));
    for (const auto& [number, expected] : published) {
        const WeaponChart& chart = Weapon(number);
        SCOPED_TRACE("chart " + std::to_string(number) + " " + expected.code);
        EXPECT_EQ(chart.code, expected.code);
        if (!expected.name.empty()) {
            EXPECT_EQ(chart.name, expected.name);
        }
        ASSERT_EQ(UsedBrackets(number), static_cast<int>(expected.used.size()));
        for (std::size_t b = 0; b < chart.brackets.size(); ++b) {
            const RangeBracket want = b < expected.used.size() ? expected.used[b] : RangeBracket{};
            EXPECT_EQ(chart.brackets[b].minRange, want.minRange) << "bracket " << b + 1;
            EXPECT_EQ(chart.brackets[b].results, want.results) << "bracket " << b + 1;
        }
    }
}

}  // namespace
}  // namespace kemi::test
