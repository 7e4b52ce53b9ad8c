// The odds of a volley. One shot of an entry has at most six damage values
// (two for a hellbore), each with a chance of a sixth or a thirty-sixth of the
// dice. The law of the volley's damage is built shot by shot: each shot
// spreads the chances so far over its few values. Every step adds products of
// non-negative numbers, so nothing cancels and every chance keeps its relative
// precision (still about 1e-13 of itself after a thousand shots); a product of
// Fourier transforms would be quicker but would leave noise of a fixed size in
// every chance, the small ones included. The means and the variance come from
// the charts in whole numbers, rounded once.
#include "rules/odds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "rules/weapons.h"

namespace kemi::combat {

namespace {

// The law of one shot: its distinct damage values, ascending, with their
// weights out of `outOf` (6 rolls of one die, or 36 of two), and the number of
// those rolls that hit.
struct ShotLaw {
    int outOf = 6;
    int hitWeight = 0;
    std::size_t kinds = 0;
    std::array<int, FaceCount> value{};
    std::array<int, FaceCount> weight{};

    void Add(int damage, int w) {
        if (w == 0) return;
        std::size_t i = 0;
        while (i < kinds && value[i] < damage) ++i;
        if (i < kinds && value[i] == damage) {
            weight[i] += w;
            return;
        }
        for (std::size_t j = kinds; j > i; --j) {
            value[j] = value[j - 1];
            weight[j] = weight[j - 1];
        }
        value[i] = damage;
        weight[i] = w;
        ++kinds;
    }
    int Least() const { return value[0]; }
    int Most() const { return value[kinds - 1]; }
    // The mean, times 36, and the variance, times 36 * 36: whole numbers.
    std::int64_t Mean36() const {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < kinds; ++i) sum += std::int64_t{value[i]} * weight[i];
        return sum * (36 / outOf);
    }
    std::int64_t Variance1296() const {
        std::int64_t sum = 0, squares = 0;
        for (std::size_t i = 0; i < kinds; ++i) {
            const std::int64_t v = value[i];
            sum += v * weight[i];
            squares += v * v * weight[i];
        }
        const std::int64_t scale = 36 / outOf;
        return (outOf * squares - sum * sum) * scale * scale;
    }
};

// The rolls of two dice, out of 36, whose total is at most `most`.
int TwoDiceAtMost(int most) {
    int rolls = 0;
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            if (a + b <= most) ++rolls;
    return rolls;
}

ShotLaw LawOf(int weapon, int range, const ChartTable& charts) {
    const int bracket = BracketFor(weapon, range, charts);
    const ResultRule& rule = Weapon(weapon, charts).rule;
    ShotLaw law;
    if (rule.dice == 2) {
        const int damage = Result(weapon, bracket, 1, charts);
        const int hitting = damage > 0 ? TwoDiceAtMost(Result(weapon, bracket, 2, charts)) : 0;
        law.outOf = 36;
        law.hitWeight = hitting;
        law.Add(damage, hitting);
        law.Add(0, 36 - hitting);
        return law;
    }
    const bool marksOnly = !rule.doesDamage;
    for (int face = 1; face <= FaceCount; ++face) {
        const int result = Result(weapon, bracket, face, charts);
        if (result > 0) ++law.hitWeight;
        law.Add(marksOnly ? 0 : result, 1);
    }
    return law;
}

// Chances below the smallest normal double are dropped: a double holds them
// only with lost precision, and working on them is slow on common machines.
constexpr double Tiny = std::numeric_limits<double>::min();

// One shot: to[s] = the sum of chance[i] * from[s - value[i]] for s in lo..hi.
// `from` is 0 wherever it was not written, its margins included. Two totals
// at a time, with the values spelled out, so that the compiler can pair them.
template <std::size_t... I>
void Spread(const double* from, double* to, int lo, int hi, const ShotLaw& law, std::index_sequence<I...>) {
    const std::array<int, sizeof...(I)> value = {law.value[I]...};
    const std::array<double, sizeof...(I)> chance = {static_cast<double>(law.weight[I]) / law.outOf...};
    int s = lo;
    for (; s < hi; s += 2) {
        double even = 0, odd = 0;
        ((even += chance[I] * from[s - value[I]], odd += chance[I] * from[s + 1 - value[I]]), ...);
        to[s] = even < Tiny ? 0.0 : even;
        to[s + 1] = odd < Tiny ? 0.0 : odd;
    }
    if (s == hi) {
        double sum = 0;
        ((sum += chance[I] * from[s - value[I]]), ...);
        to[s] = sum < Tiny ? 0.0 : sum;
    }
}

void SpreadShot(const double* from, double* to, int lo, int hi, const ShotLaw& law) {
    switch (law.kinds) {
        case 1: Spread(from, to, lo, hi, law, std::make_index_sequence<1>()); break;
        case 2: Spread(from, to, lo, hi, law, std::make_index_sequence<2>()); break;
        case 3: Spread(from, to, lo, hi, law, std::make_index_sequence<3>()); break;
        case 4: Spread(from, to, lo, hi, law, std::make_index_sequence<4>()); break;
        case 5: Spread(from, to, lo, hi, law, std::make_index_sequence<5>()); break;
        default: Spread(from, to, lo, hi, law, std::make_index_sequence<6>()); break;
    }
}

// The chance of each damage total 0..most after every shot of every entry;
// laws[e] is the law of one shot of entries[e].
std::vector<double> DamageLaw(std::span<const ShotLaw> laws, std::span<const OddsEntry> entries, int most) {
    int margin = 0;
    for (const ShotLaw& law : laws) margin = std::max(margin, law.Most());
    // Two buffers with a margin of zeros below 0 and above the most, so that
    // every read of a shot stays inside them.
    const std::size_t size = static_cast<std::size_t>(most + 1 + 2 * margin);
    std::vector<double> a(size, 0.0), b(size, 0.0);
    double* cur = a.data() + margin;
    double* next = b.data() + margin;
    cur[0] = 1.0;
    int lo = 0, hi = 0;          // cur is 0 outside lo..hi
    int nextLo = 0, nextHi = -1;  // next is 0 outside nextLo..nextHi
    for (std::size_t e = 0; e < laws.size(); ++e) {
        const ShotLaw& law = laws[e];
        if (law.kinds == 1 && law.value[0] == 0) continue;  // never does damage
        for (int shot = 0; shot < entries[e].count; ++shot) {
            const int newLo = lo + law.Least(), newHi = hi + law.Most();
            for (int s = nextLo; s <= std::min(nextHi, newLo - 1); ++s) next[s] = 0.0;
            for (int s = std::max(nextLo, newHi + 1); s <= nextHi; ++s) next[s] = 0.0;
            SpreadShot(cur, next, newLo, newHi, law);
            std::swap(cur, next);
            nextLo = lo;
            nextHi = hi;
            lo = newLo;
            hi = newHi;
            while (lo < hi && cur[lo] == 0.0) ++lo;
            while (hi > lo && cur[hi] == 0.0) --hi;
        }
    }
    return std::vector<double>(cur, cur + most + 1);
}

// atLeast[k] for k = 0..most: sums from the top, so that small tails keep
// their precision, with a compensation term, so that tens of thousands of terms
// lose no more than a unit or two in the last place; held non-increasing and
// at most 1.
std::vector<double> TailSums(const std::vector<double>& law) {
    std::vector<double> atLeast(law.size(), 0.0);
    double sum = 0, lost = 0, above = 0;
    for (std::size_t k = law.size(); k-- > 1;) {
        const double x = law[k];
        const double t = sum + x;
        lost += sum >= x ? (sum - t) + x : (x - t) + sum;  // both are 0 or more
        sum = t;
        above = std::min(1.0, std::max(above, sum + lost));
        atLeast[k] = above;
    }
    atLeast[0] = 1.0;
    return atLeast;
}

}  // namespace

std::int64_t ShotsIn(std::span<const OddsEntry> entries) {
    std::int64_t shots = 0;
    for (const OddsEntry& entry : entries) shots += std::max(entry.count, 0);
    return shots;
}

bool EntriesInTable(std::span<const OddsEntry> entries, const ChartTable& charts) {
    return std::all_of(entries.begin(), entries.end(), [&](const OddsEntry& entry) {
        return entry.weapon >= 1 && entry.weapon <= charts.Count() && entry.count >= 0;
    });
}

VolleyOdds OddsOf(int range, std::span<const OddsEntry> entries, const ChartTable& charts) {
    VolleyOdds odds;
    odds.range = range;
    odds.shots = ShotsIn(entries);
    if (range < 0 || range > MaxRange || !EntriesInTable(entries, charts)) {
        odds.status = OddsStatus::BadOrder;
        return odds;
    }
    if (odds.shots > MaxOddsShots) {
        odds.status = OddsStatus::TooManyShots;
        return odds;
    }

    std::vector<ShotLaw> laws;
    std::int64_t mean36 = 0, variance1296 = 0;
    int most = 0;
    for (const OddsEntry& entry : entries) {
        const ShotLaw law = LawOf(entry.weapon, range, charts);
        EntryOdds line;
        line.weapon = entry.weapon;
        line.count = entry.count;
        line.hitChance = static_cast<double>(law.hitWeight) / law.outOf;
        line.expectedHits = static_cast<double>(std::int64_t{entry.count} * law.hitWeight) / law.outOf;
        line.expectedDamage = static_cast<double>(entry.count * law.Mean36()) / 36;
        odds.entries.push_back(line);
        mean36 += entry.count * law.Mean36();
        variance1296 += entry.count * law.Variance1296();
        most += entry.count * law.Most();
        laws.push_back(law);
    }
    odds.expectedDamage = static_cast<double>(mean36) / 36;
    odds.sd = std::sqrt(static_cast<double>(variance1296) / 1296);

    const std::vector<double> law = DamageLaw(laws, entries, most);
    odds.noDamage = law[0];
    odds.atLeast = TailSums(law);
    return odds;
}

}  // namespace kemi::combat
