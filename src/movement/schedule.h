// The turn of 32 impulses and the movement schedule: which speeds move on an
// impulse and which move of theirs it is. The rule and the stepping are pure
// functions of a Turn value; this unit keeps the turn the program shows and
// is the only one that changes it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kemi::movement {

constexpr int Impulses = 32;        // a turn's impulses; the last one ends it
constexpr int MaxSpeed = Impulses;  // the fastest speed moves on every impulse

// [s]: speed s is listed, for s 1..32; [0] is never set.
using SpeedList = std::array<bool, MaxSpeed + 1>;

struct Turn {
    SpeedList speeds{};
    int impulse = 0;  // 0..32; 0: a turn is about to start
    // [s]: the moves speed s has made up to and including this impulse,
    // counted for every speed, listed or not, so that a speed listed in the
    // middle of a turn joins the schedule at its right move.
    std::array<std::int16_t, MaxSpeed + 1> movesMade{};
    friend bool operator==(const Turn&, const Turn&) = default;
};

struct Mover {
    int speed;
    int move;  // the number of this move of the speed, 1..speed
    friend bool operator==(const Mover&, const Mover&) = default;
};

// ---- The schedule -----------------------------------------------------------

// Does speed s (1..32) make its n-th move (0..255) on impulse i? The n-th
// move falls on impulse ceil(32 n / s), the smallest i with i s >= 32 n; the
// test is done in whole numbers, so no rounding can move or lose a move.
bool MoveDue(int speed, int move, int impulse);

// Impulse forward by one, each speed's moves counted on: a speed whose next
// move falls on the new impulse has made it. Impulse 32 is the last: there
// the turn stays as it is.
void StepForward(Turn& turn);
// Takes back the moves of this impulse and lowers it by one; false (and
// nothing changes) before impulse 1.
bool StepBack(Turn& turn);

// The listed speeds whose latest move falls on the turn's impulse, with the
// number of that move, in ascending order of speed.
std::vector<Mover> Movers(const Turn& turn);
// The turn with these speeds at impulse (clamped to 0..32), its moves
// counted from the start of the turn.
Turn TurnAt(const SpeedList& speeds, int impulse);
// Which of the listed speeds move on impulse, and which move it is.
std::vector<Mover> Movers(const SpeedList& speeds, int impulse);

// ---- The turn the program shows -----------------------------------------------

void InitMovement();  // the start value: no speeds, impulse 0
const Turn& CurrentTurn();
int CurrentImpulse();

void StepForward();
bool StepBack();
// A new turn: no speeds listed, no moves made, impulse 0.
void ClearTurn();
// Impulse 0: the turn is over (or abandoned) and the next pass of the main
// loop starts a new one. The speeds and moves stay until then.
void EndTurn();
void ListSpeed(int speed, bool listed);  // speeds outside 1..32 are ignored
// Takes this turn as the one shown: its speeds and impulse (clamped to
// 0..32); the moves are counted again from the start of the turn, as the
// impulse fixes them.
void ResumeTurn(const Turn& turn);

}  // namespace kemi::movement
