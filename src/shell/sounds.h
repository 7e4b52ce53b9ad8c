// The program's short sounds. Each is one sequence of notes handed to the
// console whole: the program never waits for a sound to end.
#pragma once

#include "rules/random.h"
#include "screen/screen.h"

namespace kemi::shell {

// A key without a command, previous impulse at impulse 1.
void ErrorChirp(screen::Screen& screen);
// A burst of tones from noise whose band rises with the impulse.
void MovementNoise(screen::Screen& screen, rules::RandomGenerator& noise, int impulse);
// The first time impulse 32 is shown in a turn.
void TurnEndWarble(screen::Screen& screen);

}  // namespace kemi::shell
