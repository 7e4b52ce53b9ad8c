// The odds of any order against what the charts say: every chance in
// [0, 1], the chances of the volley's damage summing to 1 within 1e-9, and
// the mean and the spread of that law equal to those the charts give shot by
// shot, as the weapons page fires them (every face of the die, or both dice
// of a hellbore, through FireShot). Orders outside the rules are refused,
// never worked out.
//
// The input: a byte of range (0 to 100; above that, now and then, one
// outside the rules), then entries of two bytes: the weapon (1 to 21 in the
// table; 0 or above 21 outside it) and the count (0 to 63, or with the top
// bit a count past the shot limit).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "rules/odds.h"
#include "rules/volley.h"
#include "rules/weapons.h"

namespace {

using namespace kemi::combat;

[[noreturn]] void Broken(const char* what, double got, double want) {
    std::fprintf(stderr, "odds: %s: %.17g, the charts say %.17g\n", what, got, want);
    std::abort();
}

bool Near(double got, double want, double scale) { return std::fabs(got - want) <= 1e-9 * std::max(1.0, scale); }

// One shot of the weapon at the range, as the page fires it, over every
// roll of its dice: the chance that it hits, its mean damage and its
// variance (from whole sums, so that nothing cancels).
struct ShotMoments {
    double hit = 0, mean = 0, variance = 0;
};

ShotMoments FromTheCharts(int weapon, int range) {
    const ResultRule& rule = Weapon(weapon).rule;
    const bool twoDice = rule.dice == 2;
    const bool marksOnly = !rule.doesDamage;
    const int rolls = twoDice ? 36 : 6;
    std::int64_t hits = 0, sum = 0, squares = 0;
    for (int roll = 0; roll < rolls; ++roll) {
        std::array<int, 2> dice = {roll % 6 + 1, roll / 6 + 1};
        int next = 0;
        const Shot shot = FireShot(weapon, range, [&] { return dice[next++ % 2]; });
        const std::int64_t damage = marksOnly ? 0 : shot.result;
        hits += shot.Hit() ? 1 : 0;
        sum += damage;
        squares += damage * damage;
    }
    ShotMoments m;
    m.hit = static_cast<double>(hits) / rolls;
    m.mean = static_cast<double>(sum) / rolls;
    m.variance = static_cast<double>(rolls * squares - sum * sum) / (rolls * rolls);
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int range = data[0] <= 200 ? data[0] % (MaxRange + 1) : MaxRange + data[0] - 200;
    std::vector<OddsEntry> entries;
    bool inTable = true;
    for (std::size_t i = 1; i + 1 < size && entries.size() < 12; i += 2) {
        OddsEntry entry;
        entry.weapon = data[i] % 24;
        entry.count = (data[i + 1] & 128) != 0 ? MaxOddsShots + data[i + 1] : data[i + 1] & 63;
        inTable = inTable && entry.weapon >= 1 && entry.weapon <= WeaponCount;
        entries.push_back(entry);
    }

    const VolleyOdds odds = OddsOf(range, entries);
    if (odds.shots != ShotsIn(entries)) Broken("the shots counted", odds.shots, ShotsIn(entries));
    if (!inTable || range > MaxRange) {
        if (odds.status != OddsStatus::BadOrder) Broken("an order outside the rules was worked out", range, 0);
        return 0;
    }
    if (odds.shots > MaxOddsShots) {
        if (odds.status != OddsStatus::TooManyShots) Broken("an order past the shot limit was worked out", odds.shots, 0);
        return 0;
    }
    if (odds.status != OddsStatus::Exact) Broken("an order in the rules was refused", range, 0);

    // Each entry against its chart.
    double mean = 0, variance = 0;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const ShotMoments shot = FromTheCharts(entries[e].weapon, range);
        const EntryOdds& line = odds.entries.at(e);
        const int count = entries[e].count;
        if (line.hitChance < 0 || line.hitChance > 1) Broken("a hit chance outside [0, 1]", line.hitChance, shot.hit);
        if (!Near(line.hitChance, shot.hit, 1)) Broken("an entry's hit chance", line.hitChance, shot.hit);
        if (!Near(line.expectedHits, count * shot.hit, count)) Broken("an entry's expected hits", line.expectedHits, count * shot.hit);
        if (!Near(line.expectedDamage, count * shot.mean, count * shot.mean))
            Broken("an entry's expected damage", line.expectedDamage, count * shot.mean);
        mean += count * shot.mean;
        variance += count * shot.variance;
    }
    if (!Near(odds.expectedDamage, mean, mean)) Broken("the expected damage", odds.expectedDamage, mean);
    if (!Near(odds.sd, std::sqrt(variance), std::sqrt(variance))) Broken("the spread", odds.sd, std::sqrt(variance));

    // The law of the damage.
    const std::vector<double>& atLeast = odds.atLeast;
    if (atLeast.empty() || atLeast[0] != 1.0) Broken("the chance of at least 0 damage", atLeast.empty() ? -1 : atLeast[0], 1);
    for (std::size_t k = 0; k < atLeast.size(); ++k) {
        if (!(atLeast[k] >= 0 && atLeast[k] <= 1)) Broken("a chance outside [0, 1]", atLeast[k], k);
        if (k > 0 && atLeast[k] > atLeast[k - 1]) Broken("a chance of at least more damage that is larger", atLeast[k], atLeast[k - 1]);
    }
    if (!(odds.noDamage >= 0 && odds.noDamage <= 1)) Broken("the chance of no damage outside [0, 1]", odds.noDamage, 0);
    const double some = atLeast.size() > 1 ? atLeast[1] : 0.0;
    if (!Near(odds.noDamage + some, 1.0, 1)) Broken("the chances summing to", odds.noDamage + some, 1);
    double lawMean = 0, lawSquare = 0;
    for (std::size_t k = 1; k < atLeast.size(); ++k) {
        lawMean += atLeast[k];
        lawSquare += (2.0 * static_cast<double>(k) - 1) * atLeast[k];
    }
    if (!Near(lawMean, mean, mean)) Broken("the mean of the law", lawMean, mean);
    const double lawVariance = lawSquare - lawMean * lawMean;
    if (!Near(lawVariance, variance, lawSquare)) Broken("the variance of the law", lawVariance, variance);
    return 0;
}
