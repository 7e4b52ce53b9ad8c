// What the screens of a run show and ask with, as one value the shell owns
// for the run and hands to every command.
#pragma once

#include <functional>

#include "movement/schedule.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"

namespace kemi::shell {

struct Program {
    // The colour scheme settled at start-up (pages.scheme) and the page
    // being built.
    pagedisp::PageDisplay pages;
    msgbox::BoxColours boxColours;
    // Where the help file is looked for.
    pagedisp::PageFilePlaces helpPlaces;
    // Ends the main loop; set only by the speed entry's Quit.
    bool quitRequested = false;
    // Called with the turn shown and whether it is shown in colour (see
    // Options::turnShown).
    std::function<void(const movement::Turn&, bool colour)> turnShown;

    const pagedisp::ColourScheme& scheme() const { return pages.scheme; }
};

}  // namespace kemi::shell
