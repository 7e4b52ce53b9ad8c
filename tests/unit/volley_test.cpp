// Volleys resolved with given dice, held against the published charts and
// the rule: one die reads its face's result; a hellbore's two dice hit when
// their sum is not above the bracket's second result and then score its
// first; every result above 0 is a hit, and every result counts in the
// damage and the total but an anti-drone's 99, which marks a hit only.
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/fire_order.h"
#include "rules/volley.h"
#include "support/published_charts.h"
#include "support/scripted_die.h"

namespace kemi::test {
namespace {

using namespace combat;

Volley Fire(const std::string& order, const std::vector<int>& faces) {
    const FireOrder parsed = ParseFireOrder(order);
    EXPECT_TRUE(parsed.range.has_value()) << order;
    const ScriptedDie dice = ScriptedDie::Given(faces);
    Volley volley = ResolveVolley(parsed.range.value_or(0), parsed.entries, dice.Source());
    EXPECT_EQ(dice.Left(), 0u) << "rolls left over: " << order;
    return volley;
}

// The published bracket for the range: the last one whose minimum is not
// above it.
const RangeBracket& PublishedBracket(const ExpectedChart& chart, int range) {
    const RangeBracket* found = &chart.used.front();
    for (const RangeBracket& bracket : chart.used)
        if (bracket.minRange <= range) found = &bracket;
    return *found;
}

TEST(Volley, EveryWeaponAtEveryRangeAndEveryRollAsPublished) {
    const auto published = ReadPublishedCharts(std::string(KEMI_TEST_DATA) + "/weapon-charts.md");
    ASSERT_EQ(published.size(), 21u);
    for (const auto& [number, chart] : published) {
        // One die: each face once. Two dice: every pair of faces once.
        std::vector<int> faces;
        std::vector<std::pair<int, int>> rolls;
        for (int a = 1; a <= 6; ++a) {
            if (!chart.twoDice) {
                faces.push_back(a);
                rolls.emplace_back(a, 0);
                continue;
            }
            for (int b = 1; b <= 6; ++b) {
                faces.insert(faces.end(), {a, b});
                rolls.emplace_back(a, b);
            }
        }
        for (int range = 0; range <= 100; ++range) {
            SCOPED_TRACE(chart.code + " at range " + std::to_string(range));
            const std::string order = std::to_string(range) + " " + std::to_string(rolls.size()) + chart.code;
            const Volley volley = Fire(order, faces);
            ASSERT_EQ(volley.entries.size(), 1u);
            const FiredEntry& fired = volley.entries[0];
            EXPECT_EQ(fired.entry.weapon, number);
            ASSERT_EQ(fired.shots.size(), rolls.size());

            const RangeBracket& bracket = PublishedBracket(chart, range);
            const bool marksOnly = !chart.doesDamage;
            int hits = 0, damage = 0;
            for (std::size_t i = 0; i < rolls.size(); ++i) {
                const auto [a, b] = rolls[i];
                const int expected = chart.twoDice ? (a + b <= bracket.results[1] ? bracket.results[0] : 0)
                                                   : bracket.results[static_cast<std::size_t>(a - 1)];
                const Shot& shot = fired.shots[i];
                EXPECT_EQ(shot.dice[0], a) << "shot " << i;
                EXPECT_EQ(shot.dice[1], b) << "shot " << i;
                EXPECT_EQ(shot.result, expected) << "shot " << i;
                EXPECT_EQ(shot.Hit(), expected > 0) << "shot " << i;
                hits += expected > 0;
                if (!marksOnly) damage += expected;
            }
            EXPECT_EQ(fired.hits, hits);
            EXPECT_EQ(fired.damage, damage);
            EXPECT_EQ(volley.shots, static_cast<int>(rolls.size()));
            EXPECT_EQ(volley.hits, hits);
            EXPECT_EQ(volley.totalDamage, damage);
        }
    }
}

TEST(Volley, EntriesHitsDamageAndTotals) {
    struct Case {
        std::string order;
        std::vector<int> faces;
        std::vector<std::pair<int, int>> hitsAndDamage;  // per entry
        int shots;
        int hits;
        int total;
    };
    const std::vector<Case> cases = {
        // The worked example: P1 from 9 (3 2 1 0 0 0), P2 from 9 (2 1 1 0 0 0),
        // DI from 9 (3 3 3 3 0 0).
        {"10 2P1 P2 4 DI", {1, 4, 6, 2, 2, 5, 1}, {{1, 3}, {0, 0}, {3, 9}}, 7, 4, 12},
        // An anti-drone hit is a hit that does no damage: not in its entry's
        // damage, not in the total.
        {"2 ADD P1", {1, 1}, {{1, 0}, {1, 7}}, 2, 2, 7},
        {"2 3ADD P1", {1, 2, 3, 3}, {{3, 0}, {1, 5}}, 4, 4, 5},
        {"3 3ADD", {1, 5, 4}, {{2, 0}}, 3, 2, 0},
        // HB at 23 hits on 5 or less for 4; HBO from 9 scores 0: no hit.
        {"23 2HB", {3, 3, 1, 4}, {{1, 4}}, 2, 1, 4},
        {"10 HBO", {1, 1}, {{0, 0}}, 1, 0, 0},
        // A count of 0 fires nothing; problems are not fired.
        {"0 0P1 P1", {6}, {{0, 0}, {1, 4}}, 1, 1, 4},
        {"10 0P1", {}, {{0, 0}}, 0, 0, 0},
        {"10 65536P1 XYZ P2", {1}, {{1, 2}}, 1, 1, 2},
        {"10 xyz", {}, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const Volley volley = Fire(c.order, c.faces);
        std::vector<std::pair<int, int>> hitsAndDamage;
        for (const FiredEntry& fired : volley.entries) hitsAndDamage.emplace_back(fired.hits, fired.damage);
        EXPECT_EQ(hitsAndDamage, c.hitsAndDamage);
        EXPECT_EQ(volley.shots, c.shots);
        EXPECT_EQ(volley.hits, c.hits);
        EXPECT_EQ(volley.totalDamage, c.total);
    }
}

// The largest counts a 40-character order holds: four entries of 65535
// hellbore overloads at range 0, each hit 30.
TEST(Volley, CountsUpTo65535FireEveryShot) {
    std::vector<int> faces(8 * 65535, 1);
    const Volley volley = Fire("0 65535HBO 65535HBO 65535HBO 65535HBO", faces);
    ASSERT_EQ(volley.entries.size(), 4u);
    for (const FiredEntry& fired : volley.entries) {
        EXPECT_EQ(fired.shots.size(), 65535u);
        EXPECT_EQ(fired.hits, 65535);
        EXPECT_EQ(fired.damage, 30 * 65535);
    }
    EXPECT_EQ(volley.shots, 4 * 65535);
    EXPECT_EQ(volley.totalDamage, 4 * 30 * 65535);
}

TEST(Volley, WhatNoOrderCanHoldIsRefusedBeforeAnyRoll) {
    const ScriptedDie none = ScriptedDie::Given({});
    const std::vector<FireEntry> p1 = {{1, "P1", 1}};
    for (int range : {-1, 101}) EXPECT_THROW(ResolveVolley(range, p1, none.Source()), std::out_of_range) << range;
    const std::vector<FireEntry> noChart = {{1, "P1", 1}, {1, "ZZ", 22}};
    EXPECT_THROW(ResolveVolley(10, noChart, none.Source()), std::out_of_range);
    const DieSource sevens = [] { return 7; };
    EXPECT_THROW(ResolveVolley(10, p1, sevens), std::out_of_range);
}

}  // namespace
}  // namespace kemi::test
