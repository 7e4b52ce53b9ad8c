// Placeholder until the combat aids land: the commands leave the chart as it was.
#include "combat/combat.h"

#include "movement/schedule.h"

namespace kemi::combat {

void InitCombat() {}
void ResolveFireOrder() {}
void RollDice() { movement::StepBack(); }
void RollInternalDamage() { movement::StepBack(); }

}  // namespace kemi::combat
