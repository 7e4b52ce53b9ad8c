// The dice roller: up to 50 dice, every roll shown ten to a line, then how
// often each face came up.
#include "pages/roller_pages.h"

#include <string>
#include <vector>

#include "pages/combat_pages.h"
#include "rules/roller_lines.h"
#include "rules/tallies.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

// Each rolls line with a blank line above it; the lines alternate light
// cyan and white.
void AddRollsLines(PageDisplay& pages, const std::vector<int>& rolls) {
    const ColourScheme& s = pages.scheme;
    const std::vector<std::string> lines = RollsLines(rolls);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        AddBlankLine(pages);
        AddColouredLine(pages, lines[line], AlternateColour(s, static_cast<int>(line)), s.SchemeRed);
    }
}

void ShowDiceRolls(Screen& screen, PageDisplay& pages, const DiceTally& tally) {
    const ColourScheme& s = pages.scheme;
    // Counted from the rolls in the tally, not from the number typed, so the title and the lines
    // below it agree even if the two differ.
    const int dice = static_cast<int>(tally.rolls.size());
    StartPage(pages, DiceTitle(dice), s.SchemeYellow, s.SchemeRed);
    AddBlankLine(pages);
    AddRollsLines(pages, tally.rolls);
    // A single die is already told in full by its roll, so the face counts appear only from two
    // dice up.
    if (dice > 1) {
        AddTwoBlankLines(pages);
        AddColouredLine(pages, FaceCountLine(tally, 1), s.SchemeLightGreen, s.SchemeRed);
        AddBlankLine(pages);
        AddColouredLine(pages, FaceCountLine(tally, 4), s.SchemeLightGreen, s.SchemeRed);
    }
    FinishRollerPage(screen, pages, "Press any key to continue...", s.SchemeLightMagenta);
}

}  // namespace

std::optional<int> AskHowMany(Screen& screen, PageDisplay& pages, std::string_view question, int answerWidth) {
    const ColourScheme& s = pages.scheme;
    // Each pass starts the page afresh, so an answer that does not read as a number brings the
    // same question back without a notice.
    for (;;) {
        StartPage(pages, question, s.SchemeLightGreen, s.SchemeRed);
        AddTwoBlankLines(pages);
        SetPageBackground(pages, s.SchemeRed);
        SetPageFrame(pages, s.SchemeLightMagenta, s.SchemeRed);
        const Answer answer = AskLine(screen, pages, Question{answerWidth, "1234567890 "});
        // Tested before the text is read: Esc drops whatever was typed, even a good number.
        if (answer.escaped) return std::nullopt;
        if (const auto number = ReadHowMany(answer.text.substr(0, 80))) return *number;
    }
}

// The caller has already started the page and added its result lines; this adds to that page and
// must come last.
void FinishRollerPage(Screen& screen, PageDisplay& pages, std::string_view pressAnyKey, int colour) {
    const ColourScheme& s = pages.scheme;
    AddTwoBlankLines(pages);
    AddColouredLine(pages, pressAnyKey, colour, s.SchemeRed);
    SetPageBackground(pages, s.SchemeRed);
    SetPageFrame(pages, s.SchemeLightMagenta, s.SchemeRed);
    ShowPage(screen, pages);
    // The key only ends the wait; its value is dropped, so it does not also run a command.
    screen.GetKey();
}

void RollDice(Screen& screen, PageDisplay& pages, DieSource& die) {
    screen.view.showing = screen::Showing::Dice;
    // On Esc no die is rolled and no result page is built; otherwise all the dice are tallied
    // before the page starts.
    if (const auto dice = AskHowMany(screen, pages, "Roll how many dice?", 3))
        ShowDiceRolls(screen, pages, TallyDice(*dice, die));
}

}  // namespace kemi::combat
