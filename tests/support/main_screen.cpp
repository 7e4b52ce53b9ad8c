/*
 * Builds the main screen a test expects, as 25 rows of text with colours for each cell, and
 * compares it with what a console showed. MainScreen starts from blank cells and lays the fixed
 * frame and then the chart's state over them through ExpectedScreen::Write, so a later write wins.
 * Colours pass through Shown before they reach Write, and ScreenDifferences compares the stored
 * numbers as they are.
 */
#include "support/main_screen.h"

#include <algorithm>

#include "text/cp437.h"
#include "support/scripted_console.h"

namespace kemi::test {

namespace {

constexpr int Black = 0, Blue = 1, Cyan = 3, LightGray = 7, LightBlue = 9, LightCyan = 11,
              Yellow = 14, White = 15;

// In monochrome 7 and the colours from 9 up become 7, the rest 0: the legend's 9 on 3 and the
// chart's 14 on 1 both end as 7 on 0.
int Shown(int colour, bool mono) { return !mono ? colour : colour == 7 || colour >= 9 ? 7 : 0; }

// Each speed takes two columns with its digit in the second, so from column 14 speed k stands at
// column 13 + 2k: speed 1 at 15, speed 32 at 77.
const std::string DigitRow = " 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2";
const std::string MiddleRule = " ├─┼─┼─┼─┼─┼─┼─┼─┤ ├─┼─┼─┼─┼─┼─┼─┼─┼─┤ ├─┼─┼─┼─┼─┼─┼─┼─┼─┤ ├─┼─┤";

std::string Cells(const std::vector<int>& on) {
    std::string row;
    // A value outside 1 to 32 lights no cell, and a duplicate changes nothing.
    for (int k = 1; k <= 32; ++k) row += std::count(on.begin(), on.end(), k) ? "▐█" : " │";
    return row;
}

}  // namespace

void ExpectedScreen::Write(int col, int row, const std::string& utf8, int f, int b) {
    const std::string bytes = text::Cp437(utf8);
    // Back to CP437, where one byte is one column; line-drawing characters take several bytes in
    // UTF-8, so c - 1 would miss its cell. The row must already hold 80 columns, hence the blanks
    // MainScreen writes first.
    std::string cells = text::Cp437(text[row]);
    for (std::size_t i = 0; i < bytes.size() && col + static_cast<int>(i) <= 80; ++i) {
        const int c = col + static_cast<int>(i);
        cells[c - 1] = bytes[i];
        fore[row][c] = f;
        back[row][c] = b;
    }
    text[row] = text::Cp437ToUtf8(cells);
}

ExpectedScreen MainScreen(const ChartState& chart, bool mono) {
    ExpectedScreen s;
    auto in = [mono](int colour) { return Shown(colour, mono); };
    for (int row = 1; row <= 25; ++row) {
        s.text[row] = std::string(80, ' ');
        for (int col = 1; col <= 80; ++col) {
            s.fore[row][col] = in(Black);
            s.back[row][col] = in(Blue);
        }
    }
    const int legendFore = in(LightBlue), legendBack = in(Cyan);
    s.Write(1, 1, "┌───────────────────┬───────────────────────┬─────────────────┬────────────────┐", legendFore, legendBack);
    s.Write(1, 2, "│   ← →   Impulse   │  Ins = Add speeds     │  D = Dice       │  W  = Weapons  │", legendFore, legendBack);
    s.Write(1, 3, "│  Space  Movement  │  Del = Remove speeds  │  I = Internals  │  F1 = Help     │", legendFore, legendBack);
    s.Write(1, 4, "└───────────────────┴───────────────────────┴─────────────────┴────────────────┘", legendFore, legendBack);

    const int fore = in(Yellow), back = in(Blue);
    s.Write(14, 7, DigitRow, fore, back);
    s.Write(14, 8, " ┌─┬─┬─┬─┬─┬─┬─┬─┐ ┌─┬─┬─┬─┬─┬─┬─┬─┬─┐ ┌─┬─┬─┬─┬─┬─┬─┬─┬─┐ ┌─┬─┐", fore, back);
    s.Write(14, 10, MiddleRule, fore, back);
    s.Write(2, 11, "SPEEDS", fore, back);
    s.Write(14, 12, MiddleRule, fore, back);
    s.Write(2, 13, "MOVING", fore, back);
    s.Write(14, 14, " └─┴─┴─┴─┴─┴─┴─┴─┘ └─┴─┴─┴─┴─┴─┴─┴─┴─┘ └─┴─┴─┴─┴─┴─┴─┴─┴─┘ └─┴─┘", fore, back);
    s.Write(14, 15, DigitRow, fore, back);
    s.Write(2, 19, "MOVING", fore, back);
    s.Write(2, 22, "# MOVES", fore, back);

    const std::string number = std::to_string(chart.impulse);
    s.Write(2, 9, "IMPULSE " + std::string(number.size() < 2 ? 1 : 0, ' ') + number, fore, back);
    s.Write(14, 9, Cells({chart.impulse}), fore, back);
    s.Write(14, 11, Cells(chart.listed), fore, back);
    std::vector<int> moving;
    for (const auto& m : chart.movers) moving.push_back(m.first);
    s.Write(14, 13, Cells(moving), fore, back);

    if (chart.movers.empty()) s.Write(15, 19, "Nobody moves", in(LightGray), back);
    for (std::size_t i = 0; i < chart.movers.size(); ++i) {
        // Thirteen movers fit a row: index 12 stands at column 75 of row 19, index 13 at column 15
        // of row 20. With 32 movers the speeds take rows 19 to 21 and the move counts, three rows
        // lower, 22 to 24.
        const int col = 15 + 5 * static_cast<int>(i % 13);
        const int row = 19 + static_cast<int>(i / 13);
        s.Write(col, row, std::to_string(chart.movers[i].first), in(i % 2 == 0 ? LightCyan : White), back);
        s.Write(col, row + 3, std::to_string(chart.movers[i].second), in(LightGray), back);
    }
    return s;
}

std::vector<std::string> ScreenDifferences(const screen::VideoBuffer& actual,
                                           const ExpectedScreen& expected) {
    std::vector<std::string> out;
    for (int row = 1; row <= 25; ++row) {
        const std::string text = RowText(actual, row);
        if (text != expected.text[row]) {
            out.push_back("row " + std::to_string(row) + " text\n  is     |" + text +
                          "|\n  should |" + expected.text[row] + "|");
            // Where the text differs the colours are not compared; otherwise the first wrong
            // column stands for the row.
            continue;
        }
        for (int col = 1; col <= 80; ++col) {
            if (ForeAt(actual, col, row) != expected.fore[row][col] ||
                BackAt(actual, col, row) != expected.back[row][col]) {
                out.push_back("row " + std::to_string(row) + " col " + std::to_string(col) +
                              " colours " + std::to_string(ForeAt(actual, col, row)) + " on " +
                              std::to_string(BackAt(actual, col, row)) + ", should be " +
                              std::to_string(expected.fore[row][col]) + " on " +
                              std::to_string(expected.back[row][col]));
                break;
            }
        }
    }
    return out;
}

}  // namespace kemi::test
