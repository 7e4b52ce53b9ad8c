// The program: start-up, the main loop, the command keys, the sounds, the
// title and the farewell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kemi::shell {

struct Options {
    std::string colourArgument;         // the first non-option argument
    std::optional<std::uint64_t> seed;  // --seed N: repeatable rolls
    // Where the help file is looked for, in order (empty: the current
    // directory alone).
    std::vector<std::filesystem::path> helpPlaces;
};

// Every unit's start-up, in order (toolkit, page display, message boxes,
// movement, combat, shell state). The console must already be in use.
void InitUnits();

// Runs the program to its end; never returns normally: the end is a
// screen::ProgramEnd (the farewell, or a fatal stop).
[[noreturn]] void Run(const Options& options);

}  // namespace kemi::shell
