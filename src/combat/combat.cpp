// The state the combat aids share: the die and the tally.
#include "combat/combat.h"

#include <stdexcept>
#include <utility>

#include "combat/dice.h"
#include "screen/screen.h"

namespace kemi::combat {

std::array<std::uint16_t, 13> DieTally{};

namespace {

int DefaultDie() { return static_cast<int>(screen::Random(6)) + 1; }

std::function<int()> dieSource = DefaultDie;

}  // namespace

void InitCombat() {
    DieTally.fill(0);
    dieSource = DefaultDie;
}

void SetDieSource(std::function<int()> source) {
    dieSource = source ? std::move(source) : std::function<int()>(DefaultDie);
}

int RollDie() {
    const int face = dieSource();
    if (face < 1 || face > 6) throw std::out_of_range("a die roll outside 1..6");
    return face;
}

}  // namespace kemi::combat
