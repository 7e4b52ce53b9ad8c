#include "cli/command_line.h"

#include <array>
#include <string_view>
#include <utility>

#include "cli/answers.h"
#include "combat/chart_card.h"
#include "combat/die.h"
#include "combat/roller_lines.h"
#include "movement/schedule.h"
#include "screen/screen.h"

namespace kemi::cli {

namespace {

struct QuestionOption {
    std::string_view option;
    Question question;
    std::string_view needs;  // what its words are, for a usage error
};

constexpr std::array<QuestionOption, 6> QuestionOptions = {{
    {"--charts", Question::Charts, "a weapon code"},
    {"--schedule", Question::Schedule, "speeds, such as 5 10 31 24"},
    {"--fire", Question::Fire, "a fire order, such as 10 2P1 P2 4 DI"},
    {"--dice", Question::Dice, "the number of dice to roll, 1 or more"},
    {"--internals", Question::Internals, "the points of internal damage, 1 or more"},
    {"--odds", Question::Odds, "a fire order, such as 10 2P1 P2 4 DI"},
}};

bool IsOption(const std::string& arg) { return arg.rfind("--", 0) == 0; }

const QuestionOption& OptionOf(Question question) {
    for (const QuestionOption& q : QuestionOptions)
        if (q.question == question) return q;
    return QuestionOptions[0];
}

}  // namespace

std::string Request::Line() const {
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) line += (i > 0 ? " " : "") + words[i];
    return line;
}

Read ReadAnswerOption(const std::vector<std::string>& args, std::size_t& i, Request& request,
                      std::string& problem) {
    const std::string& arg = args[i];
    if (arg == "--json") {
        request.json = true;
        return Read::Taken;
    }
    if (arg == "--impulse") {
        const std::optional<std::uint64_t> n =
            i + 1 < args.size() ? screen::DigitsValue(args[i + 1]) : std::optional<std::uint64_t>();
        if (!n || *n < 1 || *n > static_cast<std::uint64_t>(movement::Impulses)) {
            problem = "--impulse needs an impulse from 1 to 32";
            return Read::Refused;
        }
        if (request.impulse) {
            problem = "--impulse is given twice";
            return Read::Refused;
        }
        request.impulse = static_cast<int>(*n);
        ++i;
        return Read::Taken;
    }
    for (const QuestionOption& q : QuestionOptions) {
        if (arg != q.option) continue;
        if (request.question) {
            problem = "one of --charts, --schedule, --fire, --dice, --internals and --odds at a time";
            return Read::Refused;
        }
        request.question = q.question;
        while (i + 1 < args.size() && !IsOption(args[i + 1])) request.words.push_back(args[++i]);
        return Read::Taken;
    }
    return Read::NotOurs;
}

std::optional<std::string> RequestProblem(const Request& request) {
    if (request.impulse && request.question != Question::Schedule) return "--impulse goes with --schedule";
    if (request.json && (!request.question || request.question == Question::Charts))
        return "--json goes with --schedule, --fire, --dice, --internals or --odds";
    if (!request.question) return std::nullopt;
    const QuestionOption& q = OptionOf(*request.question);
    const std::string line = request.Line();
    switch (*request.question) {
        case Question::Charts:
            if (request.words.size() > 1) return "--charts takes one weapon code";
            return std::nullopt;
        case Question::Dice:
        case Question::Internals:
            if (!combat::ReadHowMany(line)) return std::string(q.option) + " needs " + std::string(q.needs);
            return std::nullopt;
        default:
            if (line.empty()) return std::string(q.option) + " needs " + std::string(q.needs);
            return std::nullopt;
    }
}

int Answer(const Request& request, std::uint64_t seed, std::ostream& out, std::ostream& err) {
    const Format format = request.json ? Format::Json : Format::Text;
    const std::string line = request.Line();
    switch (request.question.value()) {
        case Question::Charts:
            return combat::PrintChartCard(out, err, request.words.empty() ? nullptr : &request.words[0]);
        case Question::Schedule:
            return AnswerSchedule(line, request.impulse, format, out, err);
        case Question::Fire:
            return AnswerFire(line, combat::SeededDie(seed), format, out, err);
        case Question::Dice:
            return AnswerDice(*combat::ReadHowMany(line), combat::SeededDie(seed), format, out, err);
        case Question::Internals:
            return AnswerInternals(*combat::ReadHowMany(line), combat::SeededDie(seed), format, out, err);
        case Question::Odds:
            return AnswerOdds(line, format, out, err);
    }
    return 0;
}

}  // namespace kemi::cli
