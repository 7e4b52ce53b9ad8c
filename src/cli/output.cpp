#include "cli/output.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "text/cp437.h"
#include "text/echo.h"

namespace kemi::cli {

void WriteProblems(std::ostream& err, const std::vector<Problem>& problems) {
    for (const Problem& problem : problems) {
        err << "kemi: " << text::Printable(text::BoundedMessage(problem.message));
        if (problem.quoted) {
            const text::Echo echo = text::EchoOf(problem.text);
            err << " \"" << text::Printable(echo.shown) << '"';
            if (echo.leftOut > 0) err << " and " << echo.leftOut << " more characters";
        }
        err << '\n';
    }
}

Json ProblemsJson(const std::vector<Problem>& problems) {
    Json list = Json::array();
    for (const Problem& problem : problems) {
        const text::Echo echo = text::EchoOf(problem.text);
        list.push_back({{"message", text::BoundedMessage(problem.message)}, {"text", echo.shown}, {"left_out", echo.leftOut}});
    }
    return list;
}

void WriteJson(std::ostream& out, const Json& answer) {
    out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

int StatusOf(const std::vector<Problem>& problems) { return problems.empty() ? 0 : 1; }

std::string Percent(double chance) {
    const double percent = 100 * chance;
    if (chance > 0 && percent < 0.005) return "<0.01%";
    if (chance < 1 && percent >= 99.995) return ">99.99%";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    return text;
}

std::string TrimRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace kemi::cli
