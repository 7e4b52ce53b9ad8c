// The internal damage roller: two dice for every point of damage, and how
// often each total from 2 to 12 came up.
#include "pages/combat_pages.h"
#include "pages/roller_pages.h"
#include "rules/roller_lines.h"
#include "rules/tallies.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

void ShowInternalDamage(Screen& screen, PageDisplay& pages, const InternalDamageTally& tally) {
    const ColourScheme& s = pages.scheme;
    StartPage(pages, InternalDamageTitle, s.SchemeYellow, s.SchemeRed);
    AddTwoBlankLines(pages);
    AddColouredLine(pages, TotalsHeading, s.SchemeLightCyan, s.SchemeRed);
    AddBlankLine(pages);
    AddColouredLine(pages, TotalsCountLine(tally), s.SchemeWhite, s.SchemeRed);
    FinishRollerPage(screen, pages, "   Press any key to continue...", s.SchemeLightGreen);
}

}  // namespace

void RollInternalDamage(Screen& screen, PageDisplay& pages, DieSource& die) {
    screen.view.showing = screen::Showing::Internals;
    if (const auto points = AskHowMany(screen, pages, "How many points of internal damage?", 5))
        ShowInternalDamage(screen, pages, TallyInternalDamage(*points, die));
}

}  // namespace kemi::combat
