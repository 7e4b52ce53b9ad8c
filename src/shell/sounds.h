// The program's short sounds. Each is one sequence of notes handed to the
// console whole: the program never waits for a sound to end.
#pragma once

namespace kemi::shell {

void ErrorChirp();     // a key without a command, previous impulse at impulse 1
void MovementNoise();  // a burst of random tones whose band rises with the impulse
void TurnEndWarble();  // the first time impulse 32 is shown in a turn

}  // namespace kemi::shell
