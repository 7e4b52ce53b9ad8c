// The two pages that list and unlist the speeds of the turn: the speed entry
// (at the start of every turn and from the add-speeds command) and the page
// that removes speeds.
#pragma once

namespace kemi::pagedisp {
struct PageDisplay;
}
namespace kemi::screen {
class Screen;
}

namespace kemi::movement {

struct Turn;

// How the speed entry ended.
enum class SpeedEntry {
    Listed,        // the typed speeds are listed and the main screen drawn
    Quit,          // Esc at the start of a turn, confirmed: the program ends
    TurnAbandoned  // Esc during a turn, confirmed: the next pass starts a new turn
};

// Lists the typed speeds in the turn; at its start (impulse 0) Esc quits,
// during it Esc abandons the turn.
SpeedEntry EnterSpeeds(screen::Screen& screen, pagedisp::PageDisplay& pages, Turn& turn);
// Unlists the typed speeds and draws the main screen.
void RemoveSpeeds(screen::Screen& screen, pagedisp::PageDisplay& pages, Turn& turn);

}  // namespace kemi::movement
