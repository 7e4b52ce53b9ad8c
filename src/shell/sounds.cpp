#include "shell/sounds.h"

#include <array>
#include <vector>

#include "screen/screen.h"

namespace kemi::shell {

namespace {

using screen::Note;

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

void ErrorChirp(screen::Screen& screen) { screen.PlaySound(Chirp); }

void MovementNoise(screen::Screen& screen, rules::RandomGenerator& noise, int impulse) {
    std::array<Note, NoiseTones> burst{};
    for (Note& note : burst) note = {NoiseBase + impulse + static_cast<int>(noise.Below(NoiseSpread)), NoiseToneMs};
    screen.PlaySound(burst);
}

void TurnEndWarble(screen::Screen& screen) {
    std::vector<Note> warble = {{WarbleLow, WarbleEndsMs}};
    for (int i = 0; i < WarbleTrills; ++i) {
        warble.push_back({WarbleLow, WarbleStepMs});
        warble.push_back({WarbleHigh, WarbleStepMs});
    }
    warble.push_back({WarbleLow, WarbleEndsMs});
    screen.PlaySound(warble);
}

}  // namespace kemi::shell
