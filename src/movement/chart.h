// The main screen: the key legend, the chart of the 32 impulses and the list
// of the speeds that move now.
#pragma once

#include "pagedisp/colour_scheme.h"

namespace kemi::movement {

struct Turn;

void DrawMainScreen(const pagedisp::ColourScheme& scheme);
// The parts that change, drawn from the turn: the impulse, the three rows of
// cells, the movers and their moves.
void DrawChart(const pagedisp::ColourScheme& scheme, const Turn& turn);

}  // namespace kemi::movement
