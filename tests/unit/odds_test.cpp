// The odds of a volley, held against the dice themselves: for small orders
// every combination of dice is rolled out here, by the rules of fire, and
// counted; large orders against the binomial law and against what any law of
// damage must satisfy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/odds.h"
#include "rules/weapons.h"
#include "support/published_charts.h"

namespace kemi::test {
namespace {

using namespace combat;

constexpr double Exact = 1e-12;

struct Fired {
    const char* code;
    int count;
};

std::vector<OddsEntry> Order(const std::vector<Fired>& fired) {
    std::vector<OddsEntry> order;
    for (const Fired& f : fired) order.push_back({WeaponNumber(f.code), f.count});
    return order;
}

std::string Describe(int range, const std::vector<Fired>& fired) {
    std::string text = std::to_string(range);
    for (const Fired& f : fired) text += " " + std::to_string(f.count) + f.code;
    return text;
}

// One shot's every outcome, equally likely: the score and whether it hits.
// A hellbore rolls two dice and scores its first result when their total is
// at most its second; every other weapon scores the result of its die face.
// An anti-drone's 99 marks a hit and is no damage.
struct Outcome {
    int damage;
    bool hit;
};

std::vector<Outcome> Outcomes(int weapon, int range) {
    const int bracket = BracketFor(weapon, range);
    const ResultRule& rule = Weapon(weapon).rule;
    std::vector<Outcome> outcomes;
    if (rule.dice == 2) {
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b) {
                const int score = a + b <= Result(weapon, bracket, 2) ? Result(weapon, bracket, 1) : 0;
                outcomes.push_back({score, score > 0});
            }
    } else {
        for (int face = 1; face <= 6; ++face) {
            const int score = Result(weapon, bracket, face);
            outcomes.push_back({rule.doesDamage ? score : 0, score > 0});
        }
    }
    return outcomes;
}

// Every combination of the order's dice, counted.
struct Rolled {
    std::uint64_t combinations = 0;
    std::map<int, std::uint64_t> byDamage;  // total damage -> combinations
    std::vector<std::uint64_t> hits, damage;  // per entry, summed over the combinations
};

Rolled RollEverything(int range, const std::vector<OddsEntry>& order) {
    struct Shot {
        std::size_t entry;
        std::vector<Outcome> outcomes;
    };
    std::vector<Shot> shots;
    for (std::size_t e = 0; e < order.size(); ++e)
        for (int i = 0; i < order[e].count; ++i) shots.push_back({e, Outcomes(order[e].weapon, range)});
    Rolled rolled;
    rolled.hits.assign(order.size(), 0);
    rolled.damage.assign(order.size(), 0);
    std::vector<std::size_t> pick(shots.size(), 0);  // an odometer over the outcomes
    for (;;) {
        int total = 0;
        for (std::size_t s = 0; s < shots.size(); ++s) {
            const Outcome& o = shots[s].outcomes[pick[s]];
            total += o.damage;
            rolled.hits[shots[s].entry] += o.hit ? 1 : 0;
            rolled.damage[shots[s].entry] += static_cast<std::uint64_t>(o.damage);
        }
        ++rolled.byDamage[total];
        ++rolled.combinations;
        std::size_t s = 0;
        while (s < shots.size() && ++pick[s] == shots[s].outcomes.size()) pick[s++] = 0;
        if (s == shots.size()) break;
    }
    return rolled;
}

double OneShotHitChance(int weapon, int range) {
    const auto outcomes = Outcomes(weapon, range);
    const auto hits = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.hit; });
    return static_cast<double>(hits) / static_cast<double>(outcomes.size());
}

TEST(VolleyOdds, EveryChanceIsThatOfEveryCombinationOfDice) {
    struct Case {
        const char* what;
        int range;
        std::vector<Fired> order;
    };
    const std::vector<Case> cases = {
        {"a plain weapon", 10, {{"P1", 3}}},
        {"different weapons", 10, {{"P1", 2}, {"P2", 1}, {"DI", 2}}},
        {"hellbores hit on two dice at most 5", 23, {{"HB", 2}, {"P1", 1}}},
        {"hellbores hit on two dice at most 11", 0, {{"HB", 1}, {"HBO", 1}, {"P3", 1}}},
        {"an overloaded hellbore that scores nothing never hits", 10, {{"HBO", 2}, {"P3", 1}}},
        {"anti-drones among damage weapons", 2, {{"ADD", 3}, {"P2", 1}, {"FB", 1}}},
        {"at a bracket's minimum range", 9, {{"P1", 2}, {"P4", 2}}},
        {"one short of it", 8, {{"P1", 2}, {"P4", 2}}},
        {"the thirteenth bracket", 71, {{"P4", 2}, {"P1", 2}}},
        {"a weapon that cannot hit at the range", 20, {{"P3", 2}, {"P1", 2}}},
        {"nothing that can hit", 60, {{"P2", 2}, {"ADD", 1}}},
        {"a sure score and a count of 0", 0, {{"P1", 0}, {"PT5", 2}}},
        {"the widest shots", 6, {{"TR", 2}, {"P4", 2}, {"FBO", 1}}},
        {"no entries", 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + Describe(c.range, c.order));
        const std::vector<OddsEntry> order = Order(c.order);
        const Rolled rolled = RollEverything(c.range, order);
        const double all = static_cast<double>(rolled.combinations);
        const VolleyOdds odds = OddsOf(c.range, order);
        ASSERT_EQ(odds.status, OddsStatus::Exact);

        ASSERT_EQ(odds.entries.size(), order.size());
        for (std::size_t e = 0; e < order.size(); ++e) {
            SCOPED_TRACE(c.order[e].code);
            EXPECT_EQ(odds.entries[e].weapon, order[e].weapon);
            EXPECT_EQ(odds.entries[e].count, order[e].count);
            EXPECT_NEAR(odds.entries[e].hitChance, OneShotHitChance(order[e].weapon, c.range), Exact);
            EXPECT_NEAR(odds.entries[e].expectedHits, static_cast<double>(rolled.hits[e]) / all, Exact);
            EXPECT_NEAR(odds.entries[e].expectedDamage, static_cast<double>(rolled.damage[e]) / all, Exact);
        }

        const int most = rolled.byDamage.rbegin()->first;
        ASSERT_EQ(odds.MaxDamage(), most);
        ASSERT_EQ(odds.atLeast.size(), static_cast<std::size_t>(most + 1));
        std::uint64_t atLeast = rolled.combinations;
        double mean = 0;
        for (int k = 0; k <= most; ++k) {
            EXPECT_NEAR(odds.atLeast[static_cast<std::size_t>(k)], static_cast<double>(atLeast) / all, Exact)
                << "at least " << k;
            const auto found = rolled.byDamage.find(k);
            if (found != rolled.byDamage.end()) {
                atLeast -= found->second;
                mean += k * static_cast<double>(found->second) / all;
            }
        }
        EXPECT_GT(odds.atLeast.back(), 0.0);
        const auto none = rolled.byDamage.find(0);
        EXPECT_NEAR(odds.noDamage, none == rolled.byDamage.end() ? 0.0 : static_cast<double>(none->second) / all, Exact);

        double variance = 0;
        for (const auto& [damage, n] : rolled.byDamage) variance += (damage - mean) * (damage - mean) * static_cast<double>(n) / all;
        EXPECT_NEAR(odds.expectedDamage, mean, Exact * std::max(1.0, mean));
        EXPECT_NEAR(odds.sd, std::sqrt(variance), Exact * std::max(1.0, std::sqrt(variance)));
    }
}

// Worked by hand from the charts, so that the rolling out above does not
// share a misreading of them with the odds.
TEST(VolleyOdds, SmallOrdersWorkedByHand) {
    struct Case {
        int range;
        std::vector<Fired> order;
        std::vector<double> hitChance;
        std::vector<double> atLeast;
    };
    const Case cases[] = {
        // HB at 23: 4 damage when two dice total 5 or less, 10 of 36 rolls.
        {23, {{"HB", 1}}, {10.0 / 36}, {1, 10.0 / 36, 10.0 / 36, 10.0 / 36, 10.0 / 36}},
        // ADD at 2 hits on 1 to 3 and does no damage; P3 at 2 scores 4 4 4 3 2 1.
        {2, {{"ADD", 2}, {"P3", 1}}, {0.5, 1}, {1, 1, 5.0 / 6, 4.0 / 6, 3.0 / 6}},
        // Two P1 at 76 and more never score.
        {76, {{"P1", 2}}, {0}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.range, c.order));
        const VolleyOdds odds = OddsOf(c.range, Order(c.order));
        ASSERT_EQ(odds.entries.size(), c.hitChance.size());
        for (std::size_t e = 0; e < c.hitChance.size(); ++e) EXPECT_NEAR(odds.entries[e].hitChance, c.hitChance[e], Exact);
        ASSERT_EQ(odds.atLeast.size(), c.atLeast.size());
        for (std::size_t k = 0; k < c.atLeast.size(); ++k) EXPECT_NEAR(odds.atLeast[k], c.atLeast[k], Exact) << k;
    }
}

TEST(VolleyOdds, OrdersOfMoreThanAThousandShotsOrOutsideTheChartsAreRefused) {
    struct Case {
        int range;
        std::vector<OddsEntry> order;
        OddsStatus status;
        std::int64_t shots;
    };
    const int p1 = WeaponNumber("P1"), p4 = WeaponNumber("P4"), add = WeaponNumber("ADD");
    const Case cases[] = {
        {10, {{p1, 1000}}, OddsStatus::Exact, 1000},
        {3, {{p1, 999}, {add, 1}}, OddsStatus::Exact, 1000},
        {10, {{p1, 1001}}, OddsStatus::TooManyShots, 1001},
        {3, {{p1, 600}, {add, 400}, {p1, 0}, {add, 1}}, OddsStatus::TooManyShots, 1001},
        {10, {{p1, 9999}, {p1, 9999}}, OddsStatus::TooManyShots, 19998},
        {0, {{p1, 65535}, {p4, 65535}, {p1, 65535}, {p4, 65535}}, OddsStatus::TooManyShots, 262140},
        {100, {{p4, 1}}, OddsStatus::Exact, 1},
        {101, {{p1, 1}}, OddsStatus::BadOrder, 1},
        {-1, {{p1, 1}}, OddsStatus::BadOrder, 1},
        {10, {{0, 1}}, OddsStatus::BadOrder, 1},
        {10, {{WeaponCount + 1, 1}}, OddsStatus::BadOrder, 1},
        {10, {{p1, 2}, {p1, -1}}, OddsStatus::BadOrder, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("range " + std::to_string(c.range) + ", " + std::to_string(c.shots) + " shots");
        const VolleyOdds odds = OddsOf(c.range, c.order);
        EXPECT_EQ(odds.status, c.status);
        EXPECT_EQ(odds.shots, c.shots);
        EXPECT_EQ(ShotsIn(c.order), c.shots);
        EXPECT_EQ(odds.shotLimit, 1000);
        if (c.status == OddsStatus::Exact) {
            EXPECT_EQ(odds.entries.size(), c.order.size());
            EXPECT_GT(odds.atLeast.size(), 1u);
        } else {
            EXPECT_TRUE(odds.entries.empty());
            EXPECT_EQ(odds.MaxDamage(), 0);
        }
    }
}

// A thousand shots of a weapon that scores one value or nothing: the number
// of hits follows the binomial law, worked out here term by term.
TEST(VolleyOdds, AThousandShotsOfOneValueFollowTheBinomialLaw) {
    struct Case {
        const char* code;
        int range;
        int score;
        double hit;
    };
    const Case cases[] = {
        {"PT5", 9, 10, 2.0 / 6},  // 10 on a 1 or a 2
        {"HB", 16, 8, 15.0 / 36},  // 8 when two dice total 6 or less
    };
    constexpr int n = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<double> binomial(n + 1);
        binomial[0] = std::pow(1 - c.hit, n);
        for (int j = 0; j < n; ++j) binomial[static_cast<std::size_t>(j + 1)] = binomial[static_cast<std::size_t>(j)] * (n - j) / (j + 1) * c.hit / (1 - c.hit);
        const VolleyOdds odds = OddsOf(c.range, Order({{c.code, n}}));
        ASSERT_EQ(odds.MaxDamage(), n * c.score);
        double tail = 0;
        for (int hits = n; hits >= 1; --hits) {
            tail += binomial[static_cast<std::size_t>(hits)];
            for (int k = (hits - 1) * c.score + 1; k <= hits * c.score; ++k)
                ASSERT_NEAR(odds.atLeast[static_cast<std::size_t>(k)], tail, Exact) << "at least " << k;
        }
        EXPECT_NEAR(odds.noDamage, binomial[0], Exact);
        EXPECT_NEAR(odds.expectedDamage, n * c.hit * c.score, Exact * n * c.score);
        EXPECT_NEAR(odds.sd, std::sqrt(n * c.hit * (1 - c.hit)) * c.score, Exact * n * c.score);
    }
}

// Large mixed orders: what any law of damage satisfies, and the volley's
// figures drawn from its own law.
TEST(VolleyOdds, ALargeOrderHoldsTogether) {
    struct Case {
        int range;
        std::vector<Fired> order;
        int most;
    };
    const Case cases[] = {
        // 400 * 20 + 300 * 18 + 200 * 13; the anti-drones score nothing here.
        {6, {{"P4", 400}, {"TR", 300}, {"HB", 200}, {"ADD", 100}}, 16000},
        // 60 * 1 + 30 * 4 + 10 * 1, with many misses.
        {26, {{"P1", 60}, {"HB", 30}, {"ADD", 0}, {"P2", 10}}, 190},
        // 300 * 4 + 200 * 8: the anti-drones hit at 3 but do no damage.
        {3, {{"ADD", 500}, {"DI", 300}, {"PT", 200}}, 2800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.range, c.order));
        const VolleyOdds odds = OddsOf(c.range, Order(c.order));
        ASSERT_EQ(odds.status, OddsStatus::Exact);
        ASSERT_EQ(odds.MaxDamage(), c.most);
        EXPECT_EQ(odds.atLeast[0], 1.0);
        double mean = 0, squares = 0;  // E[X] = sum of P(X >= k); E[X^2] = sum of (2k - 1) P(X >= k)
        for (std::size_t k = 1; k < odds.atLeast.size(); ++k) {
            ASSERT_LE(odds.atLeast[k], odds.atLeast[k - 1]) << k;
            ASSERT_GE(odds.atLeast[k], 0.0) << k;
            mean += odds.atLeast[k];
            squares += static_cast<double>(2 * k - 1) * odds.atLeast[k];
        }
        EXPECT_NEAR(1 - odds.atLeast[1], odds.noDamage, Exact);
        double entries = 0;
        for (const EntryOdds& entry : odds.entries) entries += entry.expectedDamage;
        EXPECT_NEAR(odds.expectedDamage, entries, Exact * entries);
        EXPECT_NEAR(mean, entries, Exact * entries);
        EXPECT_NEAR(odds.sd * odds.sd, squares - mean * mean, 1e-12 * squares);
    }
}

}  // namespace
}  // namespace kemi::test
