// The answer editor on the answer row of an input page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/scripted_console.h"
#include "unit/page_display_fixture.h"

namespace kemi::test {
namespace {

using namespace pagedisp;
namespace k = screen::keys;

// The input page used throughout: a one-character prompt (so that the field
// alone sets the left column), a blank line and the answer row, row 14.
constexpr int AnswerRowOnScreen = 14;

class EditorTest : public ColourProgramTest {
protected:
    // Shows the input page with the question (a field of this width); the
    // script must end the input. Keeps the answer; returns the field's first
    // column.
    int Input(const Question& question) {
        StartPage(pages, "P", SchemeWhite, SchemeBlack);
        answer = AskLine(screen, pages, question);
        return pages.PageBuffer.LeftColumn;
    }
    int Input(int width) { return Input(Question{width}); }
    int Beeps() const {
        int n = 0;
        for (const ToneEntry& t : console.Tones()) n += t.hertz == 1500;
        return n;
    }
    Answer answer;
};

TEST_F(EditorTest, AFieldHoldsOneCharacterLessThanItsWidth) {
    for (int width : {3, 5, 45, 64}) {
        Restart();
        console.Keys(std::string(static_cast<std::size_t>(width), 'a')).Key(k::Enter);
        const int left = Input(width);
        SCOPED_TRACE(width);
        EXPECT_EQ(left, (82 - width) / 2);
        EXPECT_EQ(answer.text, std::string(static_cast<std::size_t>(width - 1), 'a'));
        EXPECT_EQ(Beeps(), 1);  // the last key, in the field's last column
        // The field in black on light grey, exactly the width: its last
        // column holds the cursor (light grey on black), the column after
        // it is the page's.
        const auto& shown = console.Shown();
        EXPECT_EQ(TextAt(shown, left, AnswerRowOnScreen, width - 1), answer.text);
        EXPECT_EQ(ForeAt(shown, left, AnswerRowOnScreen), SchemeBlack);
        EXPECT_EQ(BackAt(shown, left + width - 2, AnswerRowOnScreen), SchemeLightGray);
        EXPECT_EQ(TextAt(shown, left + width - 1, AnswerRowOnScreen, 1), "◘");
        EXPECT_EQ(ForeAt(shown, left + width - 1, AnswerRowOnScreen), SchemeLightGray);
        EXPECT_EQ(TextAt(shown, left + width, AnswerRowOnScreen, 1), " ");
        EXPECT_EQ(BackAt(shown, left + width, AnswerRowOnScreen), SchemeBlack);
        EXPECT_EQ(BackAt(shown, left - 1, AnswerRowOnScreen), SchemeBlack);
    }
}

TEST_F(EditorTest, EachFinishingOrAbandoningKeyEndsTheInput) {
    struct Case {
        const char* what;
        bool mouse;
        std::uint8_t code;
        bool abandoned;
    };
    const std::vector<Case> cases = {
        {"Enter", false, k::Enter, false},         {"End", false, k::End, false},
        {"right button", true, k::RightButton, false}, {"Esc", false, k::Esc, true},
        {"left button", true, k::LeftButton, true},
    };
    for (const Case& c : cases) {
        Restart();
        console.Keys("abc");
        Press(c.mouse, c.code);
        console.Key('z');
        Input(20);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answer.text, "abc");  // abandoning keeps what was typed
        EXPECT_EQ(answer.escaped, c.abandoned);
        EXPECT_EQ(console.Remaining(), 1u);
    }
}

TEST_F(EditorTest, AnAnswerAfterAnAbandonedOneIsReadInFull) {
    console.Keys("ab").Key(k::Esc);
    Input(20);
    ASSERT_TRUE(answer.escaped);
    console.Keys("cd").Key(k::Enter);
    Input(20);
    EXPECT_EQ(answer.text, "cd");
    EXPECT_FALSE(answer.escaped);
}

TEST_F(EditorTest, EveryRubOutKeyTakesTheLastCharacter) {
    struct Case {
        const char* what;
        bool mouse;
        std::uint8_t code;
    };
    const std::vector<Case> cases = {{"Backspace", false, k::Backspace},
                                     {"Left", false, k::Left},
                                     {"Shift-Tab", false, k::ShiftTab},
                                     {"mouse moved left", true, k::MouseLeft}};
    for (const Case& c : cases) {
        Restart();
        console.Keys("abc");
        Press(c.mouse, c.code);
        console.Key('d').Key(k::Enter);
        Input(20);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answer.text, "abd");
        EXPECT_EQ(Beeps(), 0);
    }
}

TEST_F(EditorTest, RubbingOutAnEmptyAnswerBeeps) {
    console.Key(k::Backspace).Key(k::Left).Key(k::Enter);
    Input(10);
    EXPECT_EQ(answer.text, "");
    EXPECT_EQ(Beeps(), 2);
}

TEST_F(EditorTest, TheRubbedOutCellShowsTheCursorGlyphUntilTheNextKey) {
    console.Keys("ab").Key(k::Backspace).Key(k::Enter);
    const int left = Input(10);
    // Shown while the editor waited for Enter.
    const auto& shown = console.Shown();
    EXPECT_EQ(BytesAt(shown, left, AnswerRowOnScreen, 2), std::string("a\x08"));
    EXPECT_EQ(ForeAt(shown, left + 1, AnswerRowOnScreen), SchemeLightGray);
    EXPECT_EQ(BackAt(shown, left + 1, AnswerRowOnScreen), SchemeBlack);
    // The key that came blanked it again.
    EXPECT_EQ(BytesAt(screen.cells, left, AnswerRowOnScreen, 2), "a ");
    EXPECT_EQ(BackAt(screen.cells, left + 1, AnswerRowOnScreen), SchemeLightGray);
}

TEST_F(EditorTest, ACharacterSetDropsOtherKeysSilentlyButKeepsTheEditKeys) {
    console.Keys("1a2 Z3");
    console.Mouse(k::MouseLeft);  // not an edit key: dropped
    console.Key(k::F1).Key(k::Backspace).Key('4').Mouse(k::RightButton).Key('z');
    Input(Question{64, "1234567890 "});
    EXPECT_EQ(answer.text, "12 4");
    EXPECT_EQ(Beeps(), 0);
    EXPECT_EQ(console.Remaining(), 1u);
}

TEST_F(EditorTest, EditKeysGetThroughAnyCharacterSet) {
    ASSERT_EQ(EditKeys, std::string_view("\x08\x0D\x1B\x84\x85\x8F\xCB\xCF"));
    console.Keys("11").Key(k::Left).Key(k::ShiftTab).Key('1').Key(k::End);
    Input(Question{10, "1"});
    EXPECT_EQ(answer.text, "1");
}

TEST_F(EditorTest, KeysOutsideTheTableDoNothing) {
    console.Key('a').Key(k::F1).Key(k::Tab).Key(k::Ins).Mouse(k::MouseUp).Mouse(k::MouseRight);
    console.Key(static_cast<std::uint8_t>(127)).Key('b').Key(k::Enter);
    Input(10);
    EXPECT_EQ(answer.text, "ab");
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(EditorTest, UpperCasingComesBeforeTheCharacterSetAndHoldsForItsQuestion) {
    console.Keys("abcA").Key(k::Enter);
    const int left = Input(Question{10, "AB", true});
    EXPECT_EQ(answer.text, "ABA");
    EXPECT_EQ(TextAt(console.Shown(), left, AnswerRowOnScreen, 3), "ABA");

    console.Keys("ab").Key(k::Enter);
    Input(10);
    EXPECT_EQ(answer.text, "ab");
}

TEST_F(EditorTest, TheCursorShowsAtOnceAndBlinksEvery125MsWhileNoKeyComes) {
    console.RecordFrames(true);
    console.KeyAt(560, 'x').Key(k::Enter);
    const int left = Input(10);
    std::vector<std::pair<std::int64_t, int>> glyphs;  // (time shown, byte at the cursor)
    for (const auto& frame : console.Frames())
        if (frame.atMs < 560) glyphs.emplace_back(frame.atMs, frame.screen.At(left, AnswerRowOnScreen).ch);
    const std::vector<std::pair<std::int64_t, int>> expected = {
        {0, 8}, {125, 10}, {250, 8}, {375, 10}, {500, 8}};
    EXPECT_EQ(glyphs, expected);
    // After the key, the screen shown at once has the cursor in the next cell.
    const auto afterKey = std::find_if(console.Frames().begin(), console.Frames().end(),
                                       [](const auto& frame) { return frame.atMs >= 560; });
    ASSERT_NE(afterKey, console.Frames().end());
    EXPECT_EQ(afterKey->atMs, 560);
    EXPECT_EQ(afterKey->screen.At(left, AnswerRowOnScreen).ch, 'x');
    EXPECT_EQ(afterKey->screen.At(left + 1, AnswerRowOnScreen).ch, 8);
    EXPECT_EQ(answer.text, "x");
}

TEST_F(EditorTest, OnAConsoleThatBlinksTheCursorTheEditorShowsCode8AndWaitsForTheKeyAlone) {
    console.SetBlinksAnswerCursor(true);
    console.RecordFrames(true);
    // A key the field refuses changes nothing; a key it takes is shown at once.
    console.KeyAt(300, 'a').KeyAt(560, '1').KeyAt(2000, k::Backspace).Key(k::Enter);
    const int left = Input(Question{10, "123"});
    std::vector<std::tuple<std::int64_t, int, int>> shown;  // (time, the field's first two bytes)
    for (const auto& frame : console.Frames())
        shown.emplace_back(frame.atMs, frame.screen.At(left, AnswerRowOnScreen).ch,
                           frame.screen.At(left + 1, AnswerRowOnScreen).ch);
    const std::vector<std::tuple<std::int64_t, int, int>> expected = {{0, 8, ' '}, {560, '1', 8}, {2000, 8, ' '}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(answer.text, "");
}

TEST_F(EditorTest, AMouseButtonIsActedOnWithoutWaitingForAKey) {
    console.MouseAt(300, k::RightButton);
    Input(10);
    EXPECT_FALSE(answer.escaped);
    // The click at 300 ms, then the toolkit's 150 ms after a button.
    EXPECT_EQ(console.NowMs(), 450);
}

}  // namespace
}  // namespace kemi::test
