// Reads arbitrary bytes as a chart file. A file that reads gives charts that
// keep the rules of charts with codes of their own (a table takes them), and
// the card of that table, as --charts prints it, reads back as the same
// charts; a file that does not read gives no chart, and every problem stands
// at a line and a column of the file. A crash, a hang, an exception or a
// sanitizer report is a failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "rules/chart_card.h"
#include "rules/chart_file.h"

namespace {

using namespace kemi::combat;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "chart file: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ChartFile file = ReadChartFile(text);
    if (!file.Reads()) {
        if (!file.charts.empty()) Broken("a file that does not read gave charts");
        if (file.problems.size() > MaxChartProblems) Broken("more problems than the bound");
        std::size_t lines = 1;
        for (char c : text) lines += c == '\n' || c == '\r' ? 1 : 0;
        for (const ChartProblem& problem : file.problems)
            if (problem.line < 1 || static_cast<std::size_t>(problem.line) > lines || problem.column < 1 ||
                problem.message.empty())
                Broken("a problem that stands nowhere in the file");
        return 0;
    }
    if (size > MaxChartFileBytes) Broken("a file past the bound was read");
    if (file.charts.size() > static_cast<std::size_t>(MaxFileCharts)) Broken("more charts than the bound");
    const ChartTable table(file.charts, "fuzz.txt");  // throws for a chart that breaks the rules

    std::ostringstream card, err;
    if (PrintChartCard(card, err, nullptr, table) != 0) Broken("the card of the table was refused");
    const ChartsInForce again = ChartsFromFile("card.txt", card.str());
    if (!again.problems.empty()) Broken("the card of a file's charts does not read back");
    const auto a = table.Charts(), b = again.table.Charts();
    if (a.size() != b.size()) Broken("the card read back has other charts");
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) Broken("a chart read back from the card is another chart");
    return 0;
}
