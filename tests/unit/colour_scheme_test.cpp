// The colour scheme and the monitor question.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/program.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

using namespace pagedisp;

// Lists the entries in the order of the colour numbers 0 to 15, so that in the full colour scheme
// each value equals its index.
std::array<int, 16> Entries(const ColourScheme& s) {
    return {s.SchemeBlack,     s.SchemeBlue,      s.SchemeGreen,      s.SchemeCyan,
            s.SchemeRed,       s.SchemeMagenta,   s.SchemeBrown,      s.SchemeLightGray,
            s.SchemeDarkGray,  s.SchemeLightBlue, s.SchemeLightGreen, s.SchemeLightCyan,
            s.SchemeLightRed,  s.SchemeLightMagenta, s.SchemeYellow,  s.SchemeWhite};
}

TEST(ColourScheme, ColourKeepsEveryColourMonoCollapsesToBlackAndLightGrey) {
    EXPECT_FALSE(ColourScheme::Colour().SchemeMono);
    EXPECT_EQ(Entries(ColourScheme::Colour()),
              (std::array<int, 16>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(ColourScheme::Mono().SchemeMono);
    // Colours 0 to 6 and dark grey (8) become black; light grey (7) and the bright colours 9 to 15
    // become light grey.
    EXPECT_EQ(Entries(ColourScheme::Mono()), (std::array<int, 16>{0, 0, 0, 0, 0, 0, 0, 7, 0, 7, 7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(ColourScheme::For(true), ColourScheme::Colour());
    EXPECT_EQ(ColourScheme::For(false), ColourScheme::Mono());
}

TEST(ColourScheme, StartUpIsMonochromeLightGreyOnBlack) {
    ScriptedConsole console;
    const screen::Screen screen(console);
    EXPECT_EQ(PageDisplay{}.scheme, ColourScheme::Mono());
    // In a text attribute the low four bits are the foreground and the bits above them the
    // background, so 0x07 is light grey on black.
    EXPECT_EQ(screen.textAttr, 0x07);
}

class MonitorQuestion : public ::testing::Test {
protected:
    // The block's colour (foreground) at column 60, row 12, as last shown.
    int BlockColour() const { return ForeAt(console.Shown(), 60, 12); }
    ScriptedConsole console;
    screen::Screen screen{console};
};

TEST_F(MonitorQuestion, DrawsTheQuestionInAFrameInMonochrome) {
    // The answer is scripted before the question is asked, because AskMonitorType returns only
    // once a key has answered it.
    console.Key('y');
    AskMonitorType(screen);
    // These checks read the screen as last shown, while the question was waiting, and not
    // screen.cells, where the answer is drawn afterwards.
    const auto& shown = console.Shown();
    EXPECT_EQ(TextAt(shown, 1, 1, 3), "┌──");
    EXPECT_EQ(TextAt(shown, 78, 25, 3), "──┘");
    // The text fills columns 20 to 59 with its two trailing blanks, which puts the block right
    // after it at column 60.
    EXPECT_EQ(TextAt(shown, 20, 12, 40), "Can your monitor display color?  (Y/N)  ");
    EXPECT_EQ(ForeAt(shown, 20, 12), 7);  // light green in the monochrome scheme
    EXPECT_EQ(screen.cursor.shape, screen::CursorShape::Hidden);
}

TEST_F(MonitorQuestion, EachAnswerKeyChoosesItsScheme) {
    struct Case {
        std::uint8_t key;
        bool mono;
    };
    // Enter (13) and the space bar count as yes, Esc (27) as no, and letters are taken in either
    // case.
    const std::vector<Case> cases = {{'y', false}, {'Y', false}, {13, false}, {' ', false},
                                     {'n', true},  {'N', true},  {'m', true},  {'M', true},
                                     {27, true}};
    for (const Case& c : cases) {
        // Each case starts on a new screen but shares the console, so the check below that no key
        // remains also keeps one case's key from answering the next.
        screen = screen::Screen(console);
        console.Key(c.key);
        EXPECT_EQ(AskMonitorType(screen).SchemeMono, c.mono) << "key " << int(c.key);
        EXPECT_EQ(console.Remaining(), 0u);
    }
}

TEST_F(MonitorQuestion, TheBlockCyclesFiveColoursEvery200Ms) {
    console.RecordFrames(true);
    // The key comes between the steps at 1000 and 1200 ms, so the sixth colour, where the cycle
    // begins again, is still recorded.
    console.KeyAt(1100, 'y');
    const ColourScheme chosen = AskMonitorType(screen);
    std::vector<std::pair<std::int64_t, int>> steps;  // (time, block colour) as shown
    for (const auto& frame : console.Frames()) {
        const int colour = ForeAt(frame.screen, 60, 12);
        // Only a change of colour is kept, with the time of the first frame that shows it; further
        // frames in the same colour add nothing.
        if (steps.empty() || steps.back().second != colour) steps.emplace_back(frame.atMs, colour);
    }
    // Brown, red, green, blue, magenta, brown: one step every 200 ms.
    const std::vector<std::pair<std::int64_t, int>> expected = {
        {0, 6}, {200, 4}, {400, 2}, {600, 1}, {800, 5}, {1000, 6}};
    EXPECT_EQ(steps, expected);
    EXPECT_FALSE(chosen.SchemeMono);
}

TEST_F(MonitorQuestion, AnotherKeyShowsItsCharacterUntilTheNextStep) {
    console.RecordFrames(true);
    // The q falls between the steps due at 200 and 400 ms. The block comes back at 450 ms, not
    // 400, so the 200 ms wait starts anew after a key.
    console.KeyAt(250, 'q').KeyAt(1000, 'n');
    const ColourScheme chosen = AskMonitorType(screen);
    std::vector<std::pair<std::int64_t, std::string>> shown;
    for (const auto& frame : console.Frames()) shown.emplace_back(frame.atMs, TextAt(frame.screen, 60, 12, 1));
    // The q replaces the block at once and stands until the next step paints
    // the block over it; the question goes on and N answers it.
    const auto q = std::find(shown.begin(), shown.end(), std::pair<std::int64_t, std::string>{250, "Q"});
    ASSERT_NE(q, shown.end());
    // The frame after the q is dereferenced next, so the test must stop here if there is none.
    ASSERT_NE(q + 1, shown.end());
    EXPECT_EQ(*(q + 1), (std::pair<std::int64_t, std::string>{450, "█"}));
    EXPECT_TRUE(chosen.SchemeMono);
    EXPECT_EQ(TextAt(screen.cells, 60, 12, 1), "N");  // drawn; the next screen shows it
}

}  // namespace
}  // namespace kemi::test
