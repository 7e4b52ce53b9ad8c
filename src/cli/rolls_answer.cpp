// The two rollers on the command line: the lines of their result pages, and
// for internal damage the two dice of every point as well.
#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/answers.h"
#include "cli/output.h"
#include "rules/roller_lines.h"
#include "rules/tallies.h"
#include "text/text.h"

namespace kemi::cli {

namespace {

// How many the line asks for; it reads (combat::ReadHowMany), but may be
// more than an int holds.
int HowMany(std::string_view line) {
    const std::optional<int> n = combat::ReadHowMany(line);
    if (!n) throw std::invalid_argument("not a number of dice: the request was not checked");
    return *n;
}

// More asked for (asked, as line reads) than a roller rolls: it rolls its
// most, and says so, with the number as typed (without its blanks and
// leading zeros), however large.
std::vector<Problem> LimitProblems(std::string_view line, int asked, int most, const std::string& what) {
    if (asked <= most) return {};
    std::string typed = text::StripChar(line, text::Strip::Both, ' ');
    typed.erase(0, std::min(typed.find_first_not_of('0'), typed.size() - 1));
    const std::string limit = text::IntToStr(most);
    return {{"At most " + limit + " " + what + " are rolled at once: " + limit + " of the " + typed + " asked for.",
             typed, false}};
}

}  // namespace

int AnswerDice(std::string_view line, const combat::DieSource& die, Format format, std::ostream& out,
               std::ostream& err) {
    const int dice = HowMany(line);
    const std::vector<Problem> problems = LimitProblems(line, dice, combat::MaxDice, "dice");
    WriteProblems(err, problems);
    const combat::DiceTally tally = combat::TallyDice(dice, die);
    const int rolled = static_cast<int>(tally.rolls.size());
    if (format == Format::Json) {
        const std::vector<int> faces(tally.faces.begin() + 1, tally.faces.end());
        WriteJson(out,
                  {{"count", rolled}, {"rolls", tally.rolls}, {"tally", faces}, {"problems", ProblemsJson(problems)}});
    } else {
        out << combat::DiceTitle(rolled) << "\n\n";
        for (const std::string& line : combat::RollsLines(tally.rolls)) out << TrimRight(line) << '\n';
        if (rolled > 1)
            out << '\n'
                << TrimRight(combat::FaceCountLine(tally, 1)) << '\n'
                << TrimRight(combat::FaceCountLine(tally, 4)) << '\n';
    }
    return StatusOf(problems);
}

int AnswerInternals(std::string_view line, const combat::DieSource& die, Format format, std::ostream& out,
                    std::ostream& err) {
    const int points = HowMany(line);
    const std::vector<Problem> problems =
        LimitProblems(line, points, combat::MaxInternalDamagePoints, "points of internal damage");
    WriteProblems(err, problems);
    const combat::InternalDamageTally tally = combat::TallyInternalDamage(points, die);
    if (format == Format::Json) {
        const std::vector<int> totals(tally.totals.begin() + 2, tally.totals.end());
        WriteJson(out, {{"points", tally.rolls.size()},
                        {"rolls", tally.rolls},
                        {"tally", totals},
                        {"problems", ProblemsJson(problems)}});
    } else {
        out << combat::InternalDamageTitle << "\n\n"
            << combat::TotalsHeading << '\n'
            << combat::TotalsCountLine(tally) << "\n\nThe two dice of each point:\n";
        std::vector<std::string> pairs;
        for (const auto& [first, second] : tally.rolls)
            pairs.push_back(text::IntToStr(first) + "+" + text::IntToStr(second));
        for (const std::string& line : combat::TenToALine(pairs)) out << line << '\n';
    }
    return StatusOf(problems);
}

}  // namespace kemi::cli
