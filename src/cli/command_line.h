// The command line: one table of kemi's options, from which the usage line,
// the options of --help, the reading of the arguments and the bash
// completion are all made. The answering options (--charts, --schedule,
// --fire, --dice, --internals and --odds) each take the words after them,
// up to the next option that begins with "--", split at their blanks and
// joined by single blanks: the line a person would type on the matching
// page (blanks around the words never matter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/weapons.h"

namespace kemi::cli {

enum class Question { Charts, Schedule, Fire, Dice, Internals, Odds };

struct Request {
    std::optional<Question> question;
    std::vector<std::string> words;  // the words after its option
    std::optional<int> impulse;      // --impulse N, 1..32
    bool json = false;
    std::optional<std::vector<int>> atLeast;  // --at-least 10,20,30
    std::optional<std::string> plot;          // --plot FILE.svg
    // (Given their start values here, so that a request may be written
    // without them.)
    std::optional<std::string> chartsFile = std::nullopt;   // --charts-file FILE
    std::optional<std::string> checkCharts = std::nullopt;  // --check-charts FILE ("-": standard input)

    std::string Line() const;  // the words joined by single blanks
};

// Whether the answer reads the weapon charts (and so a chart file).
bool UsesCharts(Question question);

// Where --table or --table-at hosts the table: the address as given
// (empty: every address of the machine) and the port, if given.
struct TableAt {
    std::string address;
    std::optional<int> port;
    friend bool operator==(const TableAt&, const TableAt&) = default;
};

// What the arguments ask for, once read.
struct CommandLine {
    std::string colourArgument;  // the first argument that is not an option
    bool colourArgumentSeen = false;
    std::optional<std::uint64_t> seed;
    bool quiet = false;
    bool utf8 = false;
    bool contrast = false;      // --contrast: the high-contrast colours
    bool themeColours = false;  // --theme-colours: the terminal's own 16 colours
    bool help = false;
    bool version = false;
    bool fresh = false;   // --new: start afresh, the kept turn set aside
    bool resume = false;  // --resume: go on with the kept turn without asking
    std::optional<TableAt> table;  // --table, --table-at: host the table
    bool tableLink = false;        // --table-link: print the hosted table's links
    Request request;  // an answer without the screen
};

// What an option takes after it.
enum class Takes {
    Nothing,
    Value,  // the next argument, whatever it is
    Words,  // the arguments up to the next one that begins with "--", split at blanks
};

// Where --help lists an option: with the options of the full screen, or
// with the answers without the screen.
enum class Listed { Screen, Answer };

// What the bash completion offers for the word after an option.
enum class Offers {
    NextOption,  // no words of its own: what comes next is an option
    Nothing,     // a value of its own, such as a number
    WeaponCodes,
    FileNames,
};

struct Option;
// Applies an option's words (a Value option's one word, or none when the
// arguments ended first) to the command line; a usage problem, if any.
using ApplyOption = std::optional<std::string> (*)(CommandLine& line, const Option& option,
                                                   const std::vector<std::string>& words);

struct Option {
    std::string_view name;      // "--seed"; "C" for the colour argument, which is no option
    std::string_view argument;  // its words as the usage line names them: "N", "[CODE]"
    std::string_view within;    // the option it goes with in the usage line ("--schedule")
    Takes takes;
    Listed listed;
    Offers offers;
    std::string_view help;  // its text in --help; a line end starts an indented line
    ApplyOption apply;
    std::optional<Question> question = std::nullopt;  // the answer it asks for
    std::string_view needs = "";                      // what its words are, for a usage error
};

// The options in the order of the usage line.
std::span<const Option> Options();

// "usage: kemi [C] [--seed N] ..."
std::string UsageLine();
// The options listed under one heading of --help, a line each (and their
// indented lines), each line ending in a line end.
std::string OptionsHelp(Listed listed);
// The bash completion script: the options, the colour argument C and the
// weapon codes after --charts.
std::string BashCompletion();

// Reads the arguments (without the program's name). Nothing on a usage
// error, and problem says what.
std::optional<CommandLine> ReadCommandLine(const std::vector<std::string>& args, std::string& problem);

// Once every argument is read: what makes the request unusable, if anything
// (--impulse or --json without a question that takes it, a question without
// its words, a number of dice that does not read, --check-charts with a
// question).
std::optional<std::string> RequestProblem(const Request& request);

// The words of --table-at, ADDRESS[:PORT]: an IPv6 address in brackets
// when a port follows ([::1]:8040); the port 1..65535. Nothing when they do
// not read (the address itself is the host's to check).
std::optional<TableAt> ReadTableAt(const std::string& text);

// The amounts of --at-least: whole numbers from 1 to 99999, at most four,
// between commas or blanks ("10,20,30"); ascending, each once. Nothing when
// they do not read.
std::optional<std::vector<int>> ReadAmounts(const std::string& text);

// Answers the request (it has a question and no problem) with the charts in
// force; the rolls come from seed. With --plot, the chart goes into plot
// (left empty when there is none to draw). Returns the exit status: 0, or 1
// when a part of the line was refused (2 for --charts with an unknown code).
int Answer(const Request& request, std::uint64_t seed, std::ostream& out, std::ostream& err,
           std::string* plot = nullptr, const combat::ChartTable& charts = combat::BuiltInCharts());

}  // namespace kemi::cli
