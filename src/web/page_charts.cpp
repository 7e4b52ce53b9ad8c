/*
 * Sorts the charts in force that are not built in into added and replaced codes, and writes them
 * as JSON after the problems and notices.
 */
#include "web/page_charts.h"

#include <vector>

#include "text/json_text.h"

namespace kemi::web {

namespace {

void List(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        text::AppendJsonString(out, texts[i]);
    }
    out += ']';
}

}  // namespace

std::string PageCharts(const combat::ChartsInForce& charts) {
    std::vector<std::string> added, replaced;
    // Weapon numbers start at 1, so the count itself is the last one. Walking them in turn keeps
    // both lists in table order, and an origin that is neither BuiltIn nor Added lands in
    // replaced.
    for (int weapon = 1; weapon <= charts.table.Count(); ++weapon) {
        const combat::ChartOrigin origin = charts.table.Origin(weapon);
        if (origin == combat::ChartOrigin::BuiltIn) continue;
        (origin == combat::ChartOrigin::Added ? added : replaced)
            .emplace_back(combat::Weapon(weapon, charts.table).code.View());
    }
    std::string out = "{\"problems\":";
    List(out, charts.problems);
    out += ",\"notices\":";
    List(out, charts.notices);
    out += ",\"added\":";
    List(out, added);
    out += ",\"replaced\":";
    List(out, replaced);
    return out + "}";
}

}  // namespace kemi::web
