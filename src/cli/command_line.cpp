/*
 * Turns the program's arguments into a CommandLine, checks that the options fit together, and
 * hands a question to the function that answers it. One table of options drives it all: reading,
 * the usage line, the help, the bash completion and the wording of several refusals, so a new
 * entry reaches each of them. ReadCommandLine finds each argument's entry, gathers its words as
 * the entry's takes says, and calls its apply function, which stores the value or returns the text
 * of a refusal. RequestProblem then judges the finished request, since options may come in any
 * order, and Answer needs a request with a question in it.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "cli/answers.h"
#include "cli/output.h"
#include "rules/chart_card.h"
#include "rules/die.h"
#include "rules/odds_span.h"
#include "rules/roller_lines.h"
#include "rules/weapons.h"
#include "rules/schedule.h"
#include "text/text.h"

namespace kemi::cli {

namespace {

// Tests the first two characters alone, so "--" by itself counts as an option while "-" and "-x"
// do not. That is what lets "-" pass as the name of standard input.
bool IsOption(std::string_view arg) { return arg.rfind("--", 0) == 0; }

// Compares against a fixed set, so the answer does not change with the locale and a negative char
// is no trouble.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// An argument's words: the texts between its blanks (a quoted list such as
// " 5 10 31 24" is four words, with nothing before the first).
void AddWordsOf(std::string_view arg, std::vector<std::string>& words) {
    // Words are added to those already in the list, so several arguments after one option build up
    // one list.
    std::size_t at = 0;
    while (at < arg.size()) {
        while (at < arg.size() && IsBlank(arg[at])) ++at;
        std::size_t end = at;
        while (end < arg.size() && !IsBlank(arg[end])) ++end;
        // After trailing blanks both places stand at the end of the text, and without this test "5
        // " would give "5" and an empty word.
        if (end > at) words.emplace_back(arg.substr(at, end - at));
        at = end;
    }
}

// A value without the blanks around it (" 7" is 7).
std::string_view Trimmed(std::string_view value) {
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
    return value;
}

// The first such argument wins, even an empty one, which is why a separate flag records that it
// was seen. words.at(0) holds because ReadCommandLine passes the argument itself for this entry.
std::optional<std::string> SetColourArgument(CommandLine& line, const Option&, const std::vector<std::string>& words) {
    if (!line.colourArgumentSeen) line.colourArgument = words.at(0);
    line.colourArgumentSeen = true;
    return std::nullopt;
}

// words is empty when --seed is the last argument. A refused number leaves seed empty, but the
// whole line is then refused with it.
std::optional<std::string> ReadSeed(CommandLine& line, const Option&, const std::vector<std::string>& words) {
    if (words.empty()) return "--seed needs a number";
    line.seed = text::DigitsValue(Trimmed(words[0]));
    if (!line.seed) return "--seed needs a whole number from 0 to 18446744073709551615";
    return std::nullopt;
}

// The range is checked on the 64-bit value before the cast to int, so a huge number cannot wrap
// round into 1 to 32.
std::optional<std::string> ReadImpulse(CommandLine& line, const Option&, const std::vector<std::string>& words) {
    const std::optional<std::uint64_t> n = words.empty() ? std::nullopt : text::DigitsValue(Trimmed(words[0]));
    if (!n || *n < 1 || *n > static_cast<std::uint64_t>(movement::Impulses))
        return "--impulse needs an impulse from 1 to 32";
    line.request.impulse = static_cast<int>(*n);
    return std::nullopt;
}

// Declared ahead because the table below points to Ask, while Ask itself reads the table through
// QuestionNames.
std::optional<std::string> Ask(CommandLine& line, const Option& option, const std::vector<std::string>& words);

// Each flag gets a function of its own from this template, with the signature the table's apply
// needs. Giving such an option twice changes nothing.
template <bool CommandLine::*flag>
std::optional<std::string> Set(CommandLine& line, const Option&, const std::vector<std::string>&) {
    line.*flag = true;
    return std::nullopt;
}

// --new and --resume: one of them at most.
template <bool CommandLine::*flag, bool CommandLine::*other>
std::optional<std::string> SetOneOf(CommandLine& line, const Option&, const std::vector<std::string>&) {
    // Only the other flag is tested, so the pair is refused in either order but --new --new is
    // accepted.
    if (line.*other) return "--new and --resume cannot go together";
    line.*flag = true;
    return std::nullopt;
}

// The words are joined with blanks again, so "10,20", "10, 20" and 10 20 all reach ReadAmounts as
// one text. No words at all give an empty text, which ReadAmounts refuses.
std::optional<std::string> ReadAtLeast(CommandLine& line, const Option&, const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += " " + word;
    line.request.atLeast = ReadAmounts(text);
    if (!line.request.atLeast) return "--at-least needs up to four amounts of damage from 1 to 99999, such as 10,20,30";
    return std::nullopt;
}

// ReadCommandLine hands over the next argument whatever it is, so the test for an option is needed
// here: in "--plot --json", --json would otherwise become the file's name.
std::optional<std::string> ReadPlot(CommandLine& line, const Option&, const std::vector<std::string>& words) {
    if (words.empty() || words[0].empty() || IsOption(words[0]))
        return "--plot needs the name of the file to write, such as odds.svg";
    line.request.plot = words[0];
    return std::nullopt;
}

// --charts-file and --check-charts: a file's name (or "-" for standard input).
template <std::optional<std::string> Request::*file>
std::optional<std::string> ReadFileName(CommandLine& line, const Option& option, const std::vector<std::string>& words) {
    // "-" gets through, as IsOption wants two dashes. The messages take the name from the table's
    // entry because two options share this function.
    if (words.empty() || words[0].empty() || IsOption(words[0]))
        return std::string(option.name) + " needs the name of a chart file, such as charts.txt";
    line.request.*file = words[0];
    return std::nullopt;
}

// A TableAt with nothing set asks for the table without naming an address or a port. The same
// field marks that a table was asked for, so --table twice, or after --table-at, is refused.
std::optional<std::string> SetTable(CommandLine& line, const Option&, const std::vector<std::string>&) {
    if (line.table) return "--table and --table-at go one at a time, once";
    line.table = TableAt{};
    return std::nullopt;
}

// Catches --table-at after --table; a second --table-at is stopped earlier, by ReadCommandLine.
std::optional<std::string> SetTableAt(CommandLine& line, const Option&, const std::vector<std::string>& words) {
    if (line.table) return "--table and --table-at go one at a time, once";
    // A missing or unreadable address leaves table empty, which the next line turns into the
    // refusal.
    line.table = words.empty() ? std::nullopt : ReadTableAt(words[0]);
    if (!line.table) return "--table-at needs an address and perhaps a port, such as 127.0.0.1:8040 or [::1]:8040";
    return std::nullopt;
}

// Set takes members of CommandLine itself, and json belongs to the request inside it, hence a
// separate function.
std::optional<std::string> SetJson(CommandLine& line, const Option&, const std::vector<std::string>&) {
    line.request.json = true;
    return std::nullopt;
}

// Every option, in the order of the usage line. --help lists the Screen
// ones first, then the Answer ones, each list in this order.
constexpr auto OptionTable = std::to_array<Option>({
    {"C", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "use colours without asking (any argument with a C in it);\n"
     "otherwise kemi asks whether the monitor displays colour",
     SetColourArgument},
    {"--seed", "N", "", Takes::Value, Listed::Screen, Offers::Nothing,
     "repeatable rolls from the seed N (0 to 18446744073709551615):\n"
     "each page rolls from a die of its own, as --fire, --dice and\n"
     "--internals roll with the same N",
     ReadSeed},
    {"--quiet", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption, "no sounds", Set<&CommandLine::quiet>},
    {"--utf8", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "draw in UTF-8 whatever the locale says (for a UTF-8\n"
     "terminal under the C locale)",
     Set<&CommandLine::utf8>},
    {"--new", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "start a new turn, setting aside the turn kept from before",
     SetOneOf<&CommandLine::fresh, &CommandLine::resume>},
    {"--resume", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "go on with the turn kept from before without asking",
     SetOneOf<&CommandLine::resume, &CommandLine::fresh>},
    {"--contrast", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "high contrast: every text at least 4.5:1 against its\n"
     "background, the screen's layout and colours' meaning kept",
     Set<&CommandLine::contrast>},
    {"--theme-colours", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "the terminal's own 16 colours (its theme), where it has 256\n"
     "and kemi would show the PC's own",
     Set<&CommandLine::themeColours>},
    {"--table", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "host the table: the players' phones follow the turn from a\n"
     "link on port 8032 of this machine's addresses (printed,\n"
     "with a QR code, before the first screen)",
     SetTable},
    {"--table-at", "ADDRESS[:PORT]", "", Takes::Value, Listed::Screen, Offers::Nothing,
     "host the table on this address alone,\n"
     "such as 192.168.1.20, or 127.0.0.1:8040 with a port",
     SetTableAt},
    {"--table-link", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "print the links (and the QR code) of the table this user's\n"
     "kemi hosts now, and exit",
     Set<&CommandLine::tableLink>},
    {"--charts", "[CODE]", "", Takes::Words, Listed::Screen, Offers::WeaponCodes,
     "print the weapon charts (or the one for CODE) and exit", Ask, Question::Charts, "a weapon code"},
    {"--charts-file", "FILE", "", Takes::Value, Listed::Screen, Offers::FileNames,
     "the weapon charts of FILE (as --charts prints them) with\n"
     "the built-in ones, in place of those of\n"
     "~/.config/kemi/charts.txt; on the screen and in --charts,\n"
     "--fire and --odds",
     ReadFileName<&Request::chartsFile>},
    {"--check-charts", "FILE", "", Takes::Value, Listed::Answer, Offers::FileNames,
     "check a chart file (- for standard input): every problem\n"
     "with its line and column; status 0 when it reads, else 1",
     ReadFileName<&Request::checkCharts>},
    {"--schedule", "SPEEDS", "", Takes::Words, Listed::Answer, Offers::NextOption,
     "the turn's chart for the speeds: --schedule 5 10 31 24", Ask, Question::Schedule,
     "speeds, such as 5 10 31 24"},
    {"--impulse", "N", "--schedule", Takes::Value, Listed::Answer, Offers::Nothing,
     "with --schedule, only impulse N: --schedule 5 10 --impulse 7", ReadImpulse},
    {"--fire", "ORDER", "", Takes::Words, Listed::Answer, Offers::NextOption,
     "a volley fired, every roll shown: --fire 10 2P1 P2 4 DI", Ask, Question::Fire,
     "a fire order, such as 10 2P1 P2 4 DI"},
    {"--dice", "N", "", Takes::Words, Listed::Answer, Offers::NextOption,
     "N dice rolled (at most 50) and counted: --dice 12", Ask, Question::Dice,
     "the number of dice to roll, 1 or more"},
    {"--internals", "N", "", Takes::Words, Listed::Answer, Offers::NextOption,
     "two dice for each point of internal damage: --internals 5", Ask, Question::Internals,
     "the points of internal damage, 1 or more"},
    {"--odds", "ORDER", "", Takes::Words, Listed::Answer, Offers::NextOption,
     "the exact odds of a volley: --odds 10 2P1 P2 4 DI; with a\n"
     "span of ranges A-B, a row for each: --odds 0-15 2P1 P2 4 DI",
     Ask, Question::Odds, "a fire order, such as 10 2P1 P2 4 DI"},
    {"--at-least", "N,N", "--odds", Takes::Words, Listed::Answer, Offers::Nothing,
     "with a span, the chance of at least each amount (up to 4)", ReadAtLeast},
    {"--plot", "FILE.svg", "--odds", Takes::Value, Listed::Answer, Offers::Nothing,
     "with --odds, also a chart of the span in FILE.svg", ReadPlot},
    {"--json", "", "", Takes::Nothing, Listed::Answer, Offers::NextOption,
     "the answer as one JSON object: --fire 10 P1 --json", SetJson},
    {"--help", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption, "print this help and exit", Set<&CommandLine::help>},
    {"--version", "", "", Takes::Nothing, Listed::Screen, Offers::NextOption,
     "print the version and the licence and exit", Set<&CommandLine::version>},
});

// The option names of the questions: "--charts, --schedule ... and --odds".
std::string QuestionNames() {
    // The names come from the entries that carry a question, in table order, so the refusals that
    // quote them follow the table.
    std::vector<std::string_view> names;
    for (const Option& option : OptionTable)
        if (option.question) names.push_back(option.name);
    // The separator goes before each name: nothing before the first, " and " before the last, a
    // comma before the others.
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    return text;
}

// The first question stays and any second is refused, even the same one again. ReadCommandLine
// leaves questions out of its own check for repeats because of this one.
std::optional<std::string> Ask(CommandLine& line, const Option& option, const std::vector<std::string>& words) {
    if (line.request.question) return "one of " + QuestionNames() + " at a time";
    line.request.question = option.question;
    // The words may be empty here; RequestProblem decides whether the question can do without
    // them.
    line.request.words = words;
    return std::nullopt;
}

// The name must match in full; shortened options are not found. The result points into the table,
// which lives as long as the program, and is null for an unknown name.
const Option* Find(std::string_view name) {
    for (const Option& option : OptionTable)
        if (option.name == name) return &option;
    return nullptr;
}

// The colour argument is the one entry whose name lacks the "--". The throw is reached only if
// that entry leaves the table.
const Option& ColourOption() {
    for (const Option& option : OptionTable)
        if (!IsOption(option.name)) return option;
    throw std::logic_error("the options have no colour argument");
}

// Entries without a question hold an empty optional, which equals no question, so they are passed
// over.
const Option& OptionOf(Question question) {
    for (const Option& option : OptionTable)
        if (option.question == question) return option;
    throw std::logic_error("a question without its option");
}

// "--seed N", "--charts [CODE]", "C"
std::string Form(const Option& option) {
    return std::string(option.name) + (option.argument.empty() ? "" : " ") + std::string(option.argument);
}

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const Option> Options() { return OptionTable; }

// RequestProblem refuses --charts-file with a question that is not named here, so a new question
// that reads the charts has to be added.
bool UsesCharts(Question question) {
    return question == Question::Charts || question == Question::Fire || question == Question::Odds;
}

// Joins the words with single blanks whatever stood between them when typed: "10" and "2P1" give
// "10 2P1", and no words give an empty line.
std::string Request::Line() const {
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) line += (i > 0 ? " " : "") + words[i];
    return line;
}

// An option that belongs within another is shown inside that one's brackets, as in "[--schedule
// SPEEDS [--impulse N]]". Only one level is nested: an option within an inner one would not appear
// at all.
std::string UsageLine() {
    std::string usage = "usage: kemi";
    for (const Option& option : OptionTable) {
        if (!option.within.empty()) continue;
        usage += " [" + Form(option);
        for (const Option& inner : OptionTable)
            if (inner.within == option.name) usage += " [" + Form(inner) + "]";
        usage += "]";
    }
    return usage;
}

std::string OptionsHelp(Listed listed) {
    // The texts stand in one column: past the longest form, and no nearer
    // than each heading has always had them. A form too long for the column
    // (--table-at ADDRESS[:PORT]) has its first line of text after a blank.
    constexpr std::size_t LongestInColumn = 20;
    // These are the least widths. "--charts-file FILE" has 18 characters and moves the Screen
    // column to 19; "--check-charts FILE" has 19 and moves the Answer column to 20.
    std::size_t column = listed == Listed::Screen ? 16 : 19;
    for (const Option& option : OptionTable)
        if (option.listed == listed && Form(option).size() <= LongestInColumn)
            column = std::max(column, Form(option).size() + 1);
    std::string text;
    for (const Option& option : OptionTable) {
        if (option.listed != listed) continue;
        std::string form = Form(option);
        // The second value serves a form wider than the column: "--table-at ADDRESS[:PORT]" has 25
        // characters and is padded to 26, so one blank still parts it from its text.
        form.resize(std::max(column, form.size() + 1), ' ');
        std::string_view help = option.help;
        std::string indent = "  " + form;
        for (;;) {
            const std::size_t end = help.find('\n');
            text += indent + std::string(help.substr(0, end)) + "\n";
            // Must come before the prefix is removed: npos + 1 wraps to 0, nothing would be cut
            // off and the loop would never end.
            if (end == std::string_view::npos) break;
            help.remove_prefix(end + 1);
            // Later lines of a text start under the column, counting the two blanks before the
            // form, even when the form itself ran past it.
            indent = std::string(column + 2, ' ');
        }
    }
    return text;
}

namespace {

// Adds word to the list, after the separator unless the list is empty.
// (Appended piece by piece: GCC 12 warns, wrongly, -Wrestrict at "" + string.)
void AddWord(std::string& list, std::string_view separator, std::string_view word) {
    if (!list.empty()) list += separator;
    list += word;
}

}  // namespace

std::string BashCompletion() {
    // options and codes are lists parted by blanks, for compgen -W; the other three are joined
    // with " | " to serve as patterns of the script's case.
    std::string options, numbers, codes, charts, files;
    for (const Option& option : OptionTable) {
        if (!IsOption(option.name)) continue;
        AddWord(options, " ", option.name);
        if (option.offers == Offers::Nothing) AddWord(numbers, " | ", option.name);
        if (option.offers == Offers::WeaponCodes) AddWord(charts, " | ", option.name);
        if (option.offers == Offers::FileNames) AddWord(files, " | ", option.name);
    }
    // Only the built-in codes are written in, as the script is made once and knows nothing of a
    // user's chart file.
    for (const combat::WeaponChart& chart : combat::BuiltInCharts().Charts()) AddWord(codes, " ", chart.code);
    std::string script =
        "# bash completion for kemi: its options, the colour argument " + std::string(ColourOption().name) +
        ", and the\n"
        "# weapon codes after " + charts + ".\n"
        "\n"
        "_kemi() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
        "    local options='" + options + "'\n"
        "    local codes='" + codes + "'\n"
        "    COMPREPLY=()\n"
        "    case $prev in\n";
    // Each branch is written only if it has names, since a case pattern with nothing in it would
    // be a syntax error in bash. This one returns with COMPREPLY empty, so nothing is suggested
    // for such a value.
    if (!numbers.empty()) script += "    " + numbers + ") return ;;  # a value of its own\n";
    if (!files.empty())
        script += "    " + files + ")\n"
                  "        compopt -o filenames 2>/dev/null\n"
                  "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
                  "        return\n"
                  "        ;;\n";
    // The word typed so far is put in upper case before matching, so "p" finds codes that begin
    // with P. A word starting with "-" falls through to the options below, because the code may be
    // left out.
    if (!charts.empty())
        script += "    " + charts + ")\n"
                  "        if [[ $cur != -* ]]; then\n"
                  "            mapfile -t COMPREPLY < <(compgen -W \"$codes\" -- \"${cur^^}\")\n"
                  "            return\n"
                  "        fi\n"
                  "        ;;\n";
    // Reached when no branch above returned. A word starting with "-" gets the options; the colour
    // argument is offered only as the first word.
    script += "    esac\n"
              "    if [[ $cur == -* ]]; then\n"
              "        mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
              "    elif [ \"$COMP_CWORD\" = 1 ]; then\n"
              "        mapfile -t COMPREPLY < <(compgen -W " + std::string(ColourOption().name) +
              " -- \"${cur^^}\")\n"
              "    fi\n"
              "}\n"
              "complete -F _kemi kemi\n";
    return script;
}

// Arguments that begin with "--" are options; the first other one is the
// colour argument and the rest are ignored (an answering option takes the
// words after it, split at their blanks). An option with words or a value
// of its own, but a question, is given once: a second would silently
// replace the first.
std::optional<CommandLine> ReadCommandLine(const std::vector<std::string>& args, std::string& problem) {
    CommandLine line;
    std::vector<std::string_view> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Whatever does not begin with "--" goes to the colour entry, so only a "--" name can be
        // unknown.
        const Option* option = IsOption(args[i]) ? Find(args[i]) : &ColourOption();
        if (option == nullptr) {
            problem = "unknown option " + args[i];
            return std::nullopt;
        }
        // Flags may be repeated, Ask guards the questions, and the colour argument keeps its first
        // value, so none of these is recorded.
        if (IsOption(option->name) && option->takes != Takes::Nothing && !option->question) {
            if (std::find(given.begin(), given.end(), option->name) != given.end()) {
                problem = std::string(option->name) + " is given twice";
                return std::nullopt;
            }
            given.push_back(option->name);
        }
        std::vector<std::string> words;
        if (!IsOption(option->name)) {
            words.push_back(args[i]);
        } else if (option->takes == Takes::Value) {
            // The next argument is consumed even if it begins with "--". If there is none, words
            // stays empty, and each apply function that takes a value has to refuse that itself.
            if (i + 1 < args.size()) words.push_back(args[++i]);
        } else if (option->takes == Takes::Words) {
            while (i + 1 < args.size() && !IsOption(args[i + 1])) AddWordsOf(args[++i], words);
        }
        // The first refusal ends the reading, and what was gathered in line is dropped.
        if (std::optional<std::string> refused = option->apply(line, *option, words)) {
            problem = *refused;
            return std::nullopt;
        }
    }
    // Checked after the loop, when all options are known, so the order they were typed in does not
    // matter.
    if (line.tableLink && (line.table || line.request.question)) {
        problem = "--table-link goes alone";
        return std::nullopt;
    }
    if (line.table && line.request.question) {
        problem = "--table and --table-at go with the full screen, not with " + QuestionNames();
        return std::nullopt;
    }
    return line;
}

// Splits the text into address and port without judging the address itself. A port left out stays
// empty in the result, while a colon with no port after it is refused.
std::optional<TableAt> ReadTableAt(const std::string& text) {
    std::string_view address = text;
    std::string_view port;
    // Brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]:8040"
    // closes at 4, leaving ":8040" after it, so the address is "::1" and the port "8040".
    if (!address.empty() && address.front() == '[') {
        const std::size_t close = address.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view after = address.substr(close + 1);
        if (!after.empty() && after.front() != ':') return std::nullopt;
        port = after.empty() ? std::string_view() : after.substr(1);
        if (!after.empty() && port.empty()) return std::nullopt;
        address = address.substr(1, close - 1);
    } else if (std::count(address.begin(), address.end(), ':') == 1) {
        // Exactly one colon means a port follows. With two or more and no brackets, as in "::1",
        // the whole text is taken as the address.
        const std::size_t colon = address.find(':');
        port = address.substr(colon + 1);
        if (port.empty()) return std::nullopt;
        address = address.substr(0, colon);
    }
    // Refuses an empty text, "[]" and ":8040" alike.
    if (address.empty()) return std::nullopt;
    TableAt at{std::string(address), std::nullopt};
    if (!port.empty()) {
        const std::optional<std::uint64_t> n = text::DigitsValue(port);
        if (!n || *n < 1 || *n > 65535) return std::nullopt;
        at.port = static_cast<int>(*n);
    }
    return at;
}

// Returns the amounts ascending and without repeats, or nothing if any part is wrong. Blanks alone
// part two amounts as well as a comma does, so "10 20" and "10,20" read the same.
std::optional<std::vector<int>> ReadAmounts(const std::string& text) {
    std::vector<int> amounts;
    std::string piece;
    bool sawComma = false;
    // A comma between two amounts; blanks around them.
    auto take = [&]() -> bool {
        const std::optional<std::uint64_t> value = text::DigitsValue(piece);
        // Cleared whether or not the amount is good, so the next one starts from an empty piece.
        piece.clear();
        if (!value || *value < 1 || *value > static_cast<std::uint64_t>(combat::MaxAmount)) return false;
        amounts.push_back(static_cast<int>(*value));
        return true;
    };
    // The added blank closes the last amount. In "10, 20" the comma takes 10 and sets sawComma,
    // the blank after it does nothing, and the added blank takes 20 and clears sawComma.
    for (const char c : text + " ") {
        if (c == ',' || c == ' ') {
            if (!piece.empty()) {
                if (!take()) return std::nullopt;
                sawComma = false;
            } else if (c == ',' && (sawComma || amounts.empty())) {
                return std::nullopt;  // an empty place between commas, or a comma first
            }
            if (c == ',') sawComma = true;
        } else {
            piece += c;
        }
    }
    // sawComma still set means a comma with no amount after it, as in "10,".
    if (sawComma || amounts.empty()) return std::nullopt;
    std::sort(amounts.begin(), amounts.end());
    amounts.erase(std::unique(amounts.begin(), amounts.end()), amounts.end());
    // Counted after repeats are removed, so a repeated amount does not use up a place.
    if (amounts.size() > combat::MaxAmounts) return std::nullopt;
    return amounts;
}

// Returns the first misfit found, or nothing if the request can go ahead. An empty question
// differs from every question, so --at-least, --plot and --impulse are refused without one too.
std::optional<std::string> RequestProblem(const Request& request) {
    if (request.atLeast && request.question != Question::Odds) return "--at-least goes with --odds";
    if (request.plot && request.question != Question::Odds) return "--plot goes with --odds";
    if (request.impulse && request.question != Question::Schedule) return "--impulse goes with --schedule";
    if (request.checkCharts && request.question)
        return "--check-charts checks a chart file alone, without " + QuestionNames();
    if (request.chartsFile && request.question && !UsesCharts(*request.question))
        return "--charts-file goes with the full screen, --charts, --fire or --odds";
    if (request.chartsFile == "-" && !request.question)
        return "--charts-file - reads standard input, which the full screen needs for its keys";
    if (request.json && (!request.question || request.question == Question::Charts))
        return "--json goes with --schedule, --fire, --dice, --internals or --odds";
    // With no question there is nothing more to check, and the lines below dereference it.
    if (!request.question) return std::nullopt;
    const Option& q = OptionOf(*request.question);
    const std::string line = request.Line();
    switch (*request.question) {
        case Question::Charts:
            // No word at all is fine here: it asks for all the charts.
            if (request.words.size() > 1) return "--charts takes one weapon code";
            return std::nullopt;
        case Question::Dice:
        case Question::Internals:
            if (!combat::ReadHowMany(line)) return std::string(q.name) + " needs " + std::string(q.needs);
            return std::nullopt;
        default:
            // Only an empty line is refused here; what the words say is judged by the function
            // that answers.
            if (line.empty()) return std::string(q.name) + " needs " + std::string(q.needs);
            return std::nullopt;
    }
}

namespace {

// A code that names no chart, echoed as the answers echo what they refuse.
int UnknownChart(const std::string& code, const combat::ChartTable& charts, std::ostream& err) {
    // The code is echoed as typed, not in the upper case used for the search.
    err << "kemi: no weapon chart has the code " << QuotedEcho(code) << "; the codes are";
    for (const combat::WeaponChart& chart : charts.Charts()) err << ' ' << chart.code;
    err << '\n';
    // Status 2 keeps an unknown code apart from the 1 that the answers return for a line refused
    // in part.
    return 2;
}

}  // namespace

// Call it once RequestProblem has found nothing: value() below throws if there is no question. The
// status is the one the answering function returns.
int Answer(const Request& request, std::uint64_t seed, std::ostream& out, std::ostream& err, std::string* plot,
           const combat::ChartTable& charts) {
    const Format format = request.json ? Format::Json : Format::Text;
    const std::string line = request.Line();
    // The dice of the matching page of a run with this seed.
    const combat::Dice dice = combat::DiceFor(seed);
    switch (request.question.value()) {
        case Question::Charts: {
            const std::string* code = request.words.empty() ? nullptr : &request.words[0];
            // The search is made in upper case, so "p1" finds P1. Only the first word is looked
            // at, as RequestProblem refuses more than one.
            if (code && !combat::FindWeapon(text::UpperCase(*code), charts)) return UnknownChart(*code, charts, err);
            return combat::PrintChartCard(out, err, code, charts);
        }
        case Question::Schedule:
            return AnswerSchedule(line, request.impulse, format, out, err);
        case Question::Fire:
            return AnswerFire(line, dice.weapons, format, out, err, charts);
        case Question::Dice:
            return AnswerDice(line, dice.dice, format, out, err);
        case Question::Internals:
            return AnswerInternals(line, dice.internals, format, out, err);
        case Question::Odds:
            // Without --at-least the list is empty and AnswerOdds picks the amounts. The caller's
            // plot string is passed on only when --plot was given, so otherwise it is left alone.
            return AnswerOdds(line, format, out, err,
                              OddsOptions{request.atLeast.value_or(std::vector<int>()), request.plot ? plot : nullptr},
                              charts);
    }
    return 0;
}

}  // namespace kemi::cli
