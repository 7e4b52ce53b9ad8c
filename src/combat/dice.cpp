// The dice roller: up to 50 dice, every roll shown ten to a line, then how
// often each face came up.
#include "combat/dice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/combat.h"
#include "combat/fire_order.h"
#include "combat/tallies.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

constexpr std::size_t RollsPerLine = 10;

// Three fields of 13 characters: "count x face" for faces first..first+2.
std::string FaceCountLine(const DiceTally& tally, int first) {
    std::string line;
    for (int face = first; face < first + 3; ++face)
        line += screen::LeftJustify(
            screen::IntToStr(tally.faces[static_cast<std::size_t>(face)]) + " x " + screen::IntToStr(face), 13, ' ');
    return line;
}

// The rolls ten to a line, three blanks between them; the last line, when it
// is not full, filled to 40 characters. Each line has a blank line above it
// and the lines alternate light cyan and white.
void AddRollsLines(const std::vector<int>& rolls) {
    for (std::size_t first = 0, line = 0; first < rolls.size(); first += RollsPerLine, ++line) {
        std::string text;
        for (std::size_t i = first; i < std::min(first + RollsPerLine, rolls.size()); ++i) {
            if (i > first) text += "   ";
            text += static_cast<char>('0' + rolls[i]);
        }
        if (rolls.size() - first < RollsPerLine) text = screen::LeftJustify(text, 40, ' ');
        AddBlankLine();
        AddColouredLine(text, AlternateColour(static_cast<int>(line)), SchemeRed);
    }
}

void ShowDiceRolls(const DiceTally& tally) {
    const int dice = static_cast<int>(tally.rolls.size());
    StartPage(dice == 1 ? "One die" : screen::IntToStr(dice) + " Die Rolls", SchemeYellow, SchemeRed);
    AddBlankLine();
    AddRollsLines(tally.rolls);
    if (dice > 1) {
        AddTwoBlankLines();
        AddColouredLine(FaceCountLine(tally, 1), SchemeLightGreen, SchemeRed);
        AddBlankLine();
        AddColouredLine(FaceCountLine(tally, 4), SchemeLightGreen, SchemeRed);
    }
    FinishRollerPage("Press any key to continue...", SchemeLightMagenta);
}

}  // namespace

std::optional<int> AskHowMany(std::string_view question, int answerWidth) {
    for (;;) {
        StartPage(question, SchemeLightGreen, SchemeRed);
        SetAnswerWidth(answerWidth);
        AddTwoBlankLines();
        SetPageBackground(SchemeRed);
        SetPageFrame(SchemeLightMagenta, SchemeRed);
        SetAnswerCharacters("1234567890 ");
        const std::string answer = AskLine().substr(0, 80);
        if (EscapePressed) return std::nullopt;
        const auto number = WholeNumber(screen::StripChar(answer, 'L', ' '));
        if (number && *number > 0) return *number;
    }
}

void FinishRollerPage(std::string_view pressAnyKey, int colour) {
    AddTwoBlankLines();
    AddColouredLine(pressAnyKey, colour, SchemeRed);
    SetPageBackground(SchemeRed);
    SetPageFrame(SchemeLightMagenta, SchemeRed);
    ShowPage();
    screen::GetKey();
}

void RollDice() {
    if (const auto dice = AskHowMany("Roll how many dice?", 3)) ShowDiceRolls(TallyDice(*dice, PageDie()));
}

}  // namespace kemi::combat
