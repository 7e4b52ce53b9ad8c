// What the page is told of a chart file's charts: as the program reads
// them at its start, or as the page checks a file before it keeps it. A
// pure function, with no browser in it, so that the tests share it.
#pragma once

#include <string>

#include "rules/chart_file.h"

namespace kemi::web {

// {"problems":["mine.txt:12:5: range 30 is not above the bracket before it (40)"],
//  "notices":["The charts of mine.txt are not used (a problem): the built-in charts alone are in force."],
//  "added":["IC","QS"],"replaced":["P3"]}
// problems is empty when the file reads; added and replaced are the codes
// of the file's charts in force, in table order.
std::string PageCharts(const combat::ChartsInForce& charts);

}  // namespace kemi::web
