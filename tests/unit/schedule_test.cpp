#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "movement/schedule.h"
#include "movement/speeds.h"
#include "support/program.h"

namespace kemi::test {
namespace {

using namespace movement;

class ScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { FreshProgram(console); }

    void List(std::initializer_list<int> speeds) {
        for (int s : speeds) SpeedList[s] = true;
    }
    void ListAll() {
        for (int s = 1; s <= 32; ++s) SpeedList[s] = true;
    }
    // Steps forward to impulse i from where the turn stands.
    void StepTo(int i) {
        while (CurrentImpulse < i) StepForward();
    }

    ScriptedConsole console;
};

TEST_F(ScheduleTest, MovementTestFollowsTheCeilingRuleForEverySpeedMoveAndImpulse) {
    for (int s = 1; s <= 32; ++s) {
        for (int n = 0; n <= 33; ++n) {
            const int dueImpulse = (32 * n + s - 1) / s;  // ceil(32 n / s)
            for (int i = 0; i <= 32; ++i) {
                CurrentImpulse = i;
                const bool due = i == dueImpulse;
                SpeedList[s] = false;
                EXPECT_FALSE(SpeedMoves(s, n)) << "s=" << s << " n=" << n << " i=" << i;
                EXPECT_EQ(MoveDue, due) << "unlisted s=" << s << " n=" << n << " i=" << i;
                SpeedList[s] = true;
                EXPECT_EQ(SpeedMoves(s, n), due) << "s=" << s << " n=" << n << " i=" << i;
                EXPECT_EQ(MoveDue, due) << "s=" << s << " n=" << n << " i=" << i;
            }
        }
    }
}

TEST_F(ScheduleTest, MovementTestRefusesArgumentsOutOfRange) {
    ListAll();
    CurrentImpulse = 32;
    for (auto [s, n] : std::vector<std::pair<int, int>>{{0, 0}, {33, 33}, {-1, 1}, {32, 256}, {1, -1}}) {
        MoveDue = true;
        EXPECT_FALSE(SpeedMoves(s, n)) << s << " " << n;
        EXPECT_FALSE(MoveDue) << s << " " << n;
    }
}

TEST_F(ScheduleTest, WorkedScheduleTable) {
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
        FreshProgram(console);
        List({speed});
        std::vector<int> moved;
        for (int i = 1; i <= 32; ++i) {
            StepForward();
            if (MoverCount == 1) {
                moved.push_back(i);
                EXPECT_EQ(MovesMade[speed], static_cast<int>(moved.size())) << "speed " << speed;
            } else {
                EXPECT_EQ(MoverCount, 0);
            }
        }
        EXPECT_EQ(moved, impulses) << "speed " << speed;
    }
}

TEST_F(ScheduleTest, EverySpeedHasMadeItsMovesAfterImpulse32) {
    StepTo(32);
    for (int s = 1; s <= 32; ++s) EXPECT_EQ(MovesMade[s], s) << "speed " << s;
}

TEST_F(ScheduleTest, MoverCountWithAllSpeedsListed) {
    ListAll();
    std::map<int, int> count;
    int most = 0;
    for (int i = 1; i <= 32; ++i) {
        StepForward();
        count[i] = MoverCount;
        if (i < 32) most = std::max(most, MoverCount);
    }
    EXPECT_EQ(count[1], 1);
    EXPECT_EQ(count[2], 17);
    EXPECT_EQ(count[16], 24);
    EXPECT_EQ(count[32], 32);
    EXPECT_EQ(most, 24);
}

TEST_F(ScheduleTest, EmptyListMovesNobodyButTheCountersAdvance) {
    for (int i = 1; i <= 32; ++i) {
        StepForward();
        EXPECT_EQ(MoverCount, 0) << "impulse " << i;
    }
    EXPECT_EQ(MovesMade[16], 16);
}

TEST_F(ScheduleTest, StepBackThenForwardLeavesTheCountersAsTheyWere) {
    List({3, 8, 17, 32});  // listed and unlisted speeds alike
    for (int i = 1; i <= 32; ++i) {
        StepForward();
        const auto made = MovesMade;
        const int movers = MoverCount;
        StepBack();
        EXPECT_TRUE(SkipTurnCheck);
        EXPECT_EQ(CurrentImpulse, i - 1);
        StepForward();
        EXPECT_EQ(MovesMade, made) << "impulse " << i;
        EXPECT_EQ(MoverCount, movers) << "impulse " << i;
    }
}

TEST_F(ScheduleTest, SteppingBackSeveralImpulsesAndForwardAgainRepeatsTheTurn) {
    List({5, 10});
    StepTo(20);
    const auto at20 = MovesMade;
    for (int i = 0; i < 4; ++i) StepBack();
    EXPECT_EQ(CurrentImpulse, 16);
    EXPECT_EQ(MovesMade[10], 5);  // its moves on 20 taken back
    EXPECT_EQ(MovesMade[5], 2);
    StepTo(20);
    EXPECT_EQ(MovesMade, at20);
}

TEST_F(ScheduleTest, SpeedListedMidTurnJoinsAtTheRightMove) {
    StepTo(18);
    StepBack();
    StepBack();  // back to 16 before speed 8 is listed
    ASSERT_EQ(CurrentImpulse, 16);
    List({8});
    // The chart re-shows 16: a StepBack and the next StepForward.
    StepBack();
    StepForward();
    EXPECT_TRUE(SpeedMoves(8, MovesMade[8]));
    EXPECT_EQ(MovesMade[8], 4);
    EXPECT_EQ(MoverCount, 1);
    std::vector<int> next;
    while (CurrentImpulse < 32) {
        StepForward();
        if (MoverCount > 0) next.push_back(CurrentImpulse);
    }
    EXPECT_EQ(next, (std::vector<int>{20, 24, 28, 32}));
}

TEST_F(ScheduleTest, StepBackBeforeTheFirstImpulseChangesNothing) {
    StepBack();
    EXPECT_EQ(CurrentImpulse, 0);
    EXPECT_FALSE(SkipTurnCheck);
    for (int s = 1; s <= 32; ++s) EXPECT_EQ(MovesMade[s], 0);
}

}  // namespace
}  // namespace kemi::test
