// The exact odds of a volley: CPU time for 10, 100 and 1,000 shots of the
// weapons whose shots reach furthest. P4 at range 6 scores 20, 15, 12, 11, 10
// or 9 (six values up to 20); TR at range 6 scores 18 down to 3 (the widest
// spread of one shot, so the most work per shot); HBO at range 0 scores 30 or
// nothing (the largest single result, a two-dice weapon). Over the span
// 0-30, through the command line's own path (the order read, every range
// worked out, the table, the JSON or the chart written): 50 and 1,000 TR.
#include <benchmark/benchmark.h>

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

#include "cli/answers.h"
#include "rules/odds.h"
#include "rules/odds_span.h"
#include "rules/weapons.h"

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

// Takes what is written and forgets it.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// kemi --odds 0-30 NTR: as text, as JSON, or as text with --plot.
void BM_OddsSpanAnswer(benchmark::State& state, kemi::cli::Format format, bool plot) {
    const std::string order = "0-30 " + std::to_string(state.range(0)) + "TR";
    Discard discard;
    std::ostream out(&discard), err(&discard);
    std::string svg;
    kemi::cli::OddsOptions options;
    if (plot) options.plot = &svg;
    for (auto _ : state) {
        const int status = kemi::cli::AnswerOdds(order, format, out, err, options);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["chart_bytes"] = static_cast<double>(svg.size());
}

BENCHMARK_CAPTURE(BM_OddsSpanAnswer, text, kemi::cli::Format::Text, false)
    ->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OddsSpanAnswer, json, kemi::cli::Format::Json, false)
    ->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OddsSpanAnswer, text_and_plot, kemi::cli::Format::Text, true)
    ->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
