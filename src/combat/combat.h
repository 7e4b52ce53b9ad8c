// The combat aids the command keys run: the weapons screen, the dice roller
// and the internal damage roller.
#pragma once

namespace kemi::combat {

void InitCombat();          // start values: the pages roll the toolkit's die
void ResolveFireOrder();    // the fire order page, the volley and its report
void RollDice();            // saves and restores the screen, ends with StepBack
void RollInternalDamage();  // saves and restores the screen, ends with StepBack

}  // namespace kemi::combat
