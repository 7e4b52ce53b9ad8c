// The main screen as it must look, cell by cell, built from the screen's
// table of texts, positions and colours; and a row-by-row comparison.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "screen/console.h"

namespace kemi::test {

struct ExpectedScreen {
    std::array<std::string, 26> text;  // rows 1..25 as UTF-8, 80 columns each
    std::array<std::array<int, 81>, 26> fore{};
    std::array<std::array<int, 81>, 26> back{};

    // Writes UTF-8 text from (col, row) in these colours.
    void Write(int col, int row, const std::string& utf8, int fore, int back);
};

struct ChartState {
    int impulse = 1;
    std::vector<int> listed;   // speeds listed
    // The movers in ascending order of speed: (speed, number of this move).
    std::vector<std::pair<int, int>> movers;
};

// The main screen with the chart at this state, in colour or as a
// monochrome screen shows it.
ExpectedScreen MainScreen(const ChartState& chart, bool mono);

// One line per row that differs (text, foreground or background), empty
// when the screens are alike.
std::vector<std::string> ScreenDifferences(const screen::VideoBuffer& actual,
                                           const ExpectedScreen& expected);

}  // namespace kemi::test
