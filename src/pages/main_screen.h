// The main screen: the key legend, the chart of the 32 impulses and the list
// of the speeds that move now.
#pragma once

#include "pagedisp/colour_scheme.h"

namespace kemi::screen {
class Screen;
}

namespace kemi::movement {

struct Turn;

// The parts that never change: the legend, the grid, the labels.
void DrawMainScreen(screen::Screen& screen, const pagedisp::ColourScheme& scheme);
// The parts that change, drawn from the turn: the impulse, the three rows of
// cells, the movers and their moves. The view shows the main chart of the turn.
void DrawChart(screen::Screen& screen, const pagedisp::ColourScheme& scheme, const Turn& turn);

}  // namespace kemi::movement
