// An input page as the program's questions use it: a framed page with a
// prompt and a field, an answer typed with the editor and read back.
#include <gtest/gtest.h>

#include <string>

#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/program.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

using namespace pagedisp;
namespace k = screen::keys;

class InputPage : public ::testing::Test {
protected:
    // A speed-list style question: a prompt, two blank lines, a field 64
    // wide that takes digits and blanks, on a framed blue page.
    Answer Ask() {
        StartPage(pages, "Enter the speeds, separated by blanks:", SchemeYellow, SchemeBlue);
        AddTwoBlankLines(pages);
        SetPageFrame(pages, SchemeLightCyan, SchemeBlue);
        SetPageBackground(pages, SchemeBlue);
        return AskLine(screen, pages, Question{64, "1234567890 "});
    }
    ScriptedConsole console;
    screen::Screen screen{console};
    PageDisplay pages{ColourScheme::Colour()};
};

TEST_F(InputPage, TheTypedAnswerComesBack) {
    console.Keys("12 x31").Key(k::Backspace).Keys(" 8").Key(k::Enter);
    const Answer answer = Ask();
    EXPECT_EQ(answer.text, "12 3 8");
    EXPECT_FALSE(answer.escaped);
    EXPECT_EQ(console.Remaining(), 0u);

    // Five lines from row 11: the prompt, two blank lines, a blank line and
    // the field on row 15; the field 64 wide sets the body's left column, 9.
    const auto& shown = console.Shown();
    EXPECT_EQ(TextAt(shown, 9, 11, 38), "Enter the speeds, separated by blanks:");
    EXPECT_EQ(ForeAt(shown, 9, 11), SchemeYellow);
    EXPECT_EQ(TextAt(shown, 9, 15, 7), "12 3 8◘");  // the cursor just after the text
    EXPECT_EQ(BackAt(shown, 72, 15), SchemeLightGray);
    EXPECT_EQ(BackAt(shown, 73, 15), SchemeBlue);
    EXPECT_EQ(TextAt(shown, 2, 1, 1), "┌");
    // After the page the text colours are light grey on the page's blue.
    EXPECT_EQ(screen.textAttr, SchemeBlue * 16 + SchemeLightGray);
}

TEST_F(InputPage, EscLeavesTheQuestionAndTheQuitQuestionCanTakeItBack) {
    console.Keys("5").Key(k::Esc).Key('n');
    const Answer answer = Ask();
    EXPECT_TRUE(answer.escaped);
    EXPECT_EQ(answer.text, "5");
    const screen::VideoBuffer page = screen.cells;
    EXPECT_FALSE(ConfirmQuit(screen, pages));
    EXPECT_TRUE(screen.cells == page);
    EXPECT_EQ(console.Remaining(), 0u);
}

}  // namespace
}  // namespace kemi::test
