// The internal damage roller: two dice for every point of damage, and how
// often each total from 2 to 12 came up.
#include "combat/combat.h"
#include "combat/dice.h"
#include "combat/roller_lines.h"
#include "combat/tallies.h"
#include "pagedisp/pagedisp.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

void ShowInternalDamage(const InternalDamageTally& tally) {
    StartPage(InternalDamageTitle, SchemeYellow, SchemeRed);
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
