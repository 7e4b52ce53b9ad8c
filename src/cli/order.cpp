#include "cli/order.h"

#include "screen/cp437.h"

namespace kemi::cli {

GivenOrder ReadGivenOrder(std::string_view typed) {
    GivenOrder given{combat::ParseFireOrder(typed), {}};
    if (typed.size() > combat::FireOrderLength)
        given.problems.push_back({"Only the first 40 characters of a fire order count; this was left out:",
                                  std::string(typed.substr(combat::FireOrderLength)), true});
    for (const combat::OrderProblem& problem : given.order.problems)
        given.problems.push_back({problem.message, problem.asTyped, !problem.AboutTheRange()});
    return given;
}

std::string ReportText(std::string_view cp437Line) { return screen::Cp437ToUtf8(cp437Line); }

}  // namespace kemi::cli
