// The die sources and the two rollers' tallies, with given rolls.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <set>
#include <stdexcept>
#include <vector>

#include "rules/die.h"
#include "rules/tallies.h"
#include "support/scripted_die.h"
#include "screen/screen.h"

namespace kemi::test {
namespace {

using namespace combat;


// Each case checks three things: the rolls in order, the count per face, and how many times the
// die was asked. Asking for 0 or -3 dice must give empty tallies without touching the die.
TEST(DiceTally, EveryRollInOrderAndHowOftenEachFaceCameUp) {
    struct Case {
        int asked;
        std::vector<int> faces;  // the die's cycle
        std::vector<int> rolls;
        // Indexed by the face itself, so slot 0 stays zero. Faces 6, 1, 3 cycled over seven rolls
        // give 6, 1, 3, 6, 1, 3, 6: two 1s, two 3s and three 6s.
        std::array<int, 7> counts;
    };
    const std::vector<Case> cases = {
        {1, {4}, {4}, {0, 0, 0, 0, 1, 0, 0}},
        {2, {4}, {4, 4}, {0, 0, 0, 0, 2, 0, 0}},
        {7, {6, 1, 3}, {6, 1, 3, 6, 1, 3, 6}, {0, 2, 0, 2, 0, 0, 3}},
        {0, {1}, {}, {}},
        {-3, {1}, {}, {}},
    };
    for (const Case& c : cases) {
        // A new die for each case: both its place in the cycle and its roll count start afresh.
        const ScriptedDie die = ScriptedDie::Cycling(c.faces);
        const DiceTally tally = TallyDice(c.asked, die.Source());
        EXPECT_EQ(tally.rolls, c.rolls) << c.asked;
        EXPECT_EQ(tally.faces, c.counts) << c.asked;
        EXPECT_EQ(die.Rolls(), static_cast<int>(c.rolls.size())) << c.asked;
    }
}

TEST(DiceTally, MoreThanFiftyRollFifty) {
    // 50 is the limit itself and 51 the first number cut down to it.
    for (int asked : {50, 51, 99, 1'000'000}) {
        const ScriptedDie die = ScriptedDie::Cycling({1, 2, 3, 4, 5, 6});
        const DiceTally tally = TallyDice(asked, die.Source());
        EXPECT_EQ(die.Rolls(), 50) << asked;
        // Fifty rolls are eight full cycles of six and two more, so faces 1 and 2 come up nine
        // times and the others eight.
        EXPECT_EQ(tally.faces, (std::array<int, 7>{0, 9, 9, 8, 8, 8, 8})) << asked;
    }
}

TEST(InternalDamageTally, TwoDicePerPointAndHowOftenEachTotalCameUp) {
    struct Case {
        int points;
        std::vector<int> faces;
        std::vector<std::array<int, 2>> rolls;
        // Indexed by the sum of a pair, 2 to 12, so slots 0 and 1 stay zero. The pairs 1+1, 6+6
        // and 2+5 put one each in slots 2, 12 and 7.
        std::array<int, 13> totals;
    };
    const std::vector<Case> cases = {
        {1, {3, 4}, {{3, 4}}, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {3, {1, 1, 6, 6, 2, 5}, {{1, 1}, {6, 6}, {2, 5}}, {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {0, {1}, {}, {}},
        {-1, {1}, {}, {}},
    };
    for (const Case& c : cases) {
        const ScriptedDie die = ScriptedDie::Cycling(c.faces);
        const InternalDamageTally tally = TallyInternalDamage(c.points, die.Source());
        EXPECT_EQ(tally.rolls, c.rolls) << c.points;
        EXPECT_EQ(tally.totals, c.totals) << c.points;
        EXPECT_EQ(die.Rolls(), 2 * static_cast<int>(c.rolls.size())) << c.points;
    }
}

TEST(InternalDamageTally, AtMostTheLargestAnswer) {
    const ScriptedDie die = ScriptedDie::Cycling({1, 2, 3, 4, 5, 6});
    // 50,000 points are cut to 9999, at two rolls a point. Three points use up one cycle of six
    // faces, so each of its three totals comes up 9999 / 3 = 3333 times.
    const InternalDamageTally tally = TallyInternalDamage(50'000, die.Source());
    EXPECT_EQ(die.Rolls(), 2 * 9999);
    // The cycle makes 3, 7 and 11 in turn.
    EXPECT_EQ(tally.totals[3], 3333);
    EXPECT_EQ(tally.totals[7], 3333);
    EXPECT_EQ(tally.totals[11], 3333);
}

TEST(DieSources, ARollOutsideOneToSixIsRefused) {
    // 0 and 7 lie just outside the range on either side. The tallies count by face and by sum, so
    // a 7 taken as a roll would index past the last face slot.
    for (int face : {0, 7, -1, 99}) {
        const DieSource bad = [face] { return face; };
        EXPECT_THROW(Roll(bad), std::out_of_range) << face;
        EXPECT_THROW(TallyDice(1, bad), std::out_of_range) << face;
        EXPECT_THROW(TallyInternalDamage(1, bad), std::out_of_range) << face;
    }
}

// Rolling moves the given die on: a second call with the same die returns the rolls that follow,
// not the first ones again.
std::vector<int> Rolls(const DieSource& die, int n) {
    std::vector<int> rolls;
    for (int i = 0; i < n; ++i) rolls.push_back(Roll(die));
    return rolls;
}

TEST(DieSources, ASeededDieRepeatsItsRollsAndKeepsToItself) {
    const std::vector<int> first = Rolls(SeededDie(7), 600);
    EXPECT_EQ(Rolls(SeededDie(7), 600), first);
    EXPECT_NE(Rolls(SeededDie(8), 600), first);
    // The seed is fixed, so this outcome is the same on every run; it shows that all six faces
    // turn up and nothing else does.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));

    // A die rolled in between takes nothing from it; a copy rolls on from
    // where the die stood, apart from it.
    const DieSource die = SeededDie(7);
    const DieSource other = SeededDie(1);
    std::vector<int> interleaved;
    for (int i = 0; i < 300; ++i) {
        interleaved.push_back(Roll(die));
        Roll(other);
    }
    const DieSource copy = die;
    // The copy rolls before the original goes on. If they shared their state, the original would
    // resume at roll 601 instead of 301 and the comparison with the first run would fail.
    for (int i = 0; i < 300; ++i) Roll(copy);
    for (int i = 0; i < 300; ++i) interleaved.push_back(Roll(die));
    EXPECT_EQ(interleaved, first);
}

TEST(DieSources, EachPurposeRollsFromItsOwnSeedMadeAsWritten) {
    // A purpose's seed is the purpose's number-th value of a generator
    // seeded with the one seed.
    for (std::uint64_t seed : {0ULL, 1ULL, 42ULL, 18446744073709551615ULL}) {
        // Made anew for each seed, so that the first purpose meets the generator's first value.
        rules::RandomGenerator generator(seed);
        // The order of this list matters: each pass draws one value, so Weapons is matched with
        // the first and Sounds with the fourth.
        for (rules::RollPurpose purpose : {rules::RollPurpose::Weapons, rules::RollPurpose::Dice,
                                            rules::RollPurpose::Internals, rules::RollPurpose::Sounds})
            EXPECT_EQ(rules::PurposeSeed(seed, purpose), generator.Next()) << seed;
    }
    const Dice dice = DiceFor(5);
    EXPECT_EQ(Rolls(dice.weapons, 50), Rolls(SeededDie(rules::PurposeSeed(5, rules::RollPurpose::Weapons)), 50));
    EXPECT_EQ(Rolls(dice.dice, 50), Rolls(DieFor(5, rules::RollPurpose::Dice), 50));
    EXPECT_EQ(Rolls(dice.internals, 50), Rolls(DieFor(5, rules::RollPurpose::Internals), 50));
    // These dice have already rolled 50 times above, so later stretches of their sequences are
    // compared here, not the first fifty.
    EXPECT_NE(Rolls(dice.weapons, 50), Rolls(dice.dice, 50));
    EXPECT_NE(Rolls(dice.dice, 50), Rolls(dice.internals, 50));

    rules::RandomGenerator generator(42);
    std::set<std::uint32_t> below6;
    for (int i = 0; i < 200; ++i) below6.insert(generator.Below(6));
    EXPECT_EQ(below6, (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // No number lies below a bound of 0; the answer is then 0.
    EXPECT_EQ(generator.Below(0), 0u);
}

}  // namespace
}  // namespace kemi::test
