/*
 * Puts the scripted console in use before the units are initialised, and starts the program with
 * the options for colour or for monochrome.
 */
#include "support/program.h"

#include "screen/screen.h"
#include "shell/shell.h"

namespace kemi::test {

void FreshProgram(ScriptedConsole& console) {
    screen::UseConsole(console);
    shell::InitUnits();
}

shell::Program ColourProgram() {
    shell::Options options;
    options.colourArgument = "C";
    return shell::StartProgram(options);
}

shell::Program MonoProgram() {
    shell::Options options;
    options.colour = false;
    return shell::StartProgram(options);
}

}  // namespace kemi::test
