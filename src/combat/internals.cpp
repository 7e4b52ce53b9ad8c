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

void ShowInternalDamage(PageDisplay& pages, const InternalDamageTally& tally) {
    const ColourScheme& s = pages.scheme;
    StartPage(pages, InternalDamageTitle, s.SchemeYellow, s.SchemeRed);
    AddTwoBlankLines(pages);
    AddColouredLine(pages, TotalsHeading, s.SchemeLightCyan, s.SchemeRed);
    AddBlankLine(pages);
    AddColouredLine(pages, TotalsCountLine(tally), s.SchemeWhite, s.SchemeRed);
    FinishRollerPage(pages, "   Press any key to continue...", s.SchemeLightGreen);
}

}  // namespace

void RollInternalDamage(PageDisplay& pages, DieSource& die) {
    if (const auto points = AskHowMany(pages, "How many points of internal damage?", 5))
        ShowInternalDamage(pages, TallyInternalDamage(*points, die));
}

}  // namespace kemi::combat
