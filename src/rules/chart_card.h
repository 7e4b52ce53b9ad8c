// The reference card: the weapon charts as plain-text tables, from the same
// table the program rolls against.
#pragma once

#include <iosfwd>
#include <string>

namespace kemi::combat {

// Prints every chart, or only the one whose code is given (nullptr: all).
// Returns the exit status: 0, or 2 after an error on err for an unknown code.
int PrintChartCard(std::ostream& out, std::ostream& err, const std::string* code);

}  // namespace kemi::combat
