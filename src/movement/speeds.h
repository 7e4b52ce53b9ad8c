// The speeds charted in this turn, and the pages that add and remove them.
#pragma once

#include <array>

namespace kemi::movement {

extern std::array<bool, 33> SpeedList;  // [s] for s 1..32; [0] never set

void EnterSpeeds();
void RemoveSpeeds();
void AskSpeedLine();

}  // namespace kemi::movement
