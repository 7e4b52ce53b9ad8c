// The command line read from its table of options: what each argument list
// asks for or why it is refused, and the usage line, --help and the bash
// completion made from the same rows.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace kemi::cli {
namespace {

// One argument list and what reading it must give. When a problem is expected, the fields after it
// are not compared, since a refused line has no value.
struct ReadCase {
    std::vector<std::string> args;
    std::string problem;  // "" when the line is read
    std::string colour = "";
    std::optional<std::uint64_t> seed = std::nullopt;
    std::optional<Question> question = std::nullopt;
    // The question's words as request.Line() joins them, with one blank between words whatever
    // blanks were given.
    std::string words = "";
    std::optional<int> impulse = std::nullopt;
};

TEST(CommandLineTest, ReadsEachOptionAndRefusesWhatItCannotUse) {
    // The largest seed is 2^64 - 1, and one more is refused, not wrapped round. An argument after
    // --seed is taken as its value even when it starts with dashes, so --quiet there is a bad
    // number and not a missing one. A question's words run up to the next option, so --fire 10 2P1
    // --seed 4 keeps "10 2P1" and still reads the seed. A flag without a value, such as --new, may
    // be repeated, and --new clashes with --resume in either order.
    const std::vector<ReadCase> cases = {
        {{}, ""},
        {{"color", "Cx"}, "", "color"},  // only the first word is the colour argument
        {{"--seed", "18446744073709551615"}, "", "", 18446744073709551615ull},
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "--quiet"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--fire", "10", "2P1", "--seed", "4"}, "", "", 4, Question::Fire, "10 2P1"},
        {{"--charts"}, "", "", std::nullopt, Question::Charts, ""},
        {{"--schedule", "5", "10", "--impulse", "32"}, "", "", std::nullopt, Question::Schedule, "5 10", 32},
        {{"--schedule", "5", "--impulse", "33"}, "--impulse needs an impulse from 1 to 32"},
        {{"--schedule", "5", "--impulse"}, "--impulse needs an impulse from 1 to 32"},
        {{"--impulse", "3", "--impulse", "4"}, "--impulse is given twice"},
        // Every option with a value of its own is given once: a second would
        // silently replace the first.
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--seed", "1", "--fire", "10", "P1", "--seed", "1"}, "--seed is given twice"},
        {{"--odds", "0-5", "P1", "--at-least", "5", "--at-least", "6"}, "--at-least is given twice"},
        {{"--odds", "0-5", "P1", "--plot", "a.svg", "--plot", "b.svg"}, "--plot is given twice"},
        // Blanks around an option's words never matter: a quoted list is its
        // words, and a value is read without them.
        {{"--schedule", " 5 10 31 24"}, "", "", std::nullopt, Question::Schedule, "5 10 31 24"},
        {{"--schedule", "5\t10  ", "  ", " 31\n"}, "", "", std::nullopt, Question::Schedule, "5 10 31"},
        {{"--fire", " 10 2P1 ", "P2 "}, "", "", std::nullopt, Question::Fire, "10 2P1 P2"},
        {{"--seed", " 7 ", "--schedule", "5", "--impulse", " 32"}, "", "", 7, Question::Schedule, "5", 32},
        {{"--seed", "7 8"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--new", "--resume"}, "--new and --resume cannot go together"},
        {{"--resume", "C", "--new"}, "--new and --resume cannot go together"},
        {{"--new", "--new"}, ""},
        {{"--fire", "10", "P1", "--dice", "3"},
         "one of --charts, --schedule, --fire, --dice, --internals and --odds at a time"},
        {{"--fire", "10", "--bogus"}, "unknown option --bogus"},
        {{"--"}, "unknown option --"},
        {{"-x"}, "", "-x"},  // one dash is no option
    };
    for (const ReadCase& c : cases) {
        // Declared inside the loop so that each case starts with an empty problem and a successful
        // read must leave it empty.
        std::string problem;
        const std::optional<CommandLine> line = ReadCommandLine(c.args, problem);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(problem, c.problem) << what;
        // A line comes back exactly when no problem is expected, so a caller can test either one.
        EXPECT_EQ(line.has_value(), c.problem.empty()) << what;
        if (!line) continue;
        EXPECT_EQ(line->colourArgument, c.colour) << what;
        EXPECT_EQ(line->seed, c.seed) << what;
        EXPECT_EQ(line->request.question, c.question) << what;
        EXPECT_EQ(line->request.Line(), c.words) << what;
        EXPECT_EQ(line->request.impulse, c.impulse) << what;
    }
}

// The chart's file is named as given: blanks may be part of a file's name.
TEST(CommandLineTest, ThePlotsFileIsTakenAsGiven) {
    std::string problem;
    const std::optional<CommandLine> line = ReadCommandLine({"--odds", "0-5", "P1", "--plot", " odds .svg"}, problem);
    ASSERT_TRUE(line) << problem;
    // Both the leading blank and the inner one are kept, unlike the blanks around a seed or an
    // impulse, which are dropped.
    EXPECT_EQ(line->request.plot, " odds .svg");
}

TEST(CommandLineTest, FlagsAreSetByTheirOptions) {
    std::string problem;
    const std::optional<CommandLine> line =
        ReadCommandLine({"--quiet", "--utf8", "--help", "--version", "--json"}, problem);
    ASSERT_TRUE(line) << problem;
    // Reading alone accepts --json without a question; whether the options fit together is for
    // RequestProblem, which this test does not call.
    EXPECT_TRUE(line->quiet && line->utf8 && line->help && line->version && line->request.json);
}

// The chart file options: a file's name each, once; --charts-file with an
// answer that reads the charts, --check-charts alone.
TEST(CommandLineTest, TheChartFileOptionsTakeAFileAndGoWithTheirAnswers) {
    // A lone dash is accepted as a file, but an argument such as --fire is not taken as the name,
    // and neither is an empty one. Standard input is refused for the full screen only: with --odds
    // the same dash is fine.
    const struct {
        std::vector<std::string> args;
        std::string problem;  // of the reading, or else of the request; "" for none
    } cases[] = {
        {{"--charts-file", "mine.txt", "--fire", "10", "XR1"}, ""},
        {{"--odds", "0-9", "XR1", "--charts-file", "-"}, ""},
        {{"--charts", "XR1", "--charts-file", "mine.txt"}, ""},
        {{"--check-charts", "mine.txt"}, ""},
        {{"--check-charts", "-"}, ""},
        {{"--charts-file"}, "--charts-file needs the name of a chart file, such as charts.txt"},
        {{"--charts-file", "--fire", "10", "P1"}, "--charts-file needs the name of a chart file, such as charts.txt"},
        {{"--check-charts", ""}, "--check-charts needs the name of a chart file, such as charts.txt"},
        {{"--charts-file", "a", "--charts-file", "b", "--charts"}, "--charts-file is given twice"},
        {{"--charts-file", "mine.txt"}, ""},
        {{"--charts-file", "mine.txt", "C"}, ""},
        {{"--charts-file", "-"}, "--charts-file - reads standard input, which the full screen needs for its keys"},
        {{"--charts-file", "mine.txt", "--dice", "3"},
         "--charts-file goes with the full screen, --charts, --fire or --odds"},
        {{"--check-charts", "mine.txt", "--charts"},
         "--check-charts checks a chart file alone, without --charts, --schedule, --fire, --dice, --internals and "
         "--odds"},
        {{"--check-charts", "mine.txt", "--json"}, "--json goes with --schedule, --fire, --dice, --internals or --odds"},
    };
    for (const auto& c : cases) {
        const std::string what = ::testing::PrintToString(c.args);
        std::string problem;
        const std::optional<CommandLine> line = ReadCommandLine(c.args, problem);
        // The request can be checked only when the line was read, so a problem from the reading
        // stands as it is. No problem from either step leaves the empty string that the table
        // expects.
        if (line) problem = RequestProblem(line->request).value_or("");
        EXPECT_EQ(problem, c.problem) << what;
    }
    std::string problem;
    // The dash is stored as given, and --check-charts fills its own field, leaving the one for
    // --charts-file unset.
    const std::optional<CommandLine> line = ReadCommandLine({"--check-charts", "-", "--seed", "1"}, problem);
    ASSERT_TRUE(line) << problem;
    EXPECT_EQ(line->request.checkCharts, "-");
    EXPECT_EQ(line->request.chartsFile, std::nullopt);
    // Both options share one branch of the completion script, where compopt makes bash treat the
    // offers as file names.
    EXPECT_NE(BashCompletion().find("    --charts-file | --check-charts)\n        compopt -o filenames"),
              std::string::npos);
}

TEST(CommandLineTest, TheTablesAddressAndPort) {
    // An address as typed and what it must be read as; an empty optional means it is refused.
    struct Case {
        std::string words;
        std::optional<TableAt> at;
    };
    // The port may be left out, but when a colon announces it, it must be a whole number from 1 to
    // 65535. Brackets set an IPv6 address apart from its port and are not kept: [::1]:8040 gives
    // ::1 and 8040. Without brackets, an address with several colons is taken whole, so fe80::1
    // has no port. An empty host is refused, in brackets or not.
    const std::vector<Case> cases = {
        {"127.0.0.1:8040", TableAt{"127.0.0.1", 8040}},
        {"192.168.1.20", TableAt{"192.168.1.20", std::nullopt}},
        {"[::1]:8040", TableAt{"::1", 8040}},
        {"[::1]", TableAt{"::1", std::nullopt}},
        {"fe80::1", TableAt{"fe80::1", std::nullopt}},
        {"0.0.0.0:1", TableAt{"0.0.0.0", 1}},
        {"localhost:65535", TableAt{"localhost", 65535}},
        {"", std::nullopt},
        {":8040", std::nullopt},
        {"127.0.0.1:", std::nullopt},
        {"127.0.0.1:0", std::nullopt},
        {"127.0.0.1:65536", std::nullopt},
        {"127.0.0.1:80x", std::nullopt},
        {"[::1]8040", std::nullopt},
        {"[::1:8040", std::nullopt},
        {"[]:8040", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadTableAt(c.words), c.at) << c.words;

    std::string problem;
    // Without an address, --table gives a default TableAt, which is still a value and so differs
    // from no table being asked for.
    EXPECT_EQ(ReadCommandLine({"--table"}, problem)->table, TableAt{});
    EXPECT_EQ(ReadCommandLine({"C", "--table-at", "[::1]:9000"}, problem)->table, (TableAt{"::1", 9000}));
    EXPECT_TRUE(ReadCommandLine({"--table-link"}, problem)->tableLink);
    // The first list spells out its type so that the loop's element type can be deduced; the
    // others can then be plain braces. The refusals cover a repeated option, two table options
    // together, a missing or bad address, and a table option combined with a question.
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"--table", "--table"}, {"--table", "--table-at", "127.0.0.1"}, {"--table-at"},
          {"--table-at", "127.0.0.1:x"}, {"--table-link", "--table"}, {"--table", "--fire", "10", "P1"},
          {"--table-link", "--dice", "3"}}) {
        // Cleared on each pass so that the message checked below comes from this refusal and not
        // from the one before.
        problem.clear();
        EXPECT_FALSE(ReadCommandLine(refused, problem)) << refused[0];
        // Only the name is looked for, because the wording differs by case; --table is also the
        // start of --table-at and --table-link, so a message naming any of them passes.
        EXPECT_NE(problem.find("--table"), std::string::npos) << problem;
    }
}

// Every row of the table shows in the usage line, in --help and (but the
// colour argument, which is no option) in the completion's list.
TEST(CommandLineTest, EveryOptionIsInTheUsageTheHelpAndTheCompletion) {
    const std::string usage = UsageLine();
    // The newline in front lets the very first row match the search below, which wants a line
    // break before each option. The two listings are joined because an option may stand in either.
    const std::string help = "\n" + OptionsHelp(Listed::Screen) + OptionsHelp(Listed::Answer);
    const std::string completion = BashCompletion();
    // The 15 is the length of the searched text, so listAt points just past the opening quote, and
    // the list runs to the next quote.
    const std::size_t listAt = completion.find("local options='") + 15;
    // Blanks at both ends let every name be searched for with a blank on each side, so that
    // --table is not found merely inside --table-at.
    const std::string offered = " " + completion.substr(listAt, completion.find('\'', listAt) - listAt) + " ";
    std::set<std::string_view> names;
    for (const Option& option : Options()) {
        // The insertion reports false for a name already in the set, which catches two rows with
        // the same name.
        EXPECT_TRUE(names.insert(option.name).second) << option.name << " twice";
        // The name with its argument as the listings print it, such as "--seed N", or the name
        // alone when the option takes none.
        const std::string form =
            std::string(option.name) + (option.argument.empty() ? "" : " " + std::string(option.argument));
        // The closing bracket is left out of the search because another option may be nested
        // before it, as --impulse is inside --schedule.
        EXPECT_NE(usage.find("[" + form), std::string::npos) << option.name;
        // The blank after the form keeps a shorter option from matching the start of a longer one.
        EXPECT_NE(help.find("\n  " + form + " "), std::string::npos) << option.name;
        // True for names that begin with two dashes, which leaves out the colour argument.
        if (option.name.rfind("--", 0) == 0) {
            EXPECT_NE(offered.find(" " + std::string(option.name) + " "), std::string::npos) << option.name;
        }
    }
    EXPECT_EQ(usage.rfind("usage: kemi [C] [--seed N]", 0), 0u) << usage;
    EXPECT_NE(usage.find("[--schedule SPEEDS [--impulse N]]"), std::string::npos) << usage;
}

}  // namespace
}  // namespace kemi::cli
