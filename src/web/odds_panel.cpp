/*
 * Turns typed weapons and a span of ranges into the Odds panel's answer, a JSON text with a list
 * of doubles beside it. OddsPanel has the order read and its odds worked out, then appends the
 * members in a fixed sequence; the helpers share the growing text and the list by reference. A
 * figure's place counts only within its own list, so the two are returned together. OddsPanelShots
 * reads the weapons the same way but stops at the shot count.
 */
#include "web/odds_panel.h"

#include <vector>

#include "rules/odds_plot.h"
#include "rules/odds_span.h"
#include "text/echo.h"
#include "text/json_text.h"


namespace kemi::web {

// The helpers of the panel's answer, in a namespace of their own (the web
// build names it: none of it ever waits).
namespace odds_json {

// A figure: its place in the list beside the text.
void Number(std::string& out, std::vector<double>& figures, double value) {
    // The size is taken before the push, so it is the index the value is about to get: with three
    // figures listed, 3 is written and the value lands at figures[3].
    out += std::to_string(figures.size());
    figures.push_back(value);
}

void Key(std::string& out, std::string_view key) {
    // The last character tells whether a comma is due: none after an opening brace, one after a
    // finished value. The text must not be empty here, as back() needs a character.
    if (out.back() != '{') out += ',';
    text::AppendJsonString(out, key);
    out += ':';
}

void Problems(std::string& out, const combat::SpanOrder& read, const combat::SpanOdds* odds) {
    struct Said {
        std::string message, text;
    };
    // Gathered in the order the page gets them: words left out, the reader's problems, then too
    // many shots. A null odds means nothing was worked out.
    std::vector<Said> said;
    if (!read.leftOut.empty()) said.push_back({std::string(combat::LeftOutNotice), read.leftOut});
    for (const combat::OrderProblem& problem : read.order.problems) said.push_back({problem.message, problem.asTyped});
    if (odds && odds->status == combat::OddsStatus::TooManyShots)
        said.push_back({combat::TooManyShotsNotice(odds->shots), std::to_string(odds->shots)});
    out += '[';
    for (std::size_t i = 0; i < said.size(); ++i) {
        const text::Echo echo = text::EchoOf(said[i].text);
        out += i > 0 ? ",{" : "{";
        Key(out, "message");
        text::AppendJsonString(out, text::BoundedMessage(said[i].message));
        Key(out, "text");
        text::AppendJsonString(out, echo.shown);
        Key(out, "left_out");
        out += std::to_string(echo.leftOut);
        out += '}';
    }
    out += ']';
}

}  // namespace odds_json

using namespace odds_json;

namespace {

// The weapons read after a span, as the panel's order.
combat::SpanOrder ReadPanelOrder(std::string_view weapons, int from, int to, const combat::ChartTable& charts) {
    // From 0, to 30 and "2 P1" make "0-30 2 P1".
    const std::string typed = std::to_string(from) + "-" + std::to_string(to) + " " + std::string(weapons);
    return combat::ReadSpanOrder(typed, charts);
}

std::vector<combat::OddsEntry> Asked(const combat::SpanOrder& read) {
    std::vector<combat::OddsEntry> asked;
    for (const combat::FireEntry& entry : read.order.entries) asked.push_back({entry.weapon, entry.count});
    return asked;
}

}  // namespace

std::int64_t OddsPanelShots(std::string_view weapons, const combat::ChartTable& charts) {
    // The span 0-0 only fills the range's place; the count uses the entries alone.
    return combat::ShotsIn(Asked(ReadPanelOrder(weapons, 0, 0, charts)));
}

OddsPanelAnswer OddsPanel(std::string_view weapons, int from, int to, const combat::ChartTable& charts) {
    const combat::SpanOrder read = ReadPanelOrder(weapons, from, to, charts);
    const std::vector<combat::OddsEntry> asked = Asked(read);
    std::optional<combat::SpanOdds> odds;
    // Without both a span and a range odds stays empty, and exact is then false: it is tested
    // first in each loop below, so the empty optional is not read.
    if (read.span && read.order.range) odds = combat::OddsOver(*read.span, asked, {}, charts);
    const bool exact = odds && odds->status == combat::OddsStatus::Exact;

    OddsPanelAnswer answer;
    std::string& out = answer.json;
    std::vector<double>& figures = answer.figures;
    out = "{";
    Key(out, "from");
    out += std::to_string(from);
    Key(out, "to");
    out += std::to_string(to);
    Key(out, "shots");
    out += std::to_string(combat::ShotsIn(asked));
    Key(out, "amounts");
    out += '[';
    for (std::size_t a = 0; exact && a < odds->amounts.size(); ++a)
        out += (a > 0 ? "," : "") + std::to_string(odds->amounts[a]);
    out += ']';
    Key(out, "ranges");
    out += '[';
    for (std::size_t r = 0; exact && r < odds->rows.size(); ++r) {
        const combat::SpanRow& row = odds->rows[r];
        out += r > 0 ? ",{" : "{";
        Key(out, "range");
        out += std::to_string(row.odds.range);
        Key(out, "expected_damage");
        // With three chances in at_least, the first range takes places 0 to 2 for these figures, 3
        // to 5 for the chances and 6 to 8 for its first entry.
        Number(out, figures, row.odds.expectedDamage);
        Key(out, "sd");
        Number(out, figures, row.odds.sd);
        Key(out, "no_damage");
        Number(out, figures, row.odds.noDamage);
        Key(out, "percentile_10");
        out += std::to_string(row.low);
        Key(out, "percentile_90");
        out += std::to_string(row.high);
        Key(out, "at_least");
        out += '[';
        for (std::size_t a = 0; a < row.atLeast.size(); ++a) {
            if (a > 0) out += ',';
            Number(out, figures, row.atLeast[a]);
        }
        out += ']';
        Key(out, "changes");
        out += '[';
        for (std::size_t c = 0; c < row.changes.size(); ++c) {
            if (c > 0) out += ',';
            text::AppendJsonString(out, read.order.entries[row.changes[c]].code);
        }
        out += ']';
        Key(out, "entries");
        out += '[';
        for (std::size_t e = 0; e < row.odds.entries.size(); ++e) {
            const combat::EntryOdds& line = row.odds.entries[e];
            out += e > 0 ? ",{" : "{";
            Key(out, "count");
            out += std::to_string(line.count);
            Key(out, "code");
            // Odds line e is paired with typed entry e by position alone. Asked keeps one item for
            // each entry in the same order; dropping or sorting items there would put a wrong code
            // here.
            text::AppendJsonString(out, read.order.entries[e].code);
            Key(out, "hit_chance");
            Number(out, figures, line.hitChance);
            Key(out, "expected_hits");
            Number(out, figures, line.expectedHits);
            Key(out, "expected_damage");
            Number(out, figures, line.expectedDamage);
            out += '}';
        }
        out += "]}";
    }
    out += ']';
    Key(out, "problems");
    Problems(out, read, odds ? &*odds : nullptr);
    Key(out, "svg");
    text::AppendJsonString(out, exact ? combat::OddsPlotSvg(*odds, combat::VolleyName(read.order.entries)) : std::string());
    out += '}';
    return answer;
}

}  // namespace kemi::web
