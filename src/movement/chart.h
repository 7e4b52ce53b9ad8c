// The main screen: the key legend, the chart of the 32 impulses and the list
// of the speeds that move now.
#pragma once

namespace kemi::movement {

struct Turn;

void DrawMainScreen();
// The parts that change, drawn from the turn: the impulse, the three rows of
// cells, the movers and their moves.
void DrawTurn(const Turn& turn);
void DrawChart();  // StepForward on the turn shown, then DrawTurn

}  // namespace kemi::movement
