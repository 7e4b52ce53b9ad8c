// Placeholder until the movement schedule lands.
#include "movement/schedule.h"

namespace kemi::movement {

int CurrentImpulse = 0;
bool QuitRequested = false;
bool SkipTurnCheck = false;
bool TurnEndSounded = false;
std::array<double, 33> MoveFraction{};
std::array<std::int16_t, 33> MovesMade{};
int MoverCount = 0;
bool MoveDue = false;

void InitMovement() {}
void FillMoveFraction() {}
bool SpeedMoves(int, int) { return false; }
void StepForward() { ++CurrentImpulse; }
void StepBack() { SkipTurnCheck = true; --CurrentImpulse; }

}  // namespace kemi::movement
