// The movement schedule: the rule, the movers of an impulse, stepping a
// turn forward and back, and the moves of the turn's commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "rules/schedule.h"

namespace kemi::test {
namespace {

using namespace movement;
using Movers_ = std::vector<Mover>;

// The speed itself is the index, and nothing checks it here, so callers may pass only speeds that
// have a slot. A repeated speed sets the same slot again and changes nothing.
SpeedList List(std::initializer_list<int> speeds) {
    SpeedList list{};
    for (int s : speeds) list[static_cast<std::size_t>(s)] = true;
    return list;
}

// Filling starts one past the beginning because slot 0 stands for no speed and must stay false.
SpeedList All() {
    SpeedList list{};
    std::fill(list.begin() + 1, list.end(), true);
    return list;
}

// Move n of speed s falls on one impulse, the first i with i * s >= 32 * n. The ranges go past the
// ends on purpose: n = 0 comes out as impulse 0, and n above s lands beyond 32, so no impulse
// tried here may accept it. For s = 5, n = 6 gives 39.
TEST(Schedule, MoveDueFollowsTheCeilingRuleForEverySpeedMoveAndImpulse) {
    for (int s = 1; s <= 32; ++s)
        for (int n = 0; n <= 33; ++n) {
            // Adding s - 1 before the integer division rounds up. For s = 5, n = 2 that is (64 +
            // 4) / 5 = 13, where plain division would give 12.
            const int dueImpulse = (32 * n + s - 1) / s;  // ceil(32 n / s)
            for (int i = 0; i <= 32; ++i)
                EXPECT_EQ(MoveDue(s, n, i), i == dueImpulse) << "s=" << s << " n=" << n << " i=" << i;
        }
}

// The range check has to come before the formula. A speed of 0 would divide by zero, and speed 33
// with move 33 works out at 1056 / 33 = 32, so by arithmetic alone it would count as due on the
// impulse asked about.
TEST(Schedule, MoveDueRefusesArgumentsOutOfRange) {
    for (auto [s, n] : std::vector<std::pair<int, int>>{{0, 0}, {33, 33}, {-1, 1}, {32, 256}, {1, -1}})
        EXPECT_FALSE(MoveDue(s, n, 32)) << s << " " << n;
}

TEST(Schedule, MoversOfAnImpulse) {
    struct Case {
        SpeedList speeds;
        int impulse;
        Movers_ movers;
    };
    // Each mover is a speed and the number of the move it makes, with speeds rising. On impulse 16
    // speed 10 has its fifth move, since 160 / 32 = 5 while 15 * 10 / 32 is only 4. Speed 3 moves
    // on 11 and not on 12, because ceil(32 / 3) = 11.
    const std::vector<Case> cases = {
        {List({1, 16, 32}), 1, {{32, 1}}},
        {List({1, 2}), 5, {}},
        {List({10, 16, 32}), 16, {{10, 5}, {16, 8}, {32, 16}}},
        {List({3}), 11, {{3, 1}}},
        {List({3}), 12, {}},
        {List({3}), 32, {{3, 3}}},
        {List({8}), 16, {{8, 4}}},
        {List({5, 31}), 1, {}},  // 31 first moves on 2
        {List({}), 32, {}},
        {List({1, 2, 3}), 0, {}},  // before the turn
    };
    for (const Case& c : cases) EXPECT_EQ(Movers(c.speeds, c.impulse), c.movers) << "impulse " << c.impulse;
}

TEST(Schedule, WithEverySpeedListedTheMoversFollowTheRule) {
    // By impulse i speed s has made floor(i s / 32) moves: it moves on i when
    // that number grew since i - 1.
    for (int i = 1; i <= 32; ++i) {
        // This reaches the answer by counting moves, not by the ceiling formula, so the two forms
        // check each other. Speed 5 moves on 13 because 13 * 5 / 32 = 2 and 12 * 5 / 32 = 1.
        // Speeds are added from low to high, which makes the comparison cover the order too.
        Movers_ expected;
        for (int s = 1; s <= 32; ++s)
            if (i * s / 32 > (i - 1) * s / 32) expected.push_back({s, i * s / 32});
        EXPECT_EQ(Movers(All(), i), expected) << "impulse " << i;
    }
    // Only 32 moves on impulse 1. On impulse 2 the speeds 16 to 32 do, 17 of them, and on 32 all
    // do.
    EXPECT_EQ(Movers(All(), 1).size(), 1u);
    EXPECT_EQ(Movers(All(), 2).size(), 17u);
    EXPECT_EQ(Movers(All(), 16).size(), 24u);
    EXPECT_EQ(Movers(All(), 32).size(), 32u);
    std::size_t most = 0;
    // The last impulse is left out because everyone moves on it; among the others the crowd peaks
    // at 24, as on 16.
    for (int i = 1; i < 32; ++i) most = std::max(most, Movers(All(), i).size());
    EXPECT_EQ(most, 24u);
}

TEST(Schedule, WorkedScheduleTable) {
    const std::map<int, std::vector<int>> schedule = {
        {1, {32}},
        {2, {16, 32}},
        {3, {11, 22, 32}},
        {5, {7, 13, 20, 26, 32}},
        {10, {4, 7, 10, 13, 16, 20, 23, 26, 29, 32}},
        {16, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32}},
        {31, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
              18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
        {32, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
    };
    // A default turn stands before impulse 1, so each pass steps first and looks afterwards. With
    // one speed listed an impulse has either no mover or exactly one.
    for (const auto& [speed, impulses] : schedule) {
        Turn turn;
        turn.speeds = List({speed});
        std::vector<int> moved;
        for (int i = 1; i <= 32; ++i) {
            StepForward(turn);
            const Movers_ movers = Movers(turn);
            if (movers.empty()) continue;
            // The impulse is added before the check because the new size of the list is the number
            // of the move just made. Speed 3 gives 1, 2 and 3 on impulses 11, 22 and 32.
            moved.push_back(i);
            EXPECT_EQ(movers, (Movers_{{speed, static_cast<int>(moved.size())}})) << "speed " << speed;
        }
        EXPECT_EQ(moved, impulses) << "speed " << speed;
    }
}

// The count depends on the impulse and the speed, never on the list, so a speed listed late has
// the right number at once. It is impulse * speed / 32 rounded down: for speed 5, 60 / 32 = 1 on
// impulse 12 and 65 / 32 = 2 on 13.
TEST(Schedule, EverySpeedHasMadeItsMovesAfterImpulse32ListedOrNot) {
    for (const SpeedList& speeds : {List({}), List({5}), All()}) {
        const Turn turn = TurnAt(speeds, 32);
        for (int s = 1; s <= 32; ++s) EXPECT_EQ(MovesMade(turn, s), s) << "speed " << s;
    }
    EXPECT_EQ(MovesMade(TurnAt(List({}), 16), 16), 8);
    // Between the moves of the rule: the last move made of 5 on 7 and 13.
    EXPECT_EQ(MovesMade(TurnAt(List({}), 12), 5), 1);
    EXPECT_EQ(MovesMade(TurnAt(List({}), 13), 5), 2);
    EXPECT_EQ(MovesMade(TurnAt(List({}), 0), 32), 0);
    EXPECT_EQ(MovesMade(TurnAt(List({}), 32), 0), 0);
}

TEST(Schedule, StepBackThenForwardLeavesTheTurnAsItWas) {
    Turn turn;
    turn.speeds = List({3, 8, 17, 32});  // listed and unlisted speeds alike
    for (int i = 1; i <= 32; ++i) {
        StepForward(turn);
        // The copy is compared whole, so the speeds and the turn's end must survive the round trip
        // as well as the impulse.
        const Turn at = turn;
        // Stepping back from 1 to 0 succeeds here, whereas the command ToPreviousImpulse stops at
        // 1.
        EXPECT_TRUE(StepBack(turn));
        EXPECT_EQ(turn.impulse, i - 1);
        StepForward(turn);
        EXPECT_EQ(turn, at) << "impulse " << i;
    }
}

TEST(Schedule, SteppingBackSeveralImpulsesAndForwardAgainRepeatsTheTurn) {
    Turn turn = TurnAt(List({5, 10}), 20);
    const Turn at20 = turn;
    for (int i = 0; i < 4; ++i) StepBack(turn);
    // Going back must give the same value as a turn built straight at 16. Speed 10 falls from 200
    // / 32 = 6 moves to 160 / 32 = 5, and speed 5 from 3 to 2.
    EXPECT_EQ(turn, TurnAt(List({5, 10}), 16));
    EXPECT_EQ(MovesMade(turn, 10), 5);  // its moves on 20 taken back
    EXPECT_EQ(MovesMade(turn, 5), 2);
    while (turn.impulse < 20) StepForward(turn);
    EXPECT_EQ(turn, at20);
}

TEST(Schedule, SpeedListedMidTurnJoinsAtTheRightMove) {
    Turn turn = TurnAt(List({}), 18);
    StepBack(turn);
    StepBack(turn);  // back to 16 before speed 8 is listed
    // Speed 8 moves on every fourth impulse, so 16 brings its fourth move although it was not
    // listed for the first three.
    turn.speeds[8] = true;
    // The chart shows 16 again: a step back and the next step forward.
    StepBack(turn);
    StepForward(turn);
    EXPECT_EQ(Movers(turn), (Movers_{{8, 4}}));
    std::vector<int> next;
    while (turn.impulse < 32) {
        StepForward(turn);
        if (!Movers(turn).empty()) next.push_back(turn.impulse);
    }
    EXPECT_EQ(next, (std::vector<int>{20, 24, 28, 32}));
}

// Both ends hold the turn still. StepForward on 32 does not mark the turn finished either; that is
// left to the commands tested below.
TEST(Schedule, NoStepBeforeTheFirstImpulseOrAfterTheLast) {
    Turn turn;
    EXPECT_FALSE(StepBack(turn));
    EXPECT_EQ(turn, Turn{});
    Turn last = TurnAt(All(), 32);
    const Turn at32 = last;
    StepForward(last);
    EXPECT_EQ(last, at32);
}

TEST(Schedule, AKeptTurnIsTakenAtItsImpulse) {
    Turn saved;
    saved.speeds = List({3, 16});
    saved.speeds[0] = true;     // no speed 0
    saved.impulse = 11;
    // TurnAt cleans what it is given: slot 0 is dropped, and the impulse is held to 0 through 32,
    // so 99 becomes 32 and -4 becomes 0.
    const Turn taken = TurnAt(saved.speeds, saved.impulse);
    EXPECT_EQ(taken.speeds, List({3, 16}));
    EXPECT_EQ(taken, TurnAt(List({3, 16}), 11));
    EXPECT_EQ(Movers(taken), (Movers_{{3, 1}}));
    EXPECT_EQ(TurnAt(saved.speeds, 99).impulse, 32);
    EXPECT_EQ(TurnAt(saved.speeds, -4).impulse, 0);
}

// Each command of the turn on the value: where it leaves the impulse, the
// moves counted as for a turn stepped there from its start, and whether it
// ended the turn.
TEST(Schedule, TheTurnsCommandsSetTheImpulseTheyMeanOrEndTheTurn) {
    using Move = std::function<bool(Turn&)>;
    // Most commands return nothing, so they are wrapped to report true and fit one table.
    // ToPreviousImpulse already returns whether it moved and goes in as it is.
    const auto forward = [](void (*move)(Turn&)) -> Move { return [move](Turn& t) { move(t); return true; }; };
    const Move next = forward(ToNextImpulse), nextMovement = forward(ToNextMovement),
               previous = ToPreviousImpulse, first = forward(ToFirstImpulse), last = forward(ToLastImpulse),
               abandon = forward(AbandonTurn);
    struct Case {
        const char* what;
        std::vector<int> speeds;
        int from;
        Move move;
        int to;
        bool moved;  // what the move gives: false when it could not go back
        TurnEnd end;
    };
    // Arriving on 32 leaves the turn open; only a further next command there finishes it. Next
    // movement falls back to 32 when nobody is left to move, and abandoning keeps the impulse
    // where it was.
    const Case cases[] = {
        {"next impulse", {3, 16}, 5, next, 6, true, TurnEnd::None},
        {"next impulse onto the last", {3, 16}, 31, next, 32, true, TurnEnd::None},
        {"next impulse leaving the last", {3, 16}, 32, next, 32, true, TurnEnd::Finished},
        {"next movement to the next mover", {3, 16}, 1, nextMovement, 2, true, TurnEnd::None},
        {"next movement skips impulses nobody moves on", {3}, 1, nextMovement, 11, true, TurnEnd::None},
        {"next movement to the last mover", {3}, 22, nextMovement, 32, true, TurnEnd::None},
        {"next movement with no speeds", {}, 1, nextMovement, 32, true, TurnEnd::None},
        {"next movement leaving the last", {3}, 32, nextMovement, 32, true, TurnEnd::Finished},
        {"previous impulse", {3, 16}, 20, previous, 19, true, TurnEnd::None},
        {"previous impulse onto the first", {3, 16}, 2, previous, 1, true, TurnEnd::None},
        {"previous impulse at the first stays", {3, 16}, 1, previous, 1, false, TurnEnd::None},
        {"first impulse", {3, 16}, 17, first, 1, true, TurnEnd::None},
        {"first impulse at the first", {3, 16}, 1, first, 1, true, TurnEnd::None},
        {"first impulse begins a turn", {3, 16}, 0, first, 1, true, TurnEnd::None},
        {"last impulse", {3, 16}, 1, last, 32, true, TurnEnd::None},
        {"last impulse at the last", {3, 16}, 32, last, 32, true, TurnEnd::None},
        {"new turn", {3, 16}, 12, abandon, 12, true, TurnEnd::Abandoned},
        {"new turn at the last impulse", {3, 16}, 32, abandon, 32, true, TurnEnd::Abandoned},
    };
    for (const Case& c : cases) {
        SpeedList speeds{};
        for (int s : c.speeds) speeds[static_cast<std::size_t>(s)] = true;
        Turn turn = TurnAt(speeds, c.from);
        EXPECT_EQ(c.move(turn), c.moved) << c.what;
        // The expected turn is built afresh at the target impulse, so a command that touched the
        // speeds would fail here too.
        Turn expected = TurnAt(speeds, c.to);
        expected.end = c.end;
        EXPECT_EQ(turn, expected) << c.what;
        EXPECT_EQ(TurnOver(turn), c.end != TurnEnd::None) << c.what;
    }
}

// Numbers outside 1 to 32 are passed over without a fault, which keeps them from being used as an
// index. Unlisting 3 then brings back an empty turn.
TEST(Schedule, OnlySpeedsOneTo32AreListed) {
    Turn turn;
    for (int s : {0, 3, 33, -1}) ListSpeed(turn, s, true);
    EXPECT_EQ(turn.speeds, List({3}));
    ListSpeed(turn, 3, false);
    EXPECT_EQ(turn, Turn{});
}

}  // namespace
}  // namespace kemi::test
