// The movement schedule: the rule, the movers of an impulse, stepping a
// turn forward and back, and the turn the program shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "movement/schedule.h"

namespace kemi::test {
namespace {

using namespace movement;
using Movers_ = std::vector<Mover>;

SpeedList List(std::initializer_list<int> speeds) {
    SpeedList list{};
    for (int s : speeds) list[static_cast<std::size_t>(s)] = true;
    return list;
}

SpeedList All() {
    SpeedList list{};
    std::fill(list.begin() + 1, list.end(), true);
    return list;
}

TEST(Schedule, MoveDueFollowsTheCeilingRuleForEverySpeedMoveAndImpulse) {
    for (int s = 1; s <= 32; ++s)
        for (int n = 0; n <= 33; ++n) {
            const int dueImpulse = (32 * n + s - 1) / s;  // ceil(32 n / s)
            for (int i = 0; i <= 32; ++i)
                EXPECT_EQ(MoveDue(s, n, i), i == dueImpulse) << "s=" << s << " n=" << n << " i=" << i;
        }
}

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
        Movers_ expected;
        for (int s = 1; s <= 32; ++s)
            if (i * s / 32 > (i - 1) * s / 32) expected.push_back({s, i * s / 32});
        EXPECT_EQ(Movers(All(), i), expected) << "impulse " << i;
    }
    EXPECT_EQ(Movers(All(), 1).size(), 1u);
    EXPECT_EQ(Movers(All(), 2).size(), 17u);
    EXPECT_EQ(Movers(All(), 16).size(), 24u);
    EXPECT_EQ(Movers(All(), 32).size(), 32u);
    std::size_t most = 0;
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
    for (const auto& [speed, impulses] : schedule) {
        Turn turn;
        turn.speeds = List({speed});
        std::vector<int> moved;
        for (int i = 1; i <= 32; ++i) {
            StepForward(turn);
            const Movers_ movers = Movers(turn);
            if (movers.empty()) continue;
            moved.push_back(i);
            EXPECT_EQ(movers, (Movers_{{speed, static_cast<int>(moved.size())}})) << "speed " << speed;
        }
        EXPECT_EQ(moved, impulses) << "speed " << speed;
    }
}

TEST(Schedule, EverySpeedHasMadeItsMovesAfterImpulse32ListedOrNot) {
    for (const SpeedList& speeds : {List({}), List({5}), All()}) {
        const Turn turn = TurnAt(speeds, 32);
        for (int s = 1; s <= 32; ++s) EXPECT_EQ(turn.movesMade[s], s) << "speed " << s;
    }
    EXPECT_EQ(TurnAt(List({}), 16).movesMade[16], 8);
}

TEST(Schedule, StepBackThenForwardLeavesTheTurnAsItWas) {
    Turn turn;
    turn.speeds = List({3, 8, 17, 32});  // listed and unlisted speeds alike
    for (int i = 1; i <= 32; ++i) {
        StepForward(turn);
        const Turn at = turn;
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
    EXPECT_EQ(turn, TurnAt(List({5, 10}), 16));
    EXPECT_EQ(turn.movesMade[10], 5);  // its moves on 20 taken back
    EXPECT_EQ(turn.movesMade[5], 2);
    while (turn.impulse < 20) StepForward(turn);
    EXPECT_EQ(turn, at20);
}

TEST(Schedule, SpeedListedMidTurnJoinsAtTheRightMove) {
    Turn turn = TurnAt(List({}), 18);
    StepBack(turn);
    StepBack(turn);  // back to 16 before speed 8 is listed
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

TEST(Schedule, NoStepBeforeTheFirstImpulseOrAfterTheLast) {
    Turn turn;
    EXPECT_FALSE(StepBack(turn));
    EXPECT_EQ(turn, Turn{});
    Turn last = TurnAt(All(), 32);
    const Turn at32 = last;
    StepForward(last);
    EXPECT_EQ(last, at32);
}

TEST(Schedule, TheTurnShownIsResumedWithItsMovesCountedAgain) {
    InitMovement();
    EXPECT_EQ(CurrentTurn(), Turn{});

    Turn saved;
    saved.speeds = List({3, 16});
    saved.speeds[0] = true;     // no speed 0
    saved.impulse = 11;
    saved.movesMade.fill(30);   // whatever was kept, the impulse fixes the moves
    ResumeTurn(saved);
    EXPECT_EQ(CurrentTurn(), TurnAt(List({3, 16}), 11));
    EXPECT_EQ(Movers(CurrentTurn()), (Movers_{{3, 1}}));

    saved.impulse = 99;
    ResumeTurn(saved);
    EXPECT_EQ(CurrentImpulse(), 32);
    saved.impulse = -4;
    ResumeTurn(saved);
    EXPECT_EQ(CurrentImpulse(), 0);
}

TEST(Schedule, TheTurnShownChangesOnlyThroughItsOperations) {
    InitMovement();
    for (int s : {0, 3, 33, -1}) ListSpeed(s, true);
    EXPECT_EQ(CurrentTurn().speeds, List({3}));
    for (int i = 0; i < 12; ++i) StepForward();
    EXPECT_EQ(CurrentTurn(), TurnAt(List({3}), 12));
    EXPECT_TRUE(StepBack());
    EndTurn();  // the speeds and moves stay until the next turn clears them
    EXPECT_EQ(CurrentImpulse(), 0);
    EXPECT_EQ(CurrentTurn().speeds, List({3}));
    EXPECT_EQ(CurrentTurn().movesMade[3], 1);
    ClearTurn();
    EXPECT_EQ(CurrentTurn(), Turn{});
}

}  // namespace
}  // namespace kemi::test
