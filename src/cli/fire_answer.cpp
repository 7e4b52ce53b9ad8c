// A volley on the command line: the report's lines as the weapons page
// shows them, each with the dice its shots rolled, and the total.
#include <ostream>
#include <string>
#include <vector>

#include "cli/answers.h"
#include "cli/order.h"
#include "cli/output.h"
#include "rules/fire_report.h"
#include "rules/volley.h"
#include "rules/weapons.h"
#include "text/text.h"

namespace kemi::cli {

namespace {

constexpr std::size_t LineWidth = 80;
constexpr std::string_view DiceGap = "   ";  // between a report line and its dice

// A shot's dice: "3", or a hellbore's "3+4".
std::string DiceOf(const combat::Shot& shot, bool twoDice) {
    std::string text = text::IntToStr(shot.dice[0]);
    if (twoDice) {
        // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) at "+" + string.
        text += '+';
        text += text::IntToStr(shot.dice[1]);
    }
    return text;
}

// The report line, then the dice of its shots, on as many lines as they
// need, each further line under the first die.
void WriteEntry(std::ostream& out, const combat::FiredEntry& fired) {
    const bool twoDice = fired.rule.dice == 2;
    std::string line = combat::ReportLine(fired) + std::string(DiceGap);
    const std::size_t indent = line.size();
    bool first = true;
    for (const combat::Shot& shot : fired.shots) {
        const std::string dice = DiceOf(shot, twoDice);
        if (!first && line.size() + 1 + dice.size() > LineWidth) {
            out << line << '\n';
            line = std::string(indent, ' ');
            first = true;
        }
        if (!first) line += ' ';
        line += dice;
        first = false;
    }
    out << TrimRight(line) << '\n';
}

void WriteReport(std::ostream& out, const combat::Volley& volley) {
    out << "Range " << volley.range << '\n';
    if (!volley.entries.empty()) {
        const std::string rule = ReportText(combat::ReportRule);
        out << combat::ReportHeading << DiceGap << "DICE\n" << rule << '\n';
        for (const combat::FiredEntry& fired : volley.entries) WriteEntry(out, fired);
        out << rule << '\n' << combat::TotalLine(volley.totalDamage) << '\n';
    }
    if (volley.shots == 0) {
        out << combat::NothingFiredNotice << '\n';
    } else if (volley.hits == 0) {
        out << combat::MissedNotice(volley.shots) << '\n';
    }
}

Json EntryJson(const combat::FiredEntry& fired) {
    const bool twoDice = fired.rule.dice == 2;
    Json shots = Json::array();
    for (const combat::Shot& shot : fired.shots) {
        Json dice = Json::array({shot.dice[0]});
        if (twoDice) dice.push_back(shot.dice[1]);
        shots.push_back({{"dice", dice}, {"result", shot.result}});
    }
    return {{"count", fired.entry.count},
            {"code", fired.entry.code},
            {"shots", shots},
            {"hits", fired.hits},
            {"damage", fired.damage}};
}

}  // namespace

int AnswerFire(std::string_view order, const combat::DieSource& die, Format format, std::ostream& out,
               std::ostream& err, const combat::ChartTable& charts) {
    const GivenOrder given = ReadGivenOrder(order, charts);
    WriteProblems(err, given.problems);
    combat::Volley volley;
    if (given.order.range) volley = combat::ResolveVolley(*given.order.range, given.order.entries, die, charts);

    if (format == Format::Json) {
        Json entries = Json::array();
        for (const combat::FiredEntry& fired : volley.entries) entries.push_back(EntryJson(fired));
        Json range = nullptr;
        if (given.order.range) range = *given.order.range;
        WriteJson(out, {{"range", range},
                        {"entries", entries},
                        {"total", volley.totalDamage},
                        {"problems", ProblemsJson(given.problems)}});
    } else if (given.order.range) {
        WriteReport(out, volley);
    }
    return StatusOf(given.problems);
}

}  // namespace kemi::cli
