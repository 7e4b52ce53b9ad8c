// The full screen's side of the program: the console on the person's own
// terminal and everything that only the screen uses (curses and terminfo,
// the sound device). It is a module of its own (kemi-screen.so), which the
// program loads only when it runs on the screen, so that an answer printed
// without the screen loads none of its libraries.
//
//     std::string problem;
//     const ScreenSide* side = LoadScreenSide(problem);  // nullptr: problem says why
//     side->TerminalProblem(); side->OpenTerminal(quiet, utf8, colours);
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/console.h"
#include "terminal/display.h"

namespace kemi::terminal {

// The console on the process's own terminal, with what the program asks of
// it beyond the seam every front end has.
class TerminalScreen : public screen::Console {
public:
    // Gives the terminal back as it was: normal screen, modes, cursor, no
    // mouse; silences the sound. Safe to call more than once.
    virtual void Restore() = 0;
    // After Restore: writes text on the person's own terminal in the PC
    // colours fore on back where it has colours (7 on 0 too: light grey on
    // black, whatever the terminal's own colours), then two line ends.
    virtual void WriteFarewell(const std::string& cp437Text, int fore, int back) = 0;
    // CP437 text as this terminal can show it outside the screen, such as a
    // message on standard error (UTF-8, or ASCII look-alikes, as the screen);
    // line ends stay line ends.
    virtual std::string ForTerminal(const std::string& cp437Text) const = 0;
};

// What the module gives the program.
class ScreenSide {
public:
    // Why standard input and output cannot carry the program's screen, or
    // nothing when they can (nothing is sent to the terminal).
    virtual std::optional<std::string> TerminalProblem() const = 0;
    // The console on the process's own terminal, with the sound device
    // (silent when quiet), in UTF-8 where the locale says so or utf8 asks
    // for it, in the colours chosen. Throws TerminalError.
    virtual std::unique_ptr<TerminalScreen> OpenTerminal(bool quiet, bool utf8, ColourChoice colours) const = 0;

protected:
    ~ScreenSide() = default;
};

// The module's name, and the version of what it gives: the program takes
// only a module of its own version that gives what it asks.
inline constexpr char ScreenModuleName[] = "kemi-screen.so";
inline constexpr int ScreenSideInterface = 1;

// Where the module is looked for, in this order: beside the executable (as
// it stands in the build directory); the installed tree's private library
// folder, found from the executable so that the tree may be moved
// (bin/../lib/kemi and games/../lib/kemi, lib as the build was configured);
// last the folder the build was configured to install it in.
std::vector<std::filesystem::path> ScreenModulePlaces();

// The full screen's side, loaded from the first of its places that has the
// module; nullptr, with the reason in problem, when none can be loaded.
// Loaded once: the module stays to the end of the process.
const ScreenSide* LoadScreenSide(std::string& problem);

}  // namespace kemi::terminal

// The module's one entry: its ScreenSide when it was built with this
// version and interface, otherwise nullptr.
extern "C" const kemi::terminal::ScreenSide* kemi_screen_side(const char* version, int interface);
