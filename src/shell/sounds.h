// The program's short sounds, each a run of tones, delays and silence that
// ends with the speaker silent.
#pragma once

namespace kemi::shell {

struct Note {
    int hertz;
    int ms;
};

// Starts the note's tone and holds it for its length (no silence after).
void Play(const Note& note);

void ErrorChirp();     // a key without a command, previous impulse at impulse 1
void MovementNoise();  // a burst of random tones whose band rises with the impulse
void TurnEndWarble();  // the first time impulse 32 is shown in a turn

}  // namespace kemi::shell
