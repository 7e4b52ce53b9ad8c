// A fire order given on the command line, read as the weapons page reads
// it, with its refused parts as problems.
#pragma once

#include <string_view>
#include <vector>

#include "cli/output.h"
#include "rules/fire_order.h"

namespace kemi::cli {

struct GivenOrder {
    combat::FireOrder order;
    // What was cut off after the first 40 characters (the page drops it
    // without a word; a script is told), then the order's own problems.
    std::vector<Problem> problems;
};

GivenOrder ReadGivenOrder(std::string_view typed, const combat::ChartTable& charts);
// The problems of an order read, after those of what was left out after its
// first 40 characters (if anything was).
std::vector<Problem> OrderProblems(const combat::FireOrder& order, std::string_view leftOut);

// The code page 437 line of the report (its rule) as UTF-8 text.
std::string ReportText(std::string_view cp437Line);

}  // namespace kemi::cli
