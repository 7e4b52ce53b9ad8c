// The turn's chart on the command line: a table of the 32 impulses with a
// row for each speed, then each impulse's movers; or one impulse's movers as
// the main screen lists them.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/answers.h"
#include "cli/output.h"
#include "rules/movers_list.h"
#include "rules/schedule.h"
#include "rules/speed_line.h"
#include "text/text.h"

namespace kemi::cli {

namespace {

using movement::ImpulseLabel;
using movement::Impulses;
using movement::Mover;
using text::IntToStr;
using text::LeftJustify;
using text::RightJustify;

constexpr int LabelWidth = 8;  // "SPEED 10", "IMPULSE "
constexpr int EntryWidth = 8;  // "31 (31) "
constexpr int EntriesPerLine = 8;

std::vector<int> ListedSpeeds(const movement::SpeedList& speeds) {
    std::vector<int> listed;
    for (int s = 1; s <= movement::MaxSpeed; ++s)
        if (speeds[static_cast<std::size_t>(s)]) listed.push_back(s);
    return listed;
}

// The table: a row of tens and a row of units over the 32 impulse columns,
// then a row for each speed with the last digit of its move's number on the
// impulses it moves on and a dot on the others.
void WriteTable(std::ostream& out, const std::vector<int>& listed, const movement::SpeedList& speeds) {
    std::string tens(LabelWidth, ' '), units = "IMPULSE ";
    for (int k = 1; k <= Impulses; ++k) {
        tens += k < 10 ? "  " : std::string(" ") + static_cast<char>('0' + k / 10);
        units += std::string(" ") + static_cast<char>('0' + k % 10);
    }
    out << tens << '\n' << units << '\n';
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const std::string label = i == 0 ? "SPEED" : "";
        rows.push_back(LeftJustify(label, LabelWidth - 2, ' ') + RightJustify(IntToStr(listed[i]), 2, ' '));
    }
    std::vector<std::string> cells(listed.size());
    for (int k = 1; k <= Impulses; ++k) {
        const std::vector<Mover> movers = movement::Movers(speeds, k);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            char cell = '.';
            for (const Mover& m : movers)
                if (m.speed == listed[i]) cell = static_cast<char>('0' + m.move % 10);
            rows[i] += std::string(" ") + cell;
        }
    }
    for (const std::string& row : rows) out << row << '\n';
}

// "IMPULSE  7   5 (2)   10 (2) ..." eight movers to a line, or "Nobody moves".
void WriteImpulseLines(std::ostream& out, const movement::SpeedList& speeds) {
    for (int k = 1; k <= Impulses; ++k) {
        const std::vector<Mover> movers = movement::Movers(speeds, k);
        std::string line = ImpulseLabel(k) + "  ";
        if (movers.empty()) line += movement::NobodyMoves;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            if (i > 0 && i % EntriesPerLine == 0) {
                out << TrimRight(line) << '\n';
                line = std::string(LabelWidth + 4, ' ');
            }
            line += LeftJustify(RightJustify(IntToStr(movers[i].speed), 2, ' ') + " (" +
                                    IntToStr(movers[i].move) + ")",
                                EntryWidth, ' ');
        }
        out << TrimRight(line) << '\n';
    }
}

// The impulse as the main screen shows it: its number, then the movers'
// speeds and under them their move numbers, thirteen to a row, at the
// screen's columns (the screen's column 1, its frame, left out).
void WriteOneImpulse(std::ostream& out, const movement::SpeedList& speeds, int impulse) {
    const std::vector<Mover> movers = movement::Movers(speeds, impulse);
    const int rowsUsed = movers.empty() ? 1 : movement::PlaceOfMover(static_cast<int>(movers.size()) - 1).row + 1;
    std::vector<std::string> speedRows(static_cast<std::size_t>(rowsUsed)), moveRows(speedRows.size());
    speedRows[0] = "MOVING";
    moveRows[0] = "# MOVES";
    const auto put = [](std::string& row, int column, const std::string& text) {
        row = LeftJustify(row, column - 2, ' ') + text;
    };
    if (movers.empty()) put(speedRows[0], movement::MoversColumn, std::string(movement::NobodyMoves));
    for (std::size_t i = 0; i < movers.size(); ++i) {
        const movement::MoverPlace place = movement::PlaceOfMover(static_cast<int>(i));
        put(speedRows[static_cast<std::size_t>(place.row)], place.column, IntToStr(movers[i].speed));
        put(moveRows[static_cast<std::size_t>(place.row)], place.column, IntToStr(movers[i].move));
    }
    out << ImpulseLabel(impulse) << '\n';
    for (const std::string& row : speedRows) out << row << '\n';
    for (const std::string& row : moveRows) out << row << '\n';
}

Json ImpulseJson(const movement::SpeedList& speeds, int impulse) {
    Json moves = Json::array();
    for (const Mover& m : movement::Movers(speeds, impulse)) moves.push_back({{"speed", m.speed}, {"move", m.move}});
    return {{"impulse", impulse}, {"moves", moves}};
}

}  // namespace

int AnswerSchedule(std::string_view line, std::optional<int> impulse, Format format, std::ostream& out,
                   std::ostream& err) {
    // Each token whole: the page cuts a token to its field's width, and
    // would take 99999 for 999 and 0010 for 1.
    const movement::SpeedLine read = movement::ReadSpeedsToList(line, std::string_view::npos);
    std::vector<Problem> problems;
    for (const movement::SpeedProblem& p : read.problems) problems.push_back({p.notice, p.token, false});
    movement::SpeedList speeds{};
    for (int s : read.speeds) speeds[static_cast<std::size_t>(s)] = true;
    const std::vector<int> listed = ListedSpeeds(speeds);
    WriteProblems(err, problems);

    if (format == Format::Json) {
        Json impulses = Json::array();
        for (int k = 1; k <= Impulses; ++k)
            if (!impulse || *impulse == k) impulses.push_back(ImpulseJson(speeds, k));
        WriteJson(out, {{"speeds", listed}, {"impulses", impulses}, {"problems", ProblemsJson(problems)}});
    } else if (impulse) {
        WriteOneImpulse(out, speeds, *impulse);
    } else {
        out << (listed.empty() ? "No speeds listed" : "Each speed's moves, by impulse: the last digit of the move's number")
            << "\n\n";
        WriteTable(out, listed, speeds);
        out << '\n';
        WriteImpulseLines(out, speeds);
    }
    return StatusOf(problems);
}

}  // namespace kemi::cli
