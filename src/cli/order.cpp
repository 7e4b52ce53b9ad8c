/*
 * Turns a typed fire order into the parsed order and one list of problems, the cut-off tail first,
 * for the answers to print and to derive their exit status from.
 */
#include "cli/order.h"

#include "rules/odds_span.h"
#include "text/cp437.h"

namespace kemi::cli {

std::vector<Problem> OrderProblems(const combat::FireOrder& order, std::string_view leftOut) {
    std::vector<Problem> problems;
    if (!leftOut.empty()) problems.push_back({std::string(combat::LeftOutNotice), std::string(leftOut), true});
    for (const combat::OrderProblem& problem : order.problems)
        problems.push_back({problem.message, problem.asTyped, !problem.AboutTheRange()});
    // A problem about the range is shown without its typed text; others are followed by it in
    // quotes.
    return problems;
}

GivenOrder ReadGivenOrder(std::string_view typed, const combat::ChartTable& charts) {
    GivenOrder given{combat::ParseFireOrder(typed, charts), {}};
    given.problems = OrderProblems(
        given.order, typed.size() > combat::FireOrderLength ? typed.substr(combat::FireOrderLength) : std::string_view());
    return given;
}

std::string ReportText(std::string_view cp437Line) { return text::Cp437ToUtf8(cp437Line); }

}  // namespace kemi::cli
