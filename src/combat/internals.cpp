// The internal damage roller: two dice for every point of damage, and how
// often each total from 2 to 12 came up.
#include "combat/combat.h"
#include "combat/dice.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

constexpr char TotalsHeading[] = "    2    3    4    5    6    7    8    9   10   11   12";

// Each total's count right-aligned in 5 characters, "    -" when it never came up.
std::string TotalsCountLine() {
    std::string line;
    for (std::size_t total = 2; total <= 12; ++total)
        line += DieTally[total] == 0 ? "    -" : screen::RightJustify(screen::IntToStr(DieTally[total]), 5, ' ');
    return line;
}

void ShowInternalDamage(int points) {
    for (std::size_t total = 2; total <= 12; ++total) DieTally[total] = 0;
    for (int point = 0; point < points; ++point) {
        const int total = RollDie() + RollDie();
        ++DieTally[static_cast<std::size_t>(total)];
    }
    StartPage("   Die Rolls for Internal Damage", SchemeYellow, SchemeRed);
    AddTwoBlankLines();
    AddColouredLine(TotalsHeading, SchemeLightCyan, SchemeRed);
    AddBlankLine();
    AddColouredLine(TotalsCountLine(), SchemeWhite, SchemeRed);
    AddTwoBlankLines();
    AddColouredLine("   Press any key to continue...", SchemeLightGreen, SchemeRed);
    SetPageBackground(SchemeRed);
    SetPageFrame(SchemeLightMagenta, SchemeRed);
    ShowPage();
    screen::GetKey();
}

}  // namespace

void RollInternalDamage() {
    screen::SaveScreen(1);
    if (const auto points = AskHowMany("How many points of internal damage?", 5)) ShowInternalDamage(*points);
    EndRoller();
}

}  // namespace kemi::combat
