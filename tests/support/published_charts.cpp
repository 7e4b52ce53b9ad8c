/*
 * Reads the chart document line by line, carrying the current section's state from one line to the
 * next. A heading chooses the chart numbers and clears that state, pattern lines collect values, a
 * header row fixes the columns, and each later table row adds one bracket to every chart of the
 * section. The order matters: pattern values must come before the header that derives codes from
 * them, and a header before its rows. Text that does not fit raises an exception instead of being
 * skipped silently where a table row depends on it.
 */
#include "support/published_charts.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace kemi::test {

using combat::RangeBracket;

namespace {

// Splits a table row at its bars and trims spaces: "| 0 | D |" gives "0" and "D". Empty cells in
// the middle are kept so that columns stay aligned with the header.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
        const auto first = cell.find_first_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    // Blanks after the closing bar would otherwise count as one more cell.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

}  // namespace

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
            // "to" and "and" are treated alike, as the ends of an unbroken range: "15 to 18" gives
            // 15, 16, 17 and 18. A single number is its own end.
            const int last = m[3].matched ? std::stoi(m[3]) : first;
            numbers.clear();
            header.clear();
            patternValue.clear();
            for (int n = first; n <= last; ++n) {
                numbers.push_back(n);
                charts[n] = {};
            }
            std::smatch name;
            // The match results point into this string, so it has to outlive them.
            const std::string title = m[4];
            for (int n : numbers) {
                charts[n].twoDice = title.find("(two dice against a number") != std::string::npos;
                charts[n].doesDamage = title.find("(one die, 99 = hit") == std::string::npos;
            }
            if (first == last && std::regex_search(title, name, single)) {
                charts[first].code = name[1];
                charts[first].name = name[2];
            }
            continue;
        }
        if (numbers.empty()) continue;
        // "10 for PT5" stores 10 under PT5; one line may hold several such pairs.
        for (auto it = std::sregex_iterator(line.begin(), line.end(), patternLine); it != std::sregex_iterator(); ++it)
            patternValue[(*it)[2]] = std::stoi((*it)[1]);
        if (line.rfind("|", 0) != 0) continue;
        const auto cells = Cells(line);
        if (cells.empty() || cells[0].find("---") != std::string::npos) continue;
        if (cells[0] == "from") {
            header = cells;
            // With several charts the heading gives no single code, so codes are matched to
            // numbers here: the lowest pattern value goes to the lowest chart number.
            if (numbers.size() > 1) {
                // The codes: the pattern's, in the order of their values, or
                // the column names'.
                std::vector<std::pair<int, std::string>> byValue;
                for (const auto& [code, value] : patternValue) byValue.emplace_back(value, code);
                std::sort(byValue.begin(), byValue.end());
                std::vector<std::string> codes;
                for (const auto& entry : byValue) codes.push_back(entry.second);
                // Without pattern values the columns must come in pairs, one pair for each chart:
                // "HB 1", "HB 2", "HBO 1", "HBO 2" gives HB and HBO.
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
                // A one-character header is a die face shared by all charts of the section. A
                // longer one must start with this chart's code: "HBO 2" is face 2 for HBO, stored
                // at index 1, and is passed over for HB.
                if (header[c].size() == 1) {
                    face = std::stoi(header[c]);
                } else if (header[c].substr(0, header[c].find(' ')) == chart.code) {
                    face = std::stoi(header[c].substr(header[c].find(' ') + 1));
                } else {
                    continue;
                }
                const std::string& cell = cells.at(c);
                // D differs from chart to chart, so it is looked up by code; a code without a
                // pattern value throws.
                const int value = cell == "D" ? patternValue.at(chart.code) : std::stoi(cell);
                bracket.results.at(static_cast<std::size_t>(face - 1)) = static_cast<std::uint8_t>(value);
            }
            chart.used.push_back(bracket);
        }
    }
    return charts;
}

int WeaponNumber(const char* code) {
    const auto weapon = combat::FindWeapon(code);
    if (!weapon) throw std::invalid_argument(std::string("no chart ") + code);
    return *weapon;
}

}  // namespace kemi::test
