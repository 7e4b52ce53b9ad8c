// The main screen: the key legend, the chart of the 32 impulses and the list
// of the speeds that move now.
#pragma once

namespace kemi::movement {

void DrawMainScreen();
void DrawChart();  // StepForward, then the parts that change

// The shared switch of the movers list and the dice roller: flips and gives
// SchemeLightCyan when it becomes set, SchemeWhite when it becomes clear.
int AlternateColour();
void ClearAlternateColour();  // the next AlternateColour gives SchemeLightCyan

}  // namespace kemi::movement
