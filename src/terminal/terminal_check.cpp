// Whether standard input and output can carry the screen, found out without
// sending anything to the terminal or changing its modes.
#include <cstdlib>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include <curses.h>
#include <term.h>

#include "text/cp437.h"
#include "terminal/terminal_console.h"

namespace kemi::terminal {

namespace {

// The terminal type as it may be shown in a message, at most 64 characters.
std::string Printable(const char* text) { return text::Printable(std::string_view(text).substr(0, 64)); }

bool HasString(const char* capability) {
    const char* value = tigetstr(capability);
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

std::optional<std::string> TerminalProblem() {
    if (isatty(STDIN_FILENO) == 0) return "standard input is not a terminal";
    if (isatty(STDOUT_FILENO) == 0) return "standard output is not a terminal";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set";

    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK) {
        if (error == -1) return "no terminal descriptions (terminfo) found";
        return "cannot drive terminal type '" + Printable(term) + "' (TERM)";
    }
    const bool canPlaceCursor = HasString("cup") && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
    const int knownRows = tigetnum("lines");
    const int knownCols = tigetnum("cols");
    del_curterm(cur_term);
    if (!canPlaceCursor)
        return "cannot drive terminal type '" + Printable(term) + "' (TERM)";

    winsize ws{};
    const bool sizeKnown = ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0;
    if (!sizeKnown && (knownRows <= 0 || knownCols <= 0)) return "the size of the terminal cannot be read";
    return std::nullopt;
}

}  // namespace kemi::terminal
