/*
 * Makes started programs for tests: both entry points change just the colour flag of default
 * options, and StartedProgram builds the program on the console and runs StartProgram before
 * handing it over.
 */
#include "support/program.h"

#include "shell/shell.h"

namespace kemi::test {

namespace {

shell::Program StartedProgram(ScriptedConsole& console, const shell::Options& options) {
    shell::Program program(console);
    shell::StartProgram(program, options);
    return program;
}

}  // namespace

shell::Program ColourProgram(ScriptedConsole& console) {
    shell::Options options;
    options.colour = true;
    return StartedProgram(console, options);
}

shell::Program MonoProgram(ScriptedConsole& console) {
    shell::Options options;
    options.colour = false;
    return StartedProgram(console, options);
}

}  // namespace kemi::test
