// The main screen: the key legend, the chart of the 32 impulses and the list
// of the speeds that move now.
#pragma once

namespace kemi::movement {

void DrawMainScreen();
void DrawChart();  // StepForward, then the parts that change

}  // namespace kemi::movement
