// Starting the program's units afresh on a scripted console, as the program's
// start-up does, so that every test begins from a new program.
#pragma once

#include "support/scripted_console.h"

namespace kemi::test {

// Uses the console and runs every unit's initialisation in start-up order.
void FreshProgram(ScriptedConsole& console);

}  // namespace kemi::test
