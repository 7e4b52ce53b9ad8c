// The combat aids the command keys run: the weapons screen, the dice roller
// and the internal damage roller. Each is a page of its own; the command
// that runs it saves the screen and puts it back.
#pragma once

namespace kemi::pagedisp {
struct PageDisplay;
}
namespace kemi::msgbox {
struct BoxColours;
}

namespace kemi::combat {

void InitCombat();  // start values: the pages roll the toolkit's die
// The fire order page, the volley and its report; a box in these colours
// for each entry not fired.
void ResolveFireOrder(pagedisp::PageDisplay& pages, const msgbox::BoxColours& boxes);
void RollDice(pagedisp::PageDisplay& pages);            // the question, the rolls and their tally
void RollInternalDamage(pagedisp::PageDisplay& pages);  // the question and the tally of the two-dice totals

}  // namespace kemi::combat
