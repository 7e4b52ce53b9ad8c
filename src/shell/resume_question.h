// Before the program proper: what a front end that keeps the turn tells the
// person (its notices) and asks (whether to go on with the kept turn).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/kept_turn.h"
#include "screen/console.h"
#include "screen/ending.h"

namespace kemi::shell {

struct StartAnswer {
    bool goOn = false;                     // Y: the kept turn is resumed
    std::optional<screen::Ending> end;  // the program ended meanwhile (Ctrl-C, a signal)
};

// The question for a turn kept on its impulse, at most 80 characters: "Go
// on with the turn left on impulse 7 (speeds 5 10 31)? (Y/N)", the speeds
// cut short with "..." where they do not all fit.
std::string GoOnQuestion(const movement::Turn& turn);

// On a screen of its own on the console: each notice on a page of its own
// that waits for a key, then, when a turn is offered, the question, answered
// Y or N. In the kept turn's colours, or else colour when colourArgument has
// a C in it, or else monochrome (the monitor question comes later).
StartAnswer AskBeforeStart(screen::Console& console, const std::vector<std::string>& notices,
                           const std::optional<movement::KeptTurn>& offer, std::string_view colourArgument);

}  // namespace kemi::shell
