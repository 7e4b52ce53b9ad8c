// The combat aids the command keys run: the weapons screen, the dice roller
// and the internal damage roller. Each is a page of its own; the command
// that runs it saves the screen and puts it back.
#pragma once

#include "rules/die.h"
#include "rules/weapons.h"

namespace kemi::pagedisp {
struct PageDisplay;
}
namespace kemi::screen {
class Screen;
}
namespace kemi::msgbox {
struct BoxColours;
}

namespace kemi::combat {

// The fire order page with the legend of the charts in force, the volley
// rolled from die against them and its report; a box in these colours for
// each entry not fired.
void ResolveFireOrder(screen::Screen& screen, pagedisp::PageDisplay& pages, const msgbox::BoxColours& boxes,
                      DieSource& die, const ChartTable& charts = BuiltInCharts());
// The question, the rolls from die and their tally.
void RollDice(screen::Screen& screen, pagedisp::PageDisplay& pages, DieSource& die);
// The question and the tally of the two-dice totals rolled from die.
void RollInternalDamage(screen::Screen& screen, pagedisp::PageDisplay& pages, DieSource& die);

}  // namespace kemi::combat
