// The dice roller: up to 50 dice, every roll shown ten to a line, then how
// often each face came up.
#include "combat/dice.h"

#include <string>
#include <vector>

#include "combat/combat.h"
#include "combat/roller_lines.h"
#include "combat/tallies.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

// Each rolls line with a blank line above it; the lines alternate light
// cyan and white.
void AddRollsLines(const std::vector<int>& rolls) {
    const std::vector<std::string> lines = RollsLines(rolls);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        AddBlankLine();
        AddColouredLine(lines[line], AlternateColour(static_cast<int>(line)), SchemeRed);
    }
}

void ShowDiceRolls(const DiceTally& tally) {
    // Counts the rolls made, not the number asked for, so the title matches what is shown.
    const int dice = static_cast<int>(tally.rolls.size());
    StartPage(DiceTitle(dice), SchemeYellow, SchemeRed);
    AddBlankLine();
    AddRollsLines(tally.rolls);
    // With a single die the roll above says it all, so the face counts are left out.
    if (dice > 1) {
        AddTwoBlankLines();
        AddColouredLine(FaceCountLine(tally, 1), SchemeLightGreen, SchemeRed);
        AddBlankLine();
        AddColouredLine(FaceCountLine(tally, 4), SchemeLightGreen, SchemeRed);
    }
    FinishRollerPage("Press any key to continue...", SchemeLightMagenta);
}

}  // namespace

// Starts the whole page again on each pass, so an answer that ReadHowMany refuses, such as 0,
// brings back the question without a notice.
std::optional<int> AskHowMany(std::string_view question, int answerWidth) {
    for (;;) {
        StartPage(question, SchemeLightGreen, SchemeRed);
        SetAnswerWidth(answerWidth);
        AddTwoBlankLines();
        SetPageBackground(SchemeRed);
        SetPageFrame(SchemeLightMagenta, SchemeRed);
        SetAnswerCharacters("1234567890 ");
        const std::string answer = AskLine().substr(0, 80);
        // Esc is looked at before the text, so a number typed and then abandoned is not rolled.
        if (EscapePressed) return std::nullopt;
        if (const auto number = ReadHowMany(answer)) return *number;
    }
}

void FinishRollerPage(std::string_view pressAnyKey, int colour) {
    AddTwoBlankLines();
    AddColouredLine(pressAnyKey, colour, SchemeRed);
    SetPageBackground(SchemeRed);
    SetPageFrame(SchemeLightMagenta, SchemeRed);
    // The background and frame have to be set by now, since this call shows the page; GetKey then
    // holds it until a key, whose value is dropped.
    ShowPage();
    screen::GetKey();
}

void RollDice() {
    // The dice are rolled only once a number is in hand; Esc ends here without a roll.
    if (const auto dice = AskHowMany("Roll how many dice?", 3)) ShowDiceRolls(TallyDice(*dice, PageDie()));
}

}  // namespace kemi::combat
