// The turn of 32 impulses and the movement schedule. Speed s makes its n-th
// move on impulse ceil(32 n / s); the test is done in whole numbers so that
// no rounding can ever move or lose a move.
#include "rules/schedule.h"

#include <algorithm>

namespace kemi::movement {

namespace {

constexpr int MaxMoveNumber = 255;

bool ValidSpeed(int s) { return s >= 1 && s <= MaxSpeed; }

}  // namespace

// ---- The schedule -----------------------------------------------------------

bool MoveDue(int speed, int move, int impulse) {
    if (!ValidSpeed(speed) || move < 0 || move > MaxMoveNumber) return false;
    // The n-th move falls on the smallest impulse i with i * s >= 32 * n.
    const int t = impulse * speed - Impulses * move;
    return t >= 0 && t < speed;
}

int MovesMade(const Turn& turn, int speed) {
    if (!ValidSpeed(speed)) return 0;
    // The moves n with ceil(32 n / s) <= i are those with n <= i s / 32.
    return std::clamp(turn.impulse, 0, Impulses) * speed / Impulses;
}

void StepForward(Turn& turn) {
    if (turn.impulse < Impulses) ++turn.impulse;
}

bool StepBack(Turn& turn) {
    if (turn.impulse < 1) return false;
    --turn.impulse;
    return true;
}

std::vector<Mover> Movers(const Turn& turn) {
    std::vector<Mover> movers;
    for (int s = 1; s <= MaxSpeed; ++s) {
        const int made = MovesMade(turn, s);
        if (turn.speeds[s] && made > 0 && MoveDue(s, made, turn.impulse)) movers.push_back({s, made});
    }
    return movers;
}

Turn TurnAt(const SpeedList& speeds, int impulse) {
    Turn turn;
    turn.speeds = speeds;
    turn.speeds[0] = false;
    turn.impulse = std::clamp(impulse, 0, Impulses);
    return turn;
}

std::vector<Mover> Movers(const SpeedList& speeds, int impulse) { return Movers(TurnAt(speeds, impulse)); }

// ---- The moves of the turn's commands -----------------------------------------

bool TurnOver(const Turn& turn) { return turn.end != TurnEnd::None; }

void ToNextImpulse(Turn& turn) {
    if (turn.impulse >= Impulses) {
        turn.end = TurnEnd::Finished;
        return;
    }
    StepForward(turn);
}

void ToNextMovement(Turn& turn) {
    if (turn.impulse >= Impulses) {
        turn.end = TurnEnd::Finished;
        return;
    }
    do {
        StepForward(turn);
    } while (Movers(turn).empty() && turn.impulse < Impulses);
}

bool ToPreviousImpulse(Turn& turn) { return turn.impulse > 1 && StepBack(turn); }

void ToFirstImpulse(Turn& turn) {
    while (turn.impulse > 1) StepBack(turn);
    if (turn.impulse == 0) StepForward(turn);
}

void ToLastImpulse(Turn& turn) {
    while (turn.impulse < Impulses) StepForward(turn);
}

void AbandonTurn(Turn& turn) { turn.end = TurnEnd::Abandoned; }

void ListSpeed(Turn& turn, int speed, bool listed) {
    if (ValidSpeed(speed)) turn.speeds[static_cast<std::size_t>(speed)] = listed;
}

}  // namespace kemi::movement
