// What the screens of a run show and ask with, as one value the shell owns
// for the run and hands to every command: the screen, the turn the chart
// shows, the dice, the colour scheme and the page being built, the loop's
// phase.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "rules/die.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "rules/schedule.h"
#include "rules/weapons.h"
#include "rules/random.h"
#include "screen/screen.h"

namespace kemi::shell {

struct Program {
    // A program on the console, in the monochrome scheme until start-up
    // settles the colours.
    explicit Program(screen::Console& console) : screen(console) {}

    screen::Screen screen;
    // The colour scheme settled at start-up (pages.scheme) and the page
    // being built.
    pagedisp::PageDisplay pages;
    msgbox::BoxColours boxColours;
    // Where the help file is looked for.
    pagedisp::PageFilePlaces helpPlaces;
    movement::Turn turn;  // the turn the chart shows
    combat::ChartTable charts;       // the weapon charts in force
    combat::Dice dice;               // each page's die
    rules::RandomGenerator sounds;  // the movement noise and the fanfare's last note
    // Ends the main loop; set only by the speed entry's Quit.
    bool quitRequested = false;
    bool turnEndSounded = false;  // the end-of-turn warble has played in this turn
    // Called with the turn shown and whether it is shown in colour (see
    // Options::turnShown).
    std::function<void(const movement::Turn&, bool colour)> turnShown;

    const pagedisp::ColourScheme& scheme() const { return pages.scheme; }
};

// Every die of a program seeded from the program's seed (rules::PurposeSeed):
// each page's, and the sounds'. Nothing rolled yet.
void SeedDice(Program& program, std::uint64_t seed);

}  // namespace kemi::shell
