#include "shell/sounds.h"

#include <array>

#include "movement/schedule.h"
#include "screen/screen.h"

namespace kemi::shell {

namespace {

constexpr std::array<Note, 4> Chirp = {{{1000, 5}, {1200, 5}, {1400, 5}, {1800, 9}}};

constexpr int NoiseTones = 50;
constexpr int NoiseBase = 500;
constexpr int NoiseSpread = 500;
// The burst's tones follow each other without a pause; on a sound device a
// tone of no length is never heard, so each one lasts a millisecond.
constexpr int NoiseToneMs = 1;

constexpr int WarbleLow = 750, WarbleHigh = 850;
constexpr int WarbleEndsMs = 15, WarbleStepMs = 3, WarbleTrills = 4;

}  // namespace

void Play(const Note& note) {
    screen::Sound(note.hertz);
    screen::Delay(note.ms);
}

void ErrorChirp() {
    for (const Note& note : Chirp) {
        Play(note);
        screen::NoSound();
    }
}

void MovementNoise() {
    for (int i = 0; i < NoiseTones; ++i)
        Play({NoiseBase + movement::CurrentImpulse + static_cast<int>(screen::Random(NoiseSpread)),
              NoiseToneMs});
    screen::NoSound();
}

void TurnEndWarble() {
    Play({WarbleLow, WarbleEndsMs});
    for (int i = 0; i < WarbleTrills; ++i) {
        Play({WarbleLow, WarbleStepMs});
        Play({WarbleHigh, WarbleStepMs});
    }
    Play({WarbleLow, WarbleEndsMs});
    screen::NoSound();
}

}  // namespace kemi::shell
