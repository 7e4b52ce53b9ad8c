// The dice roller: up to 50 dice, every roll shown ten to a line, then how
// often each face came up.
#include "combat/dice.h"

#include "combat/combat.h"
#include "combat/fire_order.h"
#include "movement/chart.h"
#include "movement/schedule.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

constexpr int MaxDice = 50;
constexpr std::size_t FullRollsLine = 37;  // ten rolls, three blanks between them

void PutOutRolls(const std::string& rolls) {
    AddBlankLine();
    AddColouredLine(rolls, movement::AlternateColour(), SchemeRed);
}

// Three fields of 13 characters: "count x face" for faces first..first+2.
std::string FaceCountLine(int first) {
    std::string line;
    for (int face = first; face < first + 3; ++face)
        line += screen::LeftJustify(screen::IntToStr(DieTally[static_cast<std::size_t>(face)]) + " x " +
                                        screen::IntToStr(face),
                                    13, ' ');
    return line;
}

void ShowDiceRolls(int dice) {
    DieTally.fill(0);
    StartPage(dice == 1 ? "One die" : screen::IntToStr(dice) + " Die Rolls", SchemeYellow, SchemeRed);
    AddBlankLine();
    movement::ClearAlternateColour();

    std::string rolls;
    for (int i = 0; i < dice; ++i) {
        const int face = RollDie();
        ++DieTally[static_cast<std::size_t>(face)];
        rolls += static_cast<char>('0' + face);
        if (rolls.size() == FullRollsLine) {
            PutOutRolls(rolls);
            rolls.clear();
        } else {
            rolls += "   ";
        }
    }
    if (!rolls.empty()) PutOutRolls(screen::LeftJustify(rolls, 40, ' '));

    if (dice > 1) {
        AddTwoBlankLines();
        AddColouredLine(FaceCountLine(1), SchemeLightGreen, SchemeRed);
        AddBlankLine();
        AddColouredLine(FaceCountLine(4), SchemeLightGreen, SchemeRed);
    }
    AddTwoBlankLines();
    AddColouredLine("Press any key to continue...", SchemeLightMagenta, SchemeRed);
    SetPageBackground(SchemeRed);
    SetPageFrame(SchemeLightMagenta, SchemeRed);
    ShowPage();
    screen::GetKey();
}

}  // namespace

std::optional<int> AskHowMany(std::string_view question, int answerWidth) {
    for (;;) {
        StartPage(question, SchemeLightGreen, SchemeRed);
        SetAnswerWidth(answerWidth);
        AddTwoBlankLines();
        SetPageBackground(SchemeRed);
        SetPageFrame(SchemeLightMagenta, SchemeRed);
        AnswerCharSet = "1234567890 ";
        const std::string answer = AskLine().substr(0, 80);
        if (EscapePressed) return std::nullopt;
        const auto number = WholeNumber(screen::StripChar(answer, 'L', ' '));
        if (number && *number > 0) return *number;
    }
}

void EndRoller() {
    EscapePressed = false;
    screen::RestoreScreen(1);
    screen::DisposeScreen(1);
    movement::StepBack();
}

void RollDice() {
    screen::SaveScreen(1);
    if (const auto dice = AskHowMany("Roll how many dice?", 3)) ShowDiceRolls(std::min(*dice, MaxDice));
    EndRoller();
}

}  // namespace kemi::combat
