// A chart file checked on the command line: what it would bring into force,
// or every problem with its place.
#include <ostream>
#include <string>

#include "cli/answers.h"
#include "rules/chart_file.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kemi::cli {

// The file reads as a whole or not at all: a single problem gives status 1, with the list and its
// count on err and nothing on out.
int AnswerCheckCharts(std::string_view fileName, std::string_view text, std::ostream& out, std::ostream& err) {
    const combat::ChartFile file = combat::ReadChartFile(text);
    const std::string name = text::Printable(fileName);
    if (!file.Reads()) {
        for (const combat::ChartProblem& problem : file.problems) err << combat::ProblemLine(fileName, problem) << '\n';
        const std::size_t count = file.problems.size();
        err << "kemi: " << name << " does not read: " << count << (count == 1 ? " problem" : " problems") << '\n';
        return 1;
    }
    const std::size_t count = file.charts.size();
    // A file without a chart still reads, so this is status 0 with a line of its own instead of "0
    // charts".
    if (count == 0) {
        out << name << " reads, with no chart in it: the built-in charts alone would be in force\n";
        return 0;
    }
    out << name << " reads: " << count << (count == 1 ? " chart" : " charts") << '\n';
    // The table lays the file's charts over the built-in ones, which is what lets Origin tell a
    // replacement from an added weapon.
    const combat::ChartTable table(file.charts, std::string(fileName));
    for (const combat::WeaponChart& chart : file.charts) {
        // The dereference relies on table having just been made from these same charts, so each
        // code should be found in it.
        const int weapon = *combat::FindWeapon(chart.code, table);
        out << "  " << text::LeftJustify(chart.code, 5, ' ') << text::LeftJustify(chart.name, 13, ' ')
            << (table.Origin(weapon) == combat::ChartOrigin::ReplacesBuiltIn ? "in place of the built-in chart"
                                                                             : "a weapon of its own")
            << '\n';
    }
    return 0;
}

}  // namespace kemi::cli
