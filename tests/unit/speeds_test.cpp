/*
 * Feeds scripted keys to the pages that add and remove a turn's speeds, then checks the turn, the
 * notices and the screen they leave. The pages read from the console while they run, so a test
 * must first reset with Fresh, then set up the turn, then queue its keys, and only then call the
 * page. Console, screen and turn are shared by these steps. Escape is tested apart because its
 * result depends on whether the turn has begun.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/schedule.h"
#include "pages/speed_pages.h"
#include "pagedisp/colour_scheme.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/notice_frames.h"
#include "support/program.h"

namespace kemi::test {
namespace {

using namespace movement;

// The rejected text is appended to this as it was typed. For an empty entry, such as the gap
// between two spaces, nothing follows.
const std::string Invalid = "Invalid number in speed list ignored:  ";

// Counting starts at 0 so that a page that wrongly listed speed 0 would be noticed.
std::set<int> Listed(const Turn& turn) {
    std::set<int> listed;
    for (int s = 0; s <= 32; ++s)
        if (turn.speeds[s]) listed.insert(s);
    return listed;
}

class SpeedsTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    // A new program on a new console (each case of a table starts here).
    void Fresh() {
        // The console is replaced first because the new screen is built on it. Recording is
        // switched on afterwards, since a setting made earlier would be lost with the old console.
        console = ScriptedConsole{};
        turn = Turn{};
        screen = screen::Screen(console);
        pages = pagedisp::PageDisplay{pagedisp::ColourScheme::Colour()};
        console.RecordFrames(true);
    }
    // Types the keys into the page; each notice takes one more key.
    void Type(const std::string& keys, std::size_t noticeKeys = 0) {
        // Notices appear once the line has been entered, so their keys are queued behind the whole
        // text.
        console.Keys(keys);
        for (std::size_t i = 0; i < noticeKeys; ++i) console.Key(' ');
    }
    // The heading at column 2, row 11 serves as the sign that the page put the main screen back
    // before it returned.
    bool MainScreenDrawn() { return TextAt(screen.cells, 2, 11, 6) == "SPEEDS"; }

    ScriptedConsole console;
    screen::Screen screen{console};
    pagedisp::PageDisplay pages;
    Turn turn;
};

struct AddCase {
    std::string typed;
    std::set<int> listed;
    std::vector<std::string> notices;
};

TEST_F(SpeedsTest, SpeedEntryTokensAndNotices) {
    // Entries are split at single spaces, so a leading or doubled space makes an empty entry with
    // a notice, but a trailing one does not. An entry takes three digits and drops the rest:
    // "1234" is judged as 123, and "00012" as 000, not as 12. Notices quote the digits as typed,
    // leading zero included.
    const std::vector<AddCase> cases = {
        {"5 7 12", {5, 7, 12}, {}},
        {"12 5 5", {5, 12}, {}},
        {"5  7", {5, 7}, {Invalid}},
        {" 5", {5}, {Invalid}},
        {"5 ", {5}, {}},
        {"33", {}, {"Given speed (33) exceeds 32 -- ignored."}},
        {"033", {}, {"Given speed (033) exceeds 32 -- ignored."}},
        {"1234 32", {32}, {"Given speed (123) exceeds 32 -- ignored."}},
        {"0 000", {}, {"Speed 0 need not be entered into the list of speeds",
                       "Speed 0 need not be entered into the list of speeds"}},
        {"00012", {}, {"Speed 0 need not be entered into the list of speeds"}},
        {"007 40 1", {1, 7}, {"Given speed (40) exceeds 32 -- ignored."}},
        {"", {}, {}},
        {"3x4", {}, {"Given speed (34) exceeds 32 -- ignored."}},  // the letter is not taken
    };
    for (const AddCase& c : cases) {
        Fresh();
        Type(c.typed + "\r", c.notices.size());
        EXPECT_EQ(EnterSpeeds(screen, pages, turn), SpeedEntry::Listed);
        EXPECT_EQ(Listed(turn), c.listed) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(NoticesShown(console), c.notices) << "typed \"" << c.typed << "\"";
        EXPECT_TRUE(MainScreenDrawn());
        // An empty queue shows that each notice took its one key and that the page read nothing
        // too few.
        EXPECT_EQ(console.Remaining(), 0u);
    }
}

struct RemoveCase {
    std::string typed;
    std::set<int> listed;
    std::vector<std::string> notices;
};

TEST_F(SpeedsTest, RemovingSpeedsAndItsNotices) {
    // Here 0 is invalid like any number above 32, whereas the entry page has a notice of its own
    // for it. A valid speed that is not listed passes without a word.
    const std::vector<RemoveCase> cases = {
        {"5 9", {3, 7}, {}},                    // 9 was not listed: nothing happens
        {"0", {3, 5, 7}, {Invalid + "0"}},
        {"40 033", {3, 5, 7}, {Invalid + "40", Invalid + "033"}},
        {"1234", {3, 5, 7}, {Invalid + "123"}},
        {"3  7", {5}, {Invalid}},
        {"", {3, 5, 7}, {}},
        {"3\x1b", {5, 7}, {}},  // Escape ends the page like Enter
    };
    for (const RemoveCase& c : cases) {
        Fresh();
        for (int s : {3, 5, 7}) ListSpeed(turn, s, true);
        // The turn is taken to impulse 6 so that a page that restarted it would be caught by the
        // check at the end.
        for (int i = 0; i < 6; ++i) StepForward(turn);
        // Escape ends the typing by itself, so Enter is added only to the other cases.
        Type(c.typed + (c.typed.ends_with('\x1b') ? "" : "\r"), c.notices.size());
        RemoveSpeeds(screen, pages, turn);
        EXPECT_EQ(Listed(turn), c.listed) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(NoticesShown(console), c.notices) << "typed \"" << c.typed << "\"";
        EXPECT_TRUE(MainScreenDrawn());
        // The turn stands where it stood.
        EXPECT_EQ(turn.impulse, 6);
    }
}

TEST_F(SpeedsTest, EscapeAtTheStartOfATurn) {
    struct Case {
        std::string keys;
        bool quits;
    };
    // Before the first impulse Escape asks whether to quit the program. Speed 5 is listed under
    // either answer; what differs is the result and whether the main screen is drawn again.
    for (const Case& c : std::vector<Case>{{"5\x1bY", true}, {"5\x1bN", false}}) {
        Fresh();
        Type(c.keys);
        EXPECT_EQ(EnterSpeeds(screen, pages, turn), c.quits ? SpeedEntry::Quit : SpeedEntry::Listed) << c.keys;
        EXPECT_EQ(Listed(turn), std::set<int>{5}) << "what was typed still counts";
        EXPECT_EQ(MainScreenDrawn(), !c.quits);
        EXPECT_EQ(console.Remaining(), 0u);
    }
}

TEST_F(SpeedsTest, QuitQuestionAfterEscape) {
    Type("\x1bY");
    EnterSpeeds(screen, pages, turn);
    bool asked = false;
    // The question is gone from the screen by the time the page returns, so it is looked for in
    // all the recorded frames.
    for (const auto& frame : console.Frames())
        asked = asked || TextAt(frame.screen, 23, 12, 36) == "Do you really want to quit?  (Y/N)  ";
    EXPECT_TRUE(asked);
}

TEST_F(SpeedsTest, EscapeDuringATurnAbandonsIt) {
    struct Case {
        std::string keys;
        bool abandons;
    };
    // At impulse 10 the same keys concern the turn and not the program. Y marks the turn abandoned
    // and drops the typed 9, while N lists it beside 4 and lets the turn go on. This differs from
    // the start of a turn, where the typed speed is kept even after Y.
    for (const Case& c : std::vector<Case>{{"9\x1bY", true}, {"9\x1bN", false}}) {
        Fresh();
        ListSpeed(turn, 4, true);
        for (int i = 0; i < 10; ++i) StepForward(turn);
        Type(c.keys);
        EXPECT_EQ(EnterSpeeds(screen, pages, turn), c.abandons ? SpeedEntry::TurnAbandoned : SpeedEntry::Listed) << c.keys;
        if (c.abandons) {
            EXPECT_EQ(turn.end, TurnEnd::Abandoned) << c.keys;
            EXPECT_EQ(turn.impulse, 10) << "the turn stays as it was until the next begins";
            EXPECT_EQ(Listed(turn), std::set<int>{4}) << "nothing parsed";
            EXPECT_FALSE(MainScreenDrawn());
        } else {
            EXPECT_EQ(turn.impulse, 10) << c.keys;
            EXPECT_EQ(turn.end, TurnEnd::None) << c.keys;
            EXPECT_EQ(Listed(turn), (std::set<int>{4, 9}));
            EXPECT_TRUE(MainScreenDrawn());
        }
    }
}

}  // namespace
}  // namespace kemi::test
