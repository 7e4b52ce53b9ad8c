// The published weapon charts (tests/data/weapon-charts.md), read into
// values, so that tests hold the program's charts and its volleys against
// the published tables rather than against the program's own table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "rules/weapons.h"

namespace kemi::test {

struct ExpectedChart {
    std::string code;
    std::string name;  // empty where the heading names several charts
    // The rule in the heading: "two dice against a number" (two dice), "one
    // die, 99 = hit" (hits that do no damage), "one die, damage".
    bool twoDice = false;
    bool doesDamage = true;
    std::vector<combat::RangeBracket> used;
};

// Reads every "## N. CODE, Name (...)" section with its table, by chart
// number. A section may stand for several charts ("15 to 18.", "20 and
// 21."): the pattern's letter D takes each chart's value ("D = 10 for PT5,
// ..."), and columns named "HB 1", "HBO 2" give one result of one chart.
std::map<int, ExpectedChart> ReadPublishedCharts(const std::string& path);

// The number of the chart with this code in the program's table; a code no
// chart has is a fault of the test (std::invalid_argument).
int WeaponNumber(const char* code);

}  // namespace kemi::test
