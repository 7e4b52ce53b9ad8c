// How a run of the program ended. The run returns it; main (or another
// front end) restores the terminal, then writes what belongs on the person's
// own terminal: the farewell line, or the message of a stop on standard
// error.
#pragma once

#include <cstdint>
#include <string>

namespace kemi::screen {

// The exit statuses the program ends with.
inline constexpr int StatusFarewell = 0;
inline constexpr int StatusToolkitFault = 1;   // the toolkit's fatal stop
inline constexpr int StatusUsage = 2;          // a usage error, or no terminal
inline constexpr int StatusInternalError = 70;
inline constexpr int StatusInterrupted = 130;  // Ctrl-C: 128 + SIGINT
inline constexpr int StatusPageFault = 255;    // the page display's fatal pause
// A signal that ends the process: 128 + its number, as shells report it.
constexpr int StatusForSignal(int signal) { return 128 + signal; }

enum class EndKind : std::uint8_t {
    Farewell,   // Esc and Y at the speed entry of a new turn
    Signal,     // Ctrl-C, a hang-up, a kill
    FatalStop,  // the toolkit's or the page display's fatal stop
};

struct Ending {
    EndKind kind = EndKind::Farewell;
    int status = StatusFarewell;
    // Written to standard error once the terminal is restored.
    std::string errorMessage;
    // Written on the person's terminal once the full screen is gone, in
    // these PC colours (the farewell).
    std::string farewell;
    int farewellFore = 7;
    int farewellBack = 0;
};

// An ending that comes in the middle of a wait, where no page can go on: a
// signal, a fatal stop. It unwinds to the run, which returns its ending.
struct Stopped {
    Ending ending;
};

}  // namespace kemi::screen
