// The turn of 32 impulses and the movement schedule: which speeds move on an
// impulse and which move of theirs it is, and the moves of the turn's
// commands. All are pure functions of a Turn value, which its owner (the
// shell, for the turn the program shows) passes in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kemi::movement {

constexpr int Impulses = 32;        // a turn's impulses; the last one ends it
constexpr int MaxSpeed = Impulses;  // the fastest speed moves on every impulse

// [s]: speed s is listed, for s 1..32; [0] is never set.
using SpeedList = std::array<bool, MaxSpeed + 1>;

// How a turn ends. An ended turn stays as it was until the main loop starts
// the next one.
enum class TurnEnd : std::uint8_t {
    None,       // the turn goes on (at impulse 0 it has yet to begin)
    Finished,   // the last impulse was left: the title, then a new turn
    Abandoned,  // given up: a new turn at once, without the title
};

struct Turn {
    SpeedList speeds{};
    int impulse = 0;  // 1..32 while the chart shows the turn; 0 before its first impulse
    TurnEnd end = TurnEnd::None;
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

// The moves speed s (1..32) has made up to and including the turn's impulse,
// listed or not, so that a speed listed in the middle of a turn joins the
// schedule at its right move: floor(impulse * s / 32). 0 for any other speed.
int MovesMade(const Turn& turn, int speed);

// Impulse forward by one; impulse 32 is the last: there the turn stays as it
// is.
void StepForward(Turn& turn);
// Impulse back by one; false (and nothing changes) before impulse 1.
bool StepBack(Turn& turn);

// The listed speeds whose latest move falls on the turn's impulse, with the
// number of that move, in ascending order of speed.
std::vector<Mover> Movers(const Turn& turn);
// The turn with these speeds at impulse (clamped to 0..32).
Turn TurnAt(const SpeedList& speeds, int impulse);
// Which of the listed speeds move on impulse, and which move it is.
std::vector<Mover> Movers(const SpeedList& speeds, int impulse);

// ---- The moves of the turn's commands -----------------------------------------
// Each sets the impulse it means; none draws or sounds.

// Over: the turn has ended, finished or abandoned; the next pass of the main
// loop starts a new one.
bool TurnOver(const Turn& turn);
// One impulse on; leaving impulse 32 finishes the turn.
void ToNextImpulse(Turn& turn);
// On to the first later impulse on which a listed speed moves, or to impulse
// 32; leaving impulse 32 finishes the turn.
void ToNextMovement(Turn& turn);
// One impulse back; false (and the turn stays) at impulse 1 and before.
bool ToPreviousImpulse(Turn& turn);
// Impulse 1, from any impulse; so a turn at impulse 0 begins.
void ToFirstImpulse(Turn& turn);
void ToLastImpulse(Turn& turn);  // impulse 32
void AbandonTurn(Turn& turn);
void ListSpeed(Turn& turn, int speed, bool listed);  // speeds outside 1..32 are ignored

}  // namespace kemi::movement
