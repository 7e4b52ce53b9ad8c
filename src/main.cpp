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
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/answers.h"
#include "cli/command_line.h"
#include "cli/output.h"
#include "rules/chart_card.h"
#include "rules/chart_file.h"
#include "screen/ending.h"
#include "text/cp437.h"
#include "text/echo.h"
#include "screen/screen.h"
#include "shell/resume_question.h"
#include "shell/shell.h"
#include "terminal/charts_file.h"
#include "terminal/table/host.h"
#include "table/links.h"
#include "terminal/table/machine.h"
#include "terminal/keeping_console.h"
#include "terminal/kept_turn_file.h"
#include "terminal/locale.h"
#include "terminal/places.h"
#include "terminal/screen_side.h"

namespace {

using namespace kemi;

constexpr int UsageStatus = screen::StatusUsage;
constexpr int InternalErrorStatus = screen::StatusInternalError;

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
                 "(each reason on a line of standard error) or the answer could not be written\n"
                 "(a reader that closes the pipe early is no failure); 2 for a usage error.\n"
                 "--seed N gives the same rolls every time.\n"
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
                 "--table serves the web site that make web builds (the Debian package carries\n"
                 "it): the one in $KEMI_WEB_SITE, else build-web beside the build folder, else\n"
                 "site in kemi's data folder. Its link's code and port are kept with the turn.\n"
                 "\n"
                 "The help file KEMIHELP.PDC is looked for in the current directory, beside the\n"
                 "kemi executable, in ../share/kemi and ../share/games/kemi from there, and in\n"
              << KEMI_DATADIR << ".\n";
}

// How text from outside may show on standard error: in UTF-8 where the
// locale says so (or --utf8 asks for it), in ASCII elsewhere.
cli::Charset ErrorCharset(bool utf8) {
    return terminal::SetUpLocale(utf8) || utf8 ? cli::Charset::Utf8 : cli::Charset::Ascii;
}

void UsageError(const std::string& problem) {
    // An argument echoed in the problem is held to a bound.
    std::cerr << "kemi: " << cli::ShownText(text::BoundedMessage(problem), ErrorCharset(false)) << "; "
              << cli::UsageLine() << "\n";
}

using cli::CommandLine;

// Where the help file is looked for: the current directory; beside the
// executable, as it stands in the build directory; the data directories of
// an installed tree, found from the executable so that the tree may be moved
// (bin/../share/kemi, and games/../share/games/kemi as Debian lays out
// games); last the data directory the build was configured with.
std::vector<std::filesystem::path> HelpPlaces() {
    std::vector<std::filesystem::path> places{std::filesystem::path()};
    if (const std::filesystem::path dir = terminal::ExecutableFolder(); !dir.empty()) {
        places.push_back(dir);
        places.push_back(dir.parent_path() / "share" / "kemi");
        places.push_back(dir.parent_path() / "share" / "games" / "kemi");
    }
    places.emplace_back(KEMI_DATADIR);
    return places;
}

// ---- The weapon charts in force --------------------------------------------------

std::string ChartFileName(const std::string& path) { return path == "-" ? "standard input" : path; }

// The charts of the chart file (FILE of --charts-file, or charts.txt in the
// configuration folder when it is there) with the built-in ones, and what a
// person is told of them.
// On the screen the file goes by its own name (its folder would not fit).
combat::ChartsInForce LoadCharts(const std::optional<std::string>& given, bool forTheScreen = false) {
    const std::string path = given ? *given : terminal::ChartFileFromEnvironment().string();
    if (path.empty()) return {};
    const std::string name =
        forTheScreen && path != "-" ? std::filesystem::path(path).filename().string() : ChartFileName(path);
    const terminal::FileText file = terminal::ReadFileText(path, combat::MaxChartFileBytes, !given);
    if (file.status == terminal::FileText::Status::Missing && !given) return {};
    if (file.status != terminal::FileText::Status::Read) return combat::ChartsWithoutFile(name, file.reason);
    return combat::ChartsFromFile(name, file.text);
}

// A text in lines of at most width, broken at blanks (a word longer than a
// line is cut), each line after the first indented by indent.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width, std::size_t indent) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const std::size_t room = width - (lines.empty() ? 0 : indent);
        if (!line.empty() && line.size() + 1 + word.size() > room) {
            lines.push_back((lines.empty() ? "" : std::string(indent, ' ')) + line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line.append(word, 0, room);
    }
    if (!line.empty()) lines.push_back((lines.empty() ? "" : std::string(indent, ' ')) + line);
    return lines;
}

// Problem and notice lines as one notice page holds them: the problems
// that fit, then how many more there were, then the notices.
std::string NoticePage(const combat::ChartsInForce& charts) {
    constexpr std::size_t MostLines = 18;
    constexpr std::size_t Width = 74;  // inside the page's frame, a blank each side
    std::vector<std::string> notices;
    for (const std::string& notice : charts.notices)
        for (const std::string& line : Wrapped(notice, Width, 0)) notices.push_back(line);
    std::vector<std::string> lines;
    std::size_t said = 0;
    for (const std::string& problem : charts.problems) {
        const std::vector<std::string> wrapped = Wrapped(problem, Width, 4);
        if (lines.size() + wrapped.size() + 2 + notices.size() > MostLines) break;
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        ++said;
    }
    if (said < charts.problems.size())
        lines.push_back("... and " + std::to_string(charts.problems.size() - said) + " more problems");
    if (!lines.empty()) lines.emplace_back();
    lines.insert(lines.end(), notices.begin(), notices.end());
    std::string page;
    for (const std::string& line : lines) page += (page.empty() ? "" : "\n") + line;
    return page;
}

// The charts the full screen fires with, into the options; what is told of
// them is a notice before the first screen, named by the file's own name.
std::vector<std::string> ChartsForTheScreen(const std::optional<std::string>& given, shell::Options& options) {
    const combat::ChartsInForce charts = LoadCharts(given, true);
    options.charts = charts.table;
    if (charts.problems.empty() && charts.notices.empty()) return {};
    return {NoticePage(charts)};
}

// The charts an answer reads, once; what is told of them goes to standard error.
combat::ChartTable AnswerCharts(const cli::Request& request) {
    if (!request.question || !cli::UsesCharts(*request.question)) return {};
    const combat::ChartsInForce charts = LoadCharts(request.chartsFile);
    for (const std::string& problem : charts.problems) std::cerr << problem << "\n";
    for (const std::string& notice : charts.notices) std::cerr << "kemi: " << notice << "\n";
    return charts.table;
}

// The kept turn before the program starts: the notices about it, then,
// unless --new or --resume answers it, the question whether to go on with
// it. Fills in the resumed turn and its colours and the keeping of each
// turn shown. The end when the program ended meanwhile (Ctrl-C, a signal).
std::optional<screen::Ending> SettleKeptTurn(screen::Console& console, const CommandLine& line,
                                             terminal::KeptTurnFile& kept, terminal::KeepingConsole& keeping,
                                             shell::Options& options,
                                             const std::vector<std::string>& chartNotices) {
    std::optional<movement::KeptTurn> offer = kept.Offer();
    if (line.fresh) offer.reset();
    bool goOn = offer && line.resume;
    std::vector<std::string> notices = chartNotices;
    notices.insert(notices.end(), kept.Notices().begin(), kept.Notices().end());
    if (!notices.empty() || (offer && !line.resume)) {
        const shell::StartAnswer answer = shell::AskBeforeStart(console, notices,
                                                                line.resume ? std::nullopt : offer,
                                                                options.colourArgument);
        if (answer.end) return answer.end;
        goOn = goOn || answer.goOn;
    }
    if (goOn) {
        options.resume = offer->turn;
        options.colour = offer->colour;
    } else if (kept.Offer()) {
        // A turn that cannot be set aside stays, kept no further: say so.
        if (const std::optional<std::string> notice = kept.SetAside()) {
            const shell::StartAnswer told =
                shell::AskBeforeStart(console, {*notice}, std::nullopt, options.colourArgument);
            if (told.end) return told.end;
        }
    }
    if (kept.Keeping())
        options.turnShown = [&keeping](const movement::Turn& turn, bool colour) { keeping.Keep(turn, colour); };
    return std::nullopt;
}

// --table, --table-at: the table's server listening, its links kept beside
// the turn and printed, and a key awaited, before the terminal is taken.
// The status to end with when that cannot be, or the person ends it.
std::optional<int> OpenTable(const cli::TableAt& at, bool utf8, const combat::ChartTable& charts,
                             terminal::KeptTurnFile& kept, std::unique_ptr<table::Host>& host) {
    table::HostRequest request{at.address, at.port,
                               [&kept](const std::string& text) {
                                   kept.WriteBeside(std::string(table::LinksFileName), text);
                               },
                               combat::FileChartsText(charts)};
    std::string problem;
    host = table::Host::Open(std::move(request), kept.Table(), problem);
    if (!host) {
        std::cerr << "kemi: " << problem << "\n";
        return 1;
    }
    kept.SetTable(host->Key());
    std::cout << host->Announcement(table::TerminalQrLook(terminal::SetUpLocale(utf8) || utf8)) << std::flush;
    return host->WaitForKey(STDIN_FILENO);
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
    // The kept turn is read once the terminal is set up (what that needs of
    // the machine comes first), except for a host, whose table's code and
    // port it holds before the terminal is taken.
    std::optional<terminal::KeptTurnFile> keptFile;
    const auto openKept = [&keptFile] {
        if (!keptFile) keptFile.emplace(terminal::KeptTurnFile::FolderFromEnvironment());
        return std::ref(*keptFile);
    };
    shell::Options options;
    options.colourArgument = line.colourArgument;
    options.seed = line.seed;
    options.helpPlaces = HelpPlaces();
    const std::vector<std::string> chartNotices = ChartsForTheScreen(line.request.chartsFile, options);
    std::unique_ptr<table::Host> host;
    if (line.table) {
        const std::optional<int> status = OpenTable(*line.table, line.utf8, options.charts, openKept(), host);
        if (status) return *status;
    }
    try {
        console = side->OpenTerminal(line.quiet, line.utf8, {line.themeColours, line.contrast});
    } catch (const terminal::TerminalError& error) {
        std::cerr << "kemi: needs a terminal: " << error.what() << "\n";
        return UsageStatus;
    }
    terminal::KeptTurnFile& kept = openKept();
    terminal::KeepingConsole keeping(*console, kept);
    const auto finish = [&](const screen::Ending& end) {
        keeping.WriteHeld();
        console->Restore();
        if (!end.farewell.empty()) console->WriteFarewell(end.farewell, end.farewellFore, end.farewellBack);
        if (!end.errorMessage.empty()) std::cerr << console->ForTerminal(end.errorMessage) << "\n";
        if (kept.WriteProblem()) std::cerr << "kemi: " << *kept.WriteProblem() << "\n";
        return end.status;
    };
    try {
        screen::Console& shown = host ? host->Console(keeping) : keeping;
        if (const std::optional<screen::Ending> end = SettleKeptTurn(shown, line, kept, keeping, options, chartNotices))
            return finish(*end);
        const screen::Ending end = shell::Run(options, shown);
        // The farewell forgets the turn (and ends the table); every other end
        // leaves it to be offered.
        if (end.kind == screen::EndKind::Farewell) {
            keeping.Drop();
            kept.Forget();
            if (host) host->End();
        }
        return finish(end);
    } catch (const std::exception& error) {
        keeping.WriteHeld();
        console->Restore();
        std::cerr << "kemi: internal error: " << error.what() << "\n";
        return InternalErrorStatus;
    }
}

// Whether standard output is a pipe (or a socket) whose reader has gone.
bool ReaderGone() {
    struct stat file {};
    if (fstat(STDOUT_FILENO, &file) != 0 || !(S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode))) return false;
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    return poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0;
}

// The status, or 1 with a message when what was written to standard output
// did not all get there (a full disk). A reader that closed the pipe wanted
// no more (as `kemi --charts | head -3`): that ends quietly, with the status.
int AfterWriting(int status) {
    std::cout.flush();
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!failed) return status;
    const int error = errno;
    if (error == EPIPE || ReaderGone()) return status;
    std::cerr << "kemi: cannot write to standard output" << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << "\n";
    return 1;
}

// The chart of --plot into its file; false, with a message, when it cannot
// be written whole.
bool WritePlot(const std::string& path, const std::string& svg, cli::Charset charset) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << svg;
    if (file) file.close();
    if (file) return true;
    const int error = errno;
    std::cerr << "kemi: cannot write the chart to " << cli::ShownText(text::BoundedMessage(path), charset)
              << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << "\n";
    return false;
}

// --check-charts FILE: 0 when it reads, 1 when it does not or cannot be read.
int CheckCharts(const std::string& path) {
    const terminal::FileText file = terminal::ReadFileText(path, combat::MaxChartFileBytes, false);
    if (file.status != terminal::FileText::Status::Read) {
        std::cerr << "kemi: cannot read " << cli::ShownText(text::BoundedMessage(ChartFileName(path)), ErrorCharset(false))
                  << ": " << file.reason << "\n";
        return 1;
    }
    return AfterWriting(cli::AnswerCheckCharts(ChartFileName(path), file.text, std::cout, std::cerr));
}

// kemi --table-link: the links of the table this user's kemi hosts.
int PrintTableLink(const CommandLine& line) {
    std::signal(SIGPIPE, SIG_IGN);
    const std::filesystem::path folder = terminal::KeptTurnFile::FolderFromEnvironment();
    const bool utf8 = terminal::SetUpLocale(line.utf8) || line.utf8;
    const int status = table::PrintTableLinks(folder, terminal::KeptTurnFile::InUse(folder),
                                              table::TerminalQrLook(utf8), std::cout, std::cerr);
    return AfterWriting(status);
}

// An answer printed without the terminal. A closed pipe fails the write
// (rather than ending kemi by SIGPIPE), so that AfterWriting can tell it
// from the failures to report.
int AnswerWithoutTerminal(const CommandLine& line) {
    if (line.colourArgumentSeen) {
        UsageError(line.colourArgument + " belongs to no option");
        return UsageStatus;
    }
    std::signal(SIGPIPE, SIG_IGN);
    if (line.request.checkCharts) return CheckCharts(*line.request.checkCharts);
    const combat::ChartTable charts = AnswerCharts(line.request);
    const std::uint64_t seed = line.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Text follows the locale as the screen does: UTF-8 where it says so (or
    // with --utf8), ASCII look-alikes elsewhere; so do the words echoed on
    // standard error (ASCII: '?' for each other character). JSON (and the
    // plot) are UTF-8 always.
    const cli::Charset charset = ErrorCharset(line.utf8);
    const bool utf8 = charset == cli::Charset::Utf8;
    std::ostringstream answer, problems;
    std::string plot;
    const int answered = cli::Answer(line.request, seed, utf8 || line.request.json ? std::cout : answer,
                                     utf8 ? std::cerr : problems, &plot, charts);
    std::istringstream said(problems.str());
    for (std::string problem; std::getline(said, problem);) std::cerr << cli::ShownText(problem, charset) << '\n';
    std::cout << terminal::AsciiLookAlikeText(answer.str());
    // The answer goes out before the chart: a FIFO's reader may be waiting
    // for it before it reads the chart.
    int status = AfterWriting(answered);
    if (line.request.plot && !plot.empty() && !WritePlot(*line.request.plot, plot, charset)) status = 1;
    return status;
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
    if (line->request.question || line->request.checkCharts) return AnswerWithoutTerminal(*line);
    if (line->tableLink) return PrintTableLink(*line);
    return RunOnTerminal(*line);
}
