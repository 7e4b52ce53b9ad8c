// Every screen of the program says what it is: the view each frame carries
// (which screen, the question asked with its width and characters, the turn
// behind it, the turn an Esc left), read at the wait where a person sees it.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/kept_turn.h"
#include "screen/view.h"
#include "shell/resume_question.h"
#include "shell/shell.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

using screen::AskedQuestion;
using screen::Showing;
namespace k = screen::keys;

constexpr char Digits[] = "1234567890 ";

std::set<int> SpeedsOf(const movement::Turn& turn) {
    std::set<int> speeds;
    for (int s = 1; s <= movement::MaxSpeed; ++s)
        if (turn.speeds[s]) speeds.insert(s);
    return speeds;
}

// The view at the wait where the keys ran out (or, when the program ended,
// the view it ended on).
struct Seen {
    screen::View view;
    bool ended = false;
};

Seen RunTo(const std::string& keys, const std::string& colour = "C") {
    ScriptedConsole console;
    console.Keys(keys);
    shell::Options options;
    options.colourArgument = colour;
    options.seed = 1;
    options.helpPlaces = {std::filesystem::current_path()};
    shell::Program program(console);
    try {
        shell::Run(options, program);
        return {program.screen.view, true};
    } catch (const ScriptExhausted&) {
        return {console.ShownView(), false};
    }
}

TEST(View, EveryScreenSaysWhatItIs) {
    // The help file, for the help page and for a file that stops the program.
    const ScratchDirectory dir;
    struct Case {
        const char* what;
        std::string keys;
        Showing showing;
        std::optional<AskedQuestion> question;  // width, characters, upper case and the answer cursor
        int impulse;
        std::set<int> speeds;
    };
    const std::vector<Case> cases = {
        {"the speed entry", "", Showing::SpeedEntry, AskedQuestion{64, Digits, false, 9, 14}, 0, {}},
        {"its answer cursor after two digits", "12", Showing::SpeedEntry, AskedQuestion{64, Digits, false, 11, 14},
         0, {}},
        {"a bad speed's notice", "40\r", Showing::Notice, std::nullopt, 0, {}},
        {"the quit question", "\x1b", Showing::QuitQuestion, AskedQuestion{1, "YN", true, 59, 12}, 0, {}},
        {"the main chart", "5 10\r", Showing::MainChart, std::nullopt, 1, {5, 10}},
        {"adding speeds", "5\r\xd2", Showing::AddSpeeds, AskedQuestion{64, Digits, false, 9, 14}, 1, {5}},
        {"removing speeds", "5\r\xd3", Showing::RemoveSpeeds, AskedQuestion{64, Digits, false, 9, 14}, 1, {5}},
        {"the weapons page", "5\rxw", Showing::Weapons, AskedQuestion{41, "", true, 18, 20}, 2, {5}},
        {"a weapon not found", "5\rw10 ZZ\r", Showing::MessageBox, std::nullopt, 1, {5}},
        {"a bad range's notice", "5\rwX P1\r", Showing::Notice, std::nullopt, 1, {5}},
        {"a volley's report", "5\rw0 P1\r", Showing::VolleyReport, std::nullopt, 1, {5}},
        {"the dice question", "5\rd", Showing::Dice, AskedQuestion{3, Digits, false, 31, 15}, 1, {5}},
        {"the dice rolled", "5\rd2\r", Showing::Dice, std::nullopt, 1, {5}},
        {"the internals question", "5\ri", Showing::Internals, AskedQuestion{5, Digits, false, 23, 15}, 1, {5}},
        {"the internals rolled", "5\ri3\r", Showing::Internals, std::nullopt, 1, {5}},
        {"a page of help", "5\rh", Showing::Help, std::nullopt, 1, {5}},
    };
    dir.WriteFile("KEMIHELP.PDC", FileLines({"/T Help", "one page", "/P", "two"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen seen = RunTo(c.keys);
        ASSERT_FALSE(seen.ended);
        EXPECT_EQ(screen::ShowingName(seen.view.showing), screen::ShowingName(c.showing));
        EXPECT_EQ(seen.view.question, c.question);
        EXPECT_EQ(seen.view.turn.impulse, c.impulse);
        EXPECT_EQ(SpeedsOf(seen.view.turn), c.speeds);
        EXPECT_EQ(seen.view.leftTurn, std::nullopt);
    }

    // The title holds for its time before the first turn, and between turns
    // with the ended turn cleared.
    {
        ScriptedConsole console;
        console.RecordFrames(true);
        console.Keys("32\r\xcf ");
        shell::Options options;
        options.colourArgument = "C";
        EXPECT_THROW(shell::Run(options, console), ScriptExhausted);
        std::vector<std::pair<Showing, int>> titles;
        for (const auto& frame : console.Frames())
            if (frame.view.showing == Showing::Title) titles.emplace_back(frame.view.showing, frame.view.turn.impulse);
        EXPECT_EQ(titles, (std::vector<std::pair<Showing, int>>{{Showing::Title, 0}, {Showing::Title, 0}}));
    }

    // The monitor question asks in monochrome before anything else.
    const Seen monitor = RunTo("", "");
    EXPECT_EQ(monitor.view.showing, Showing::MonitorQuestion);
    EXPECT_EQ(monitor.view.question, (AskedQuestion{1, "YN", true, 60, 12}));

    // The farewell is the view the program ends on.
    const Seen farewell = RunTo("\x1by");
    EXPECT_TRUE(farewell.ended);
    EXPECT_EQ(farewell.view.showing, Showing::Farewell);

    // A help file that breaks its limits stops the program, which asks for
    // the spacebar.
    dir.WriteFile("KEMIHELP.PDC", FileLines({"text", "/A 99"}));
    const Seen fatal = RunTo("5\rh");
    EXPECT_EQ(fatal.view.showing, Showing::FatalStop);
    ASSERT_TRUE(fatal.view.question);
    EXPECT_EQ(fatal.view.question->allowed, " ");
}

TEST(View, TheResumeQuestionCarriesTheTurnItOffers) {
    ScriptedConsole console;
    movement::SpeedList speeds{};
    speeds[5] = speeds[31] = true;
    const movement::KeptTurn offer{movement::TurnAt(speeds, 7), true, std::nullopt};
    EXPECT_THROW(shell::AskBeforeStart(console, {}, offer, ""), ScriptExhausted);
    EXPECT_EQ(console.ShownView().showing, Showing::ResumeQuestion);
    EXPECT_EQ(console.ShownView().turn, offer.turn);
    ASSERT_TRUE(console.ShownView().question);
    EXPECT_EQ(console.ShownView().question->allowed, "YN");
}

TEST(View, ATurnAnEscLeftIsOfferedUntilANewTurnsSpeedsAreEntered) {
    struct Case {
        const char* what;
        std::string keys;
        std::optional<int> leftOn;  // the impulse of the turn left, if any
    };
    const std::vector<Case> cases = {
        {"Esc on the chart", "5 10\rxx\x1b", 3},
        {"Esc on adding speeds, confirmed", "5\rx\xd2\x1by", 2},
        {"a new turn's speeds entered", "5 10\rx\x1b" "7\r", std::nullopt},
        {"a new turn without speeds", "5 10\rx\x1b\r", 2},
        {"a turn left on its last impulse", "5\r\xcf\x1b", std::nullopt},
        {"a turn without speeds", "\rx\x1b", std::nullopt},
        {"a turn finished", "32\r\xcf \r", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen seen = RunTo(c.keys);
        ASSERT_FALSE(seen.ended);
        ASSERT_EQ(seen.view.leftTurn.has_value(), c.leftOn.has_value());
        if (!c.leftOn) continue;
        EXPECT_EQ(seen.view.leftTurn->impulse, *c.leftOn);
        EXPECT_FALSE(movement::TurnOver(*seen.view.leftTurn));
    }
    // A turn left in an earlier run is offered as the options hand it in.
    ScriptedConsole console;
    shell::Options options;
    options.colourArgument = "C";
    options.leftTurn = movement::TurnAt({}, 9);
    options.leftTurn->speeds[4] = true;
    try {
        shell::Run(options, console);
    } catch (const ScriptExhausted&) {
    }
    ASSERT_TRUE(console.ShownView().leftTurn);
    EXPECT_EQ(console.ShownView().leftTurn->impulse, 9);
}

}  // namespace
}  // namespace kemi::test
