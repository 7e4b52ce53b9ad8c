// The turn of 32 impulses and the movement schedule. Speed s makes its n-th
// move on impulse ceil(32 n / s); the test is done in whole numbers so that
// no rounding can ever move or lose a move.
#include "movement/schedule.h"

#include "movement/speeds.h"

namespace kemi::movement {

int CurrentImpulse = 0;
bool QuitRequested = false;
bool SkipTurnCheck = false;
bool TurnEndSounded = false;
std::array<std::int16_t, 33> MovesMade{};
int MoverCount = 0;
bool MoveDue = false;

namespace {

constexpr int Impulses = 32;
constexpr int MaxSpeed = 32;
constexpr int MaxMoveNumber = 255;

bool ValidSpeed(int s) { return s >= 1 && s <= MaxSpeed; }

}  // namespace

void InitMovement() {
    CurrentImpulse = 0;
    QuitRequested = false;
    SkipTurnCheck = false;
    TurnEndSounded = false;
    MovesMade.fill(0);
    MoverCount = 0;
    MoveDue = false;
    SpeedList.fill(false);
}

bool SpeedMoves(int s, int n) {
    MoveDue = false;
    if (!ValidSpeed(s) || n < 0 || n > MaxMoveNumber) return false;
    // The n-th move falls on the smallest impulse i with i * s >= 32 * n.
    const int t = CurrentImpulse * s - Impulses * n;
    MoveDue = t >= 0 && t < s;
    return MoveDue && SpeedList[s];
}

void StepForward() {
    ++CurrentImpulse;
    MoverCount = 0;
    for (int s = 1; s <= MaxSpeed; ++s) {
        if (SpeedMoves(s, MovesMade[s] + 1)) ++MoverCount;
        if (MoveDue) ++MovesMade[s];
    }
}

void StepBack() {
    // Before the first impulse there is nothing to take back.
    if (CurrentImpulse < 1) return;
    SkipTurnCheck = true;
    for (int s = 1; s <= MaxSpeed; ++s) {
        SpeedMoves(s, MovesMade[s]);
        if (MoveDue && MovesMade[s] > 0) --MovesMade[s];
    }
    --CurrentImpulse;
}

}  // namespace kemi::movement
