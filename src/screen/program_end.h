// The one way out of the program. No unit calls std::exit: EndProgram throws
// a ProgramEnd, main catches it, runs the exit handlers (the terminal is
// restored), writes what belongs on the person's own terminal and returns the
// status. Tests catch it and look at the status.
#pragma once

#include <string>

namespace kemi::screen {

struct ProgramEnd {
    int status = 0;
    // Written to standard error once the terminal is restored (fatal stops).
    std::string errorMessage;
    // Written to standard output once the terminal is restored (the farewell),
    // in these scheme colours (fore 7 on back 0 means plain text).
    std::string farewell;
    int farewellFore = 7;
    int farewellBack = 0;
};

[[noreturn]] void EndProgram(int status);
[[noreturn]] void EndProgram(ProgramEnd end);

}  // namespace kemi::screen
