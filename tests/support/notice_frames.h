// Reading the error notices a program run showed, from the frames the
// scripted console recorded (RecordFrames must be on).
#pragma once

#include <string>
#include <vector>

#include "support/scripted_console.h"

namespace kemi::test {

// The message of every notice shown, in order: the notice page is the one
// with "Press a key..." on row 15; its message is the yellow text on row 11
// (blanks inside and at the end of the message included). Read it on a
// colour screen.
std::vector<std::string> NoticesShown(const ScriptedConsole& console);

}  // namespace kemi::test
