// The internal damage roller: two dice for every point of damage, and how
// often each total from 2 to 12 came up.
#include "combat/combat.h"
#include "combat/dice.h"
#include "combat/tallies.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

constexpr char TotalsHeading[] = "    2    3    4    5    6    7    8    9   10   11   12";

// Each total's count right-aligned in 5 characters, "    -" when it never came up.
std::string TotalsCountLine(const InternalDamageTally& tally) {
    std::string line;
    for (std::size_t total = 2; total <= 12; ++total) {
        const int count = tally.totals[total];
        line += count == 0 ? "    -" : screen::RightJustify(screen::IntToStr(count), 5, ' ');
    }
    return line;
}

void ShowInternalDamage(const InternalDamageTally& tally) {
    StartPage("   Die Rolls for Internal Damage", SchemeYellow, SchemeRed);
    AddTwoBlankLines();
    AddColouredLine(TotalsHeading, SchemeLightCyan, SchemeRed);
    AddBlankLine();
    AddColouredLine(TotalsCountLine(tally), SchemeWhite, SchemeRed);
    FinishRollerPage("   Press any key to continue...", SchemeLightGreen);
}

}  // namespace

void RollInternalDamage() {
    if (const auto points = AskHowMany("How many points of internal damage?", 5))
        ShowInternalDamage(TallyInternalDamage(*points, PageDie()));
}

}  // namespace kemi::combat
