/*
 * Makes six-sided dice from a seed, with DiceFor and DieFor both ending in SeededDie, and checks
 * in Roll what a die source gives.
 */
#include "rules/die.h"

#include <stdexcept>
#include <string>

namespace kemi::combat {

namespace {

constexpr int Faces = 6;

}  // namespace

DieSource SeededDie(std::uint64_t seed) {
    // The generator moves on inside the closure, hence mutable; adding 1 shifts 0 to 5 up to 1 to
    // 6.
    return [generator = rules::RandomGenerator(seed)]() mutable {
        return static_cast<int>(generator.Below(Faces)) + 1;
    };
}

DieSource DieFor(std::uint64_t seed, rules::RollPurpose purpose) {
    return SeededDie(rules::PurposeSeed(seed, purpose));
}

int Roll(const DieSource& die) {
    const int face = die();
    if (face < 1 || face > Faces) throw std::out_of_range("a die gave " + std::to_string(face));
    return face;
}

Dice DiceFor(std::uint64_t seed) {
    using rules::RollPurpose;
    return {DieFor(seed, RollPurpose::Weapons), DieFor(seed, RollPurpose::Dice),
            DieFor(seed, RollPurpose::Internals)};
}

}  // namespace kemi::combat
