// The program's state as start-up makes it, on a scripted console, so that
// every test begins from a new program.
#pragma once

#include "pagedisp/colour_scheme.h"
#include "shell/program.h"
#include "support/scripted_console.h"

namespace kemi::test {

// The program as start-up makes it in colour (as the colour argument "C" asks) or in
// monochrome (the monitor question answered N): the colour scheme and the
// boxes' colours that go with it, on the console.
shell::Program ColourProgram(ScriptedConsole& console);
shell::Program MonoProgram(ScriptedConsole& console);

// The entries of the colour scheme, as the screens in colour show them.
inline constexpr pagedisp::ColourScheme InColour = pagedisp::ColourScheme::Colour();
inline constexpr int SchemeBlack = InColour.SchemeBlack, SchemeBlue = InColour.SchemeBlue,
                     SchemeGreen = InColour.SchemeGreen, SchemeCyan = InColour.SchemeCyan,
                     SchemeRed = InColour.SchemeRed, SchemeMagenta = InColour.SchemeMagenta,
                     SchemeBrown = InColour.SchemeBrown, SchemeLightGray = InColour.SchemeLightGray,
                     SchemeDarkGray = InColour.SchemeDarkGray, SchemeLightBlue = InColour.SchemeLightBlue,
                     SchemeLightGreen = InColour.SchemeLightGreen, SchemeLightCyan = InColour.SchemeLightCyan,
                     SchemeLightRed = InColour.SchemeLightRed, SchemeLightMagenta = InColour.SchemeLightMagenta,
                     SchemeYellow = InColour.SchemeYellow, SchemeWhite = InColour.SchemeWhite;

}  // namespace kemi::test
