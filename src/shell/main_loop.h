// What the commands ask of the main loop, whose state shell.cpp keeps.
#pragma once

namespace kemi::shell {

// One step back on the turn shown (nothing before impulse 1); the next
// TurnCheck then does nothing once, so that the next pass draws the impulse
// stepped to again. A step back to impulse 0 so redraws impulse 1; it does
// not start a new turn.
void StepBack();

}  // namespace kemi::shell
