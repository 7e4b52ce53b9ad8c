/*
 * Steps a Turn through its impulses, draws the main screen and the chart into a Screen's cells,
 * and compares them with a screen built from the expected state. The fixture shares the Turn, the
 * Screen and the colour scheme between its helpers. Speeds are listed first, then the main screen
 * is drawn, then the chart at each step, and the comparison comes last. A separate test holds the
 * legend's command zones against a table of columns and keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/main_screen.h"
#include "pages/command_keys.h"
#include "rules/schedule.h"
#include "pagedisp/colour_scheme.h"
#include "screen/screen.h"
#include "support/main_screen.h"
#include "support/program.h"

namespace kemi::test {
namespace {

using namespace movement;

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = screen::Screen(console);
        scheme = pagedisp::ColourScheme::Colour();
        turn = Turn{};
    }
    void List(const std::vector<int>& speeds) {
        for (int s : speeds) ListSpeed(turn, s, true);
    }
    // Each impulse on the way drawn over the one before.
    void ShowImpulse(int i) {
        // The main screen is drawn once, under the chart. If the turn already stands at impulse i
        // or later, the loop does not run and no chart is drawn.
        DrawMainScreen(screen, scheme);
        while (turn.impulse < i) {
            StepForward(turn);
            DrawChart(screen, scheme, turn);
        }
    }
    // A ChartState here is the impulse, the listed speeds, and a pair of speed and moves made so
    // far for each speed that moves at this impulse.
    void ExpectScreen(const ChartState& chart, bool mono = false) {
        const auto differences = ScreenDifferences(screen.cells, MainScreen(chart, mono));
        EXPECT_TRUE(differences.empty()) << Lines(differences) << ScreenDump(screen.cells);
    }

    Turn turn;
    ScriptedConsole console;
    // Declared after the console because members are built in order of declaration and the screen
    // is built from the console.
    screen::Screen screen{console};
    pagedisp::ColourScheme scheme;
};

TEST_F(ChartTest, ImpulseOneWithThreeSpeedsListed) {
    for (bool mono : {false, true}) {
        // The second pass needs an empty turn: otherwise impulse 1 would already be reached and
        // ShowImpulse would draw no chart.
        SetUp();
        if (mono) scheme = pagedisp::ColourScheme::Mono();
        List({1, 16, 32});
        ShowImpulse(1);
        // At impulse 1 speed 32 has made 32 / 32 = 1 move, while 16 / 32 and 1 / 32 still round
        // down to 0.
        ExpectScreen({1, {1, 16, 32}, {{32, 1}}}, mono);
    }
}

TEST_F(ChartTest, NobodyMovesWhenNoListedSpeedMoves) {
    List({1, 2});
    ShowImpulse(5);
    ExpectScreen({5, {1, 2}, {}});
}

TEST_F(ChartTest, TwoDigitSpeedsKeepFiveColumnSpacing) {
    List({10, 16, 32});
    ShowImpulse(16);
    ExpectScreen({16, {10, 16, 32}, {{10, 5}, {16, 8}, {32, 16}}});
}

TEST_F(ChartTest, AllSpeedsAtImpulse32FillThreeRowsAndStepBackClearsTheThird) {
    std::vector<int> all;
    std::vector<std::pair<int, int>> movers;
    for (int s = 1; s <= 32; ++s) {
        all.push_back(s);
        movers.push_back({s, s});
    }
    List(all);
    ShowImpulse(32);
    ExpectScreen({32, all, movers});

    ASSERT_TRUE(ToPreviousImpulse(turn));
    DrawChart(screen, scheme, turn);
    ASSERT_EQ(turn.impulse, 31);
    // By impulse i speed s has made floor(i s / 32) moves.
    movers.clear();
    // Speed 17 moves at impulse 31, since 527 / 32 gives 16 and 510 / 32 gives 15; speed 16 does
    // not, as both quotients are 15.
    for (int s = 1; s <= 32; ++s)
        if (31 * s / 32 > 30 * s / 32) movers.push_back({s, 31 * s / 32});
    ASSERT_EQ(movers.size(), 16u);  // speeds 17 to 32
    ExpectScreen({31, all, movers});
    // Dropping 14 columns leaves columns 15 to 80, which is 66 blanks once the third rows are
    // cleared.
    EXPECT_EQ(RowText(screen.cells, 21).substr(14), std::string(66, ' '));
    EXPECT_EQ(RowText(screen.cells, 24).substr(14), std::string(66, ' '));
}

TEST_F(ChartTest, MainScreenClearsEverythingBelowTheLegend) {
    // The whole 80 by 25 screen is dirtied first, so that a cell the drawing misses shows up as a
    // difference.
    screen.ClearArea(1, 1, 80, 25, 7, 4);
    screen.WriteAt(3, 20, 14, 4, "left over from a page");
    DrawMainScreen(screen, scheme);
    ToFirstImpulse(turn);
    DrawChart(screen, scheme, turn);
    ExpectScreen({1, {}, {}});
}

// The zones of the legend's commands, found in its lines: the impulse cell
// holds two (the left arrow and what is left of it, the right arrow and the
// word after it); every other cell one, up to and with its right frame.
TEST(CommandLegend, EachCommandOwnsTheColumnsOfItsCell) {
    struct Zone {
        int row, labelCol, firstCol, lastCol;
        screen::KeyCode key;
    };
    namespace k = screen::keys;
    // In each row the zones cover columns 1 to 80 without a gap or an overlap: a zone starts one
    // column after the last one ends.
    const std::vector<Zone> expected = {
        {2, 5, 1, 6, k::Left},   {2, 7, 7, 21, k::Right},  {2, 24, 22, 45, k::Ins},
        {2, 48, 46, 63, 'D'},    {2, 66, 64, 80, 'W'},     {3, 4, 1, 21, k::Space},
        {3, 24, 22, 45, k::Del}, {3, 48, 46, 63, 'I'},     {3, 66, 64, 80, k::F1},
    };
    const auto zones = CommandLegendZones();
    // The loop indexes the expected table by the zones' count, so a difference in size must stop
    // the test here.
    ASSERT_EQ(zones.size(), expected.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        SCOPED_TRACE(std::string(zones[i].label));
        EXPECT_EQ(zones[i].row, expected[i].row);
        EXPECT_EQ(zones[i].labelCol, expected[i].labelCol);
        EXPECT_EQ(zones[i].firstCol, expected[i].firstCol);
        EXPECT_EQ(zones[i].lastCol, expected[i].lastCol);
        EXPECT_EQ(zones[i].key, expected[i].key);
    }
}

}  // namespace
}  // namespace kemi::test
