// Before the program proper: a front end's notices, each on its page until a
// key, then the question whether to go on with the kept turn, answered
// only by Y or N, in the kept turn's colours.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rules/kept_turn.h"
#include "screen/screen.h"
#include "shell/resume_question.h"
#include "support/program.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

namespace k = screen::keys;

movement::KeptTurn KeptOn7(std::optional<bool> colour) {
    movement::SpeedList speeds{};
    speeds[5] = speeds[10] = speeds[31] = true;
    return {movement::TurnAt(speeds, 7), colour, std::nullopt};
}

const std::string Question = "Go on with the turn left on impulse 7 (speeds 5 10 31)? (Y/N)";

TEST(ResumeQuestion, NoticesFirstThenTheQuestionWhichOnlyYOrNAnswers) {
    for (const char answer : {'y', 'N'}) {
        ScriptedConsole console;
        std::vector<std::string> seen;
        console.Key(' ');  // the notice's key
        console.Key(k::Esc).Key('x').Key(k::Enter).Mouse(k::LeftButton).Key(static_cast<std::uint8_t>(answer));
        console.OnPoll([&] { seen.push_back(RowText(console.Shown(), 11) + "|" + RowText(console.Shown(), 13)); });
        const shell::StartAnswer result = shell::AskBeforeStart(
            console, {"Another kemi is running: this one does not keep its turn."}, KeptOn7(true), "");
        EXPECT_FALSE(result.end);
        EXPECT_EQ(result.goOn, answer == 'y');
        EXPECT_EQ(console.Remaining(), 0u) << "every key up to the answer was read";
        ASSERT_FALSE(seen.empty());
        EXPECT_NE(seen.front().find("Another kemi is running"), std::string::npos) << seen.front();
        EXPECT_NE(seen.back().find(Question), std::string::npos) << seen.back();
        // The question asked a key of the two at its answer field.
        EXPECT_EQ(console.ShownView().showing, screen::Showing::ResumeQuestion);
        ASSERT_TRUE(console.ShownView().question);
        EXPECT_EQ(console.ShownView().question->allowed, "YN");
        EXPECT_EQ(console.ShownView().question->row, 13);
    }
}

TEST(ResumeQuestion, AskedInTheKeptColoursOrAsTheColourArgumentSays) {
    const struct {
        std::optional<bool> kept;
        const char* argument;
        bool colour;
    } cases[] = {{true, "", true}, {false, "C", false}, {std::nullopt, "c", true}, {std::nullopt, "", false}};
    for (const auto& c : cases) {
        ScriptedConsole console;
        console.Key('n');
        shell::AskBeforeStart(console, {}, KeptOn7(c.kept), c.argument);
        const int back = console.Shown().At(40, 5).attr >> 4;
        EXPECT_EQ(back, c.colour ? 1 : 0) << "kept " << (c.kept ? *c.kept : -1) << ", argument " << c.argument;
    }
}

}  // namespace
}  // namespace kemi::test
