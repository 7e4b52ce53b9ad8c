// Chart files: weapon charts written as `kemi --charts` prints them, read
// back into the same WeaponChart values as the built-in ones. Pure: the text
// comes in, the charts or every problem with its line and column go out; a
// front end reads the file. All or nothing: a file with any problem gives no
// chart at all.
//
//     # a comment, anywhere on a line; blank lines are allowed
//     P1   Phaser 1: one die, damage per roll
//          range        1   2   3   4   5   6
//          0            9   8   7   6   5   4
//          ...
//          76-100       0   0   0   0   0   0
//     HB   Hellbore: two dice against a number
//          range     damage
//          0-1           20  hits on 11 or less
//          ...
//          41-100         0  never hits
//
// The card's title line is skipped. Fields are separated by blanks (spaces
// or tabs); a name's blanks stand as one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rules/weapons.h"

namespace kemi::combat {

constexpr std::size_t MaxChartFileBytes = 64 * 1024;
constexpr int MaxFileCharts = 100;
constexpr std::size_t MaxChartLineLength = 200;
// Past this many problems the rest of a file is not read.
constexpr std::size_t MaxChartProblems = 100;

struct ChartProblem {
    int line = 0;    // from 1
    int column = 0;  // from 1, in characters (bytes) of the line
    std::string message;

    friend bool operator==(const ChartProblem&, const ChartProblem&) = default;
};

struct ChartFile {
    std::vector<WeaponChart> charts;     // in the file's order; none when there is a problem
    std::vector<ChartProblem> problems;  // in the file's order

    bool Reads() const { return problems.empty(); }
};

// Reads the text of a chart file (of any length: past MaxChartFileBytes it
// is refused as too large). Every chart read keeps the rules of charts, with
// codes of its own, and is ready for a ChartTable; its place in the legend
// is the table's to give.
ChartFile ReadChartFile(std::string_view text);

// "charts.txt:12:5: range 30 is not above the bracket before it (40)"
std::string ProblemLine(std::string_view fileName, const ChartProblem& problem);

// The charts in force from a chart file, and what a person is told of them.
struct ChartsInForce {
    ChartTable table;
    // Where the file does not read: every problem's line (ProblemLine).
    std::vector<std::string> problems;
    // A line for each built-in chart the file replaces; or, for a file that
    // does not read or cannot be read, that the built-in charts alone are in
    // force.
    std::vector<std::string> notices;
};

// The file read: the built-in charts with the file's; or, when it does not
// read, the built-in charts alone, and why.
ChartsInForce ChartsFromFile(std::string_view fileName, std::string_view text);
// A chart file that cannot be read at all (reason: "Permission denied"): the
// built-in charts alone, and why.
ChartsInForce ChartsWithoutFile(std::string_view fileName, std::string_view reason);

}  // namespace kemi::combat
