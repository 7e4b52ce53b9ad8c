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
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "screen/program_end.h"
#include "screen/cp437.h"
#include "screen/echo.h"
#include "screen/screen.h"
#include "shell/resume_question.h"
#include "shell/shell.h"
#include "terminal/kept_turn_file.h"
#include "terminal/locale.h"
#include "terminal/screen_side.h"

namespace {

using namespace kemi;

constexpr int UsageStatus = 2;
constexpr int InternalErrorStatus = 70;

void PrintHelp() {
    std::cout << cli::UsageLine() << "\n\n"
              << "kemi is an aid for players of a starship-combat board game on an 80 x 25\n"
                 "terminal: the movement chart of the 32-impulse turn, direct fire against the\n"
                 "weapon charts, dice and internal damage rolls, and paged help.\n"
                 "\n"
              << cli::OptionsHelp(cli::Listed::Screen)
              << "\n"
                 "Answers without the screen, printed on standard output; an option's words,\n"
                 "up to the next option, are the line typed on its page:\n"
              << cli::OptionsHelp(cli::Listed::Answer)
              << "Status 0 when the whole line was understood; 1 when a part of it was refused\n"
                 "(each reason on a line of standard error) or the answer could not be written;\n"
                 "2 for a usage error. --seed N gives the same rolls every time.\n"
                 "\n"
                 "On the main screen: Space or N next movement, X next impulse, L previous\n"
                 "impulse, A add speeds, R remove speeds, W weapons, D dice, I internal damage,\n"
                 "H or F1 help, Esc new turn (Esc then Y at the speed entry quits). The mouse\n"
                 "wheel steps through the turn, the left button rolls dice, the right one\n"
                 "internal damage. Ctrl-C quits at once.\n"
                 "\n"
                 "The turn is kept after every command in $XDG_STATE_HOME/kemi/turn.json\n"
                 "(~/.local/state/kemi/turn.json without it); after any ending but the farewell\n"
                 "kemi offers it back at the next start.\n"
                 "\n"
                 "The help file KEMIHELP.PDC is looked for in the current directory, beside the\n"
                 "kemi executable, in ../share/kemi and ../share/games/kemi from there, and in\n"
              << KEMI_DATADIR << ".\n";
}

void UsageError(const std::string& problem) {
    // An argument echoed in the problem is held to a bound.
    std::cerr << "kemi: " << screen::Printable(screen::BoundedMessage(problem)) << "; " << cli::UsageLine() << "\n";
}

using cli::CommandLine;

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

// The kept turn before the program starts: the notices about it, then,
// unless --new or --resume answers it, the question whether to go on with
// it. Fills in the resumed turn and its colours and the keeping of each
// turn shown. The end when the program ended meanwhile (Ctrl-C, a signal).
std::optional<screen::ProgramEnd> SettleKeptTurn(const CommandLine& line, terminal::KeptTurnFile& kept,
                                                 shell::Options& options) {
    std::optional<movement::KeptTurn> offer = kept.Offer();
    if (line.fresh) offer.reset();
    bool goOn = offer && line.resume;
    if (!kept.Notices().empty() || (offer && !line.resume)) {
        const shell::StartAnswer answer =
            shell::AskBeforeStart(kept.Notices(), line.resume ? std::nullopt : offer, options.colourArgument);
        if (answer.end) return answer.end;
        goOn = goOn || answer.goOn;
    }
    if (goOn) {
        options.resume = offer->turn;
        options.colour = offer->colour;
    } else if (kept.Offer()) {
        kept.SetAside();
    }
    if (kept.Keeping())
        options.turnShown = [&kept](const movement::Turn& turn, bool colour) { kept.Keep(turn, colour); };
    return std::nullopt;
}

// Runs the program on the terminal until its end; gives the exit status.
int RunOnTerminal(const CommandLine& line) {
    // The terminal's side (curses, terminfo, the sound device) is loaded only
    // now: an answer without the screen never loads its libraries.
    std::string loadProblem;
    const terminal::ScreenSide* side = terminal::LoadScreenSide(loadProblem);
    if (side == nullptr) {
        std::cerr << "kemi: cannot load the full screen: " << loadProblem << "\n";
        return InternalErrorStatus;
    }
    if (const std::optional<std::string> problem = side->TerminalProblem()) {
        std::cerr << "kemi: needs a terminal: " << *problem << "\n";
        return UsageStatus;
    }
    std::unique_ptr<terminal::TerminalScreen> console;
    try {
        console = side->OpenTerminal(line.quiet, line.utf8, {line.themeColours, line.contrast});
    } catch (const terminal::TerminalError& error) {
        std::cerr << "kemi: needs a terminal: " << error.what() << "\n";
        return UsageStatus;
    }
    screen::UseConsole(*console);
    shell::Options options;
    options.colourArgument = line.colourArgument;
    options.seed = line.seed;
    options.helpPlaces = HelpPlaces();
    terminal::KeptTurnFile kept(terminal::KeptTurnFile::FolderFromEnvironment());
    const auto finish = [&](const screen::ProgramEnd& end) {
        console->Restore();
        if (!end.farewell.empty()) console->WriteFarewell(end.farewell, end.farewellFore, end.farewellBack);
        if (!end.errorMessage.empty()) std::cerr << console->ForTerminal(end.errorMessage) << "\n";
        if (kept.WriteProblem()) std::cerr << "kemi: " << *kept.WriteProblem() << "\n";
        return end.status;
    };
    try {
        if (const std::optional<screen::ProgramEnd> end = SettleKeptTurn(line, kept, options)) return finish(*end);
        const screen::ProgramEnd end = shell::RunToEnd(options);
        // The farewell forgets the turn; every other end leaves it to be offered.
        if (!end.farewell.empty()) kept.Forget();
        return finish(end);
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

// The chart of --plot into its file; false, with a message, when it cannot
// be written whole.
bool WritePlot(const std::string& path, const std::string& svg) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << svg;
    if (file) file.close();
    if (file) return true;
    const int error = errno;
    std::cerr << "kemi: cannot write the chart to " << screen::Printable(path) << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << "\n";
    return false;
}

// An answer printed without the terminal. A closed pipe must fail the write,
// to be reported, rather than end the program silently.
int AnswerWithoutTerminal(const CommandLine& line) {
    if (line.colourArgumentSeen) {
        UsageError(line.colourArgument + " belongs to no option");
        return UsageStatus;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const std::uint64_t seed = line.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Text follows the locale as the screen does: UTF-8 where it says so (or
    // with --utf8), ASCII look-alikes elsewhere. JSON (and the plot) are
    // UTF-8 always.
    const bool utf8 = terminal::SetUpLocale(line.utf8) || line.utf8;
    std::string plot;
    int status = 0;
    if (utf8 || line.request.json) {
        status = cli::Answer(line.request, seed, std::cout, std::cerr, &plot);
    } else {
        std::ostringstream answer;
        status = cli::Answer(line.request, seed, answer, std::cerr, &plot);
        std::cout << terminal::AsciiLookAlikeText(answer.str());
    }
    if (line.request.plot && !plot.empty() && !WritePlot(*line.request.plot, plot)) status = 1;
    return AfterWriting(status);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string problem;
    const std::optional<CommandLine> line = cli::ReadCommandLine(args, problem);
    if (!line) {
        UsageError(problem);
        return UsageStatus;
    }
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
