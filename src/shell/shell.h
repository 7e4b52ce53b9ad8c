// The program: start-up, the main loop, the command keys, the sounds, the
// title and the farewell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/schedule.h"
#include "rules/weapons.h"
#include "screen/ending.h"
#include "shell/program.h"

namespace kemi::shell {

// The help file's name, looked for in each of Options::helpPlaces.
inline constexpr char HelpFileName[] = "KEMIHELP.PDC";

struct Options {
    std::string colourArgument;         // the first non-option argument
    // Set: colour (true) or monochrome (false) without the monitor question,
    // whatever the argument says (a front end that kept the person's answer).
    std::optional<bool> colour;
    // --seed N: repeatable rolls, each purpose's from a generator of its own
    // (SeedDice); without it the clock seeds them.
    std::optional<std::uint64_t> seed;
    // Where the help file is looked for, in order (empty: the current
    // directory alone).
    std::vector<std::filesystem::path> helpPlaces;
    // A turn to go on with (its speeds and impulse): the program starts on
    // its impulse, without the title and without the speed entry. A turn at
    // impulse 0 starts with the speed entry of a new turn, still without the
    // title. A turn resumed on impulse 32 does not warble again: it was
    // heard when that impulse was first shown.
    std::optional<movement::Turn> resume;
    // A turn an Esc left in an earlier run, still to be brought back (a
    // front end that kept it).
    std::optional<movement::Turn> leftTurn;
    // The weapon charts in force: the built-in ones, or with a chart file's.
    combat::ChartTable charts;
    // Called each time the main screen has drawn the chart and waits for a
    // command, so after every command, with the turn it shows; and each time
    // a turn ends, with the turn at impulse 0 (a new turn's speed entry comes
    // next); with it, whether the screens are in colour. A front end can keep
    // both to resume later.
    std::function<void(const movement::Turn&, bool colour)> turnShown;
};

// Runs the program on the console to its end, and gives the end: the
// farewell, a signal, or a fatal stop. An internal error (any other
// exception) passes through.
screen::Ending Run(const Options& options, screen::Console& console);
// The same on a program made on its console; the run's state is left in it
// as the run left it, for a test to look at.
screen::Ending Run(const Options& options, Program& program);

// Start-up as a run makes it from the options: the colour scheme settled
// (the monitor question asked when the options leave it open), the box
// colours that go with it, the help places, the hook, the turn left, and
// every die seeded from the options' seed, or from the clock without one.
void StartProgram(Program& program, const Options& options);

// The third step of each pass of the main loop: plays the warble on the
// first showing of impulse 32 in a turn, then reads keys until one is a
// command (the others chirp) and runs it.
void DispatchKey(Program& program);

}  // namespace kemi::shell
