// The program's short sounds. Each is one sequence of notes handed to the
// console whole: the program never waits for a sound to end.
#pragma once

#include "screen/random.h"

namespace kemi::shell {

void ErrorChirp();  // a key without a command, previous impulse at impulse 1
// A burst of tones from noise whose band rises with the impulse.
void MovementNoise(screen::RandomGenerator& noise, int impulse);
void TurnEndWarble();  // the first time impulse 32 is shown in a turn

}  // namespace kemi::shell
