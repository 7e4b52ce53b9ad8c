// The combat aids the command keys run: the weapons screen, the dice roller
// and the internal damage roller. Each is a page of its own; the command
// that runs it saves the screen and puts it back.
#pragma once

namespace kemi::combat {

void InitCombat();          // start values: the pages roll the toolkit's die
void ResolveFireOrder();    // the fire order page, the volley and its report
void RollDice();            // the question, the rolls and their tally
void RollInternalDamage();  // the question and the tally of the two-dice totals

}  // namespace kemi::combat
