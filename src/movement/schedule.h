// The turn of 32 impulses and the movement schedule: which speeds move on
// the current impulse and which move of theirs it is.
#pragma once

#include <array>
#include <cstdint>

namespace kemi::movement {

// ---- Turn state (read and set by the main loop and the commands) ----------

extern int CurrentImpulse;   // 0..32; 0 = a turn is about to start
extern bool QuitRequested;   // ends the main loop; set only by the speed entry
extern bool SkipTurnCheck;   // set by every StepBack: the next TurnCheck does nothing once
extern bool TurnEndSounded;  // the end-of-turn warble has played in this turn

// ---- The schedule -----------------------------------------------------------

extern std::array<std::int16_t, 33> MovesMade;      // [s] = moves of s up to this impulse
extern int MoverCount;                              // listed speeds moving now
extern bool MoveDue;                                // set by every SpeedMoves

void InitMovement();      // start values of everything above and SpeedList

// Does speed s (1..32) make its n-th move (0..255) on the current impulse?
// Sets MoveDue when the timing holds; the result also needs s listed.
bool SpeedMoves(int s, int n);
void StepForward();
void StepBack();

}  // namespace kemi::movement
