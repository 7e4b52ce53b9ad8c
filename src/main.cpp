// kemi: reads the options, takes over the terminal, runs the program and
// gives back the terminal with the program's exit status; or prints an
// answer without the terminal (--charts, --fire, --odds ...).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "screen/program_end.h"
#include "screen/cp437.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "terminal/terminal_console.h"

namespace {

using namespace kemi;

constexpr int UsageStatus = 2;
constexpr int InternalErrorStatus = 70;

constexpr const char* UsageLine =
    "usage: kemi [C] [--seed N] [--quiet] [--utf8] [--charts [CODE]] [--schedule SPEEDS [--impulse N]] [--fire ORDER] "
    "[--dice N] [--internals N] [--odds ORDER] [--json] [--help] [--version]";

void PrintHelp() {
    std::cout << UsageLine << "\n\n"
              << "kemi is an aid for players of a starship-combat board game on an 80 x 25\n"
                 "terminal: the movement chart of the 32-impulse turn, direct fire against the\n"
                 "weapon charts, dice and internal damage rolls, and paged help.\n"
                 "\n"
                 "  C               use colours without asking (any argument with a C in it);\n"
                 "                  otherwise kemi asks whether the monitor displays colour\n"
                 "  --seed N        repeatable rolls from the seed N (0 to 18446744073709551615)\n"
                 "  --quiet         no sounds\n"
                 "  --utf8          draw in UTF-8 whatever the locale says (for a UTF-8\n"
                 "                  terminal under the C locale)\n"
                 "  --charts [CODE] print the weapon charts (or the one for CODE) and exit\n"
                 "  --help          print this help and exit\n"
                 "  --version       print the version and the licence and exit\n"
                 "\n"
                 "Answers without the screen, printed on standard output; an option's words,\n"
                 "up to the next option, are the line typed on its page:\n"
                 "  --schedule SPEEDS  the turn's chart for the speeds: --schedule 5 10 31 24\n"
                 "  --impulse N        with --schedule, only impulse N: --schedule 5 10 --impulse 7\n"
                 "  --fire ORDER       a volley fired, every roll shown: --fire 10 2P1 P2 4 DI\n"
                 "  --dice N           N dice rolled (at most 50) and counted: --dice 12\n"
                 "  --internals N      two dice for each point of internal damage: --internals 5\n"
                 "  --odds ORDER       the exact odds of a volley: --odds 10 2P1 P2 4 DI\n"
                 "  --json             the answer as one JSON object: --fire 10 P1 --json\n"
                 "Status 0 when the whole line was understood; 1 when a part of it was refused\n"
                 "(each reason on a line of standard error) or the answer could not be written;\n"
                 "2 for a usage error. --seed N gives the same rolls every time.\n"
                 "\n"
                 "On the main screen: Space or N next movement, X next impulse, L previous\n"
                 "impulse, A add speeds, R remove speeds, W weapons, D dice, I internal damage,\n"
                 "H or F1 help, Esc new turn (Esc then Y at the speed entry quits). The mouse\n"
                 "wheel steps through the turn, the left button rolls dice, the right one\n"
                 "internal damage. Ctrl-C quits at once.\n"
                 "\n"
                 "The help file KEMIHELP.PDC is looked for in the current directory, beside the\n"
                 "kemi executable, in ../share/kemi and ../share/games/kemi from there, and in\n"
              << KEMI_DATADIR << ".\n";
}

void UsageError(const std::string& problem) {
    std::cerr << "kemi: " << screen::Printable(problem) << "; " << UsageLine << "\n";
}

struct CommandLine {
    shell::Options options;
    bool colourArgumentSeen = false;
    bool quiet = false;
    bool utf8 = false;
    bool help = false;
    bool version = false;
    cli::Request request;  // an answer without the screen
};

// Arguments that begin with "--" are options; the first other one is the
// colour argument and the rest are ignored (an answering option takes the
// words after it). Nothing on a usage error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string problem;
        const cli::Read answering = cli::ReadAnswerOption(args, i, line.request, problem);
        if (answering == cli::Read::Refused) {
            UsageError(problem);
            return std::nullopt;
        }
        if (answering == cli::Read::Taken) continue;
        if (arg.rfind("--", 0) != 0) {
            if (!line.colourArgumentSeen) line.options.colourArgument = arg;
            line.colourArgumentSeen = true;
        } else if (arg == "--help") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--quiet") {
            line.quiet = true;
        } else if (arg == "--utf8") {
            line.utf8 = true;
        } else if (arg == "--seed") {
            if (i + 1 >= args.size()) {
                UsageError("--seed needs a number");
                return std::nullopt;
            }
            const std::optional<std::uint64_t> seed = screen::DigitsValue(args[++i]);
            if (!seed) {
                UsageError("--seed needs a whole number from 0 to 18446744073709551615");
                return std::nullopt;
            }
            line.options.seed = seed;
        } else {
            UsageError("unknown option " + arg);
            return std::nullopt;
        }
    }
    return line;
}

// Where the help file is looked for: the current directory; beside the
// executable, as it stands in the build directory; the data directories of
// an installed tree, found from the executable so that the tree may be moved
// (bin/../share/kemi, and games/../share/games/kemi as Debian lays out
// games); last the data directory the build was configured with.
std::vector<std::filesystem::path> HelpPlaces() {
    std::vector<std::filesystem::path> places{std::filesystem::path()};
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute()) {
        const std::filesystem::path dir = exe.parent_path();
        places.push_back(dir);
        places.push_back(dir.parent_path() / "share" / "kemi");
        places.push_back(dir.parent_path() / "share" / "games" / "kemi");
    }
    places.emplace_back(KEMI_DATADIR);
    return places;
}

// Runs the program on the terminal until its end; gives the exit status.
int RunOnTerminal(const CommandLine& line) {
    if (const std::optional<std::string> problem = terminal::TerminalProblem()) {
        std::cerr << "kemi: needs a terminal: " << *problem << "\n";
        return UsageStatus;
    }
    std::unique_ptr<terminal::TerminalConsole> console;
    try {
        console = terminal::OpenTerminal(line.quiet, line.utf8);
    } catch (const terminal::TerminalError& error) {
        std::cerr << "kemi: needs a terminal: " << error.what() << "\n";
        return UsageStatus;
    }
    screen::UseConsole(*console);
    shell::Options options = line.options;
    options.helpPlaces = HelpPlaces();
    try {
        const screen::ProgramEnd end = shell::RunToEnd(options);
        console->Restore();
        if (!end.farewell.empty()) console->WriteFarewell(end.farewell, end.farewellFore, end.farewellBack);
        if (!end.errorMessage.empty()) std::cerr << console->ForTerminal(end.errorMessage) << "\n";
        return end.status;
    } catch (const std::exception& error) {
        console->Restore();
        std::cerr << "kemi: internal error: " << error.what() << "\n";
        return InternalErrorStatus;
    }
}

// The status, or 1 with a message when what was written to standard output
// did not all get there (a full disk, a closed pipe).
int AfterWriting(int status) {
    std::cout.flush();
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!failed) return status;
    const int error = errno;
    std::cerr << "kemi: cannot write to standard output" << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << "\n";
    return 1;
}

// An answer printed without the terminal. A closed pipe must fail the write,
// to be reported, rather than end the program silently.
int AnswerWithoutTerminal(const CommandLine& line) {
    if (line.colourArgumentSeen) {
        UsageError(line.options.colourArgument + " belongs to no option");
        return UsageStatus;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const std::uint64_t seed = line.options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return AfterWriting(cli::Answer(line.request, seed, std::cout, std::cerr));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::optional<CommandLine> line = ParseCommandLine(args);
    if (!line) return UsageStatus;
    if (line->help || line->version) std::signal(SIGPIPE, SIG_IGN);
    if (line->help) {
        PrintHelp();
        return AfterWriting(0);
    }
    if (line->version) {
        std::cout << "kemi " << KEMI_VERSION << "\n"
                  << "Copyright (c) 2026 the kemi developers\n"
                  << "License MIT: <https://opensource.org/licenses/MIT>\n"
                  << "This is free software: you are free to change and redistribute it.\n"
                  << "There is NO WARRANTY, to the extent permitted by law.\n";
        return AfterWriting(0);
    }
    if (const std::optional<std::string> problem = cli::RequestProblem(line->request)) {
        UsageError(*problem);
        return UsageStatus;
    }
    if (line->request.question) return AnswerWithoutTerminal(*line);
    return RunOnTerminal(*line);
}
