// The exact odds of a volley: CPU time for 10, 100 and 1,000 shots of the
// weapons whose shots reach furthest. P4 at range 6 scores 20, 15, 12, 11, 10
// or 9 (six values up to 20); TR at range 6 scores 18 down to 3 (the widest
// spread of one shot, so the most work per shot); HBO at range 0 scores 30 or
// nothing (the largest single result, a two-dice weapon).
#include <benchmark/benchmark.h>

#include <array>

#include "combat/odds.h"
#include "combat/weapons.h"

namespace {

using namespace kemi::combat;

void BM_Odds(benchmark::State& state, const char* code, int range) {
    const std::array<OddsEntry, 1> order = {OddsEntry{*FindWeapon(code), static_cast<int>(state.range(0))}};
    for (auto _ : state) {
        VolleyOdds odds = OddsOf(range, order);
        benchmark::DoNotOptimize(odds.atLeast.data());
        benchmark::ClobberMemory();
    }
    state.counters["most_damage"] = static_cast<double>(OddsOf(range, order).MaxDamage());
}

BENCHMARK_CAPTURE(BM_Odds, P4_at_6, "P4", 6)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Odds, TR_at_6, "TR", 6)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Odds, HBO_at_0, "HBO", 0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
