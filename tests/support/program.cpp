#include "support/program.h"

#include "shell/shell.h"

namespace kemi::test {

shell::Program ColourProgram(ScriptedConsole& console) {
    shell::Options options;
    options.colourArgument = "C";
    shell::Program program(console);
    shell::StartProgram(program, options);
    return program;
}

shell::Program MonoProgram(ScriptedConsole& console) {
    shell::Options options;
    options.colour = false;
    shell::Program program(console);
    shell::StartProgram(program, options);
    return program;
}

}  // namespace kemi::test
