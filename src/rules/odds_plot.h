// A span's odds drawn as a small SVG chart: the expected damage by range
// with a band from the 10th to the 90th percentile, a line for the chance of
// at least each amount (on a second axis), the ranges where a chart bracket
// begins as faint rules, axis labels and a legend. Drawn in black and greys
// with dashes, so that it reads when printed in black and white. A pure
// function: the command line writes it to a file, the web page shows it.
#pragma once

#include <string>
#include <string_view>

#include "rules/odds_span.h"

namespace kemi::combat {

// The chart's geometry, also written on its root element as data-x0,
// data-dx (the x of the span's first range and of one range more), data-y0,
// data-dy (the y of no damage, and what one point of damage adds) and
// data-c0, data-cdy (the same for a chance of 0 and of 1), so that a reader
// of the chart can map its points back.
struct PlotFrame {
    double x0 = 0, dx = 0, y0 = 0, dy = 0, c0 = 0, cdy = 0;
    double top = 0;  // the damage at the top of the axis
};

PlotFrame FrameOf(const SpanOdds& odds);

// The SVG document of the span (status Exact, at least one row); title names
// the volley, such as "2 P1, 1 P2, 4 DI".
std::string OddsPlotSvg(const SpanOdds& odds, std::string_view title);

}  // namespace kemi::combat
