/*
 * Makes die sources from the toolkit's shared generator or a seeded one, keeps the one the pages
 * roll, and has Roll check each face before it is used.
 */
#include "combat/die.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "combat/combat.h"
#include "screen/random.h"
#include "screen/screen.h"

namespace kemi::combat {

namespace {

constexpr int Faces = 6;

DieSource pageDie = ToolkitDie();

}  // namespace

DieSource ToolkitDie() {
    return [] { return static_cast<int>(screen::Random(Faces)) + 1; };
}

DieSource SeededDie(std::uint64_t seed) {
    // Copies of the returned source share this one generator, so they carry on a single sequence
    // instead of each repeating it.
    auto generator = std::make_shared<screen::RandomGenerator>(seed);
    return [generator] { return static_cast<int>(generator->Below(Faces)) + 1; };
}

int Roll(const DieSource& die) {
    const int face = die();
    if (face < 1 || face > Faces) throw std::out_of_range("a die gave " + std::to_string(face));
    return face;
}

void SetDieSource(DieSource die) { pageDie = die ? std::move(die) : ToolkitDie(); }

const DieSource& PageDie() { return pageDie; }

void InitCombat() { pageDie = ToolkitDie(); }

}  // namespace kemi::combat
