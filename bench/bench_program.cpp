// The real kemi on a pseudo-terminal: the CPU it uses while it waits (in the
// line editor with its blinking cursor, and at the main screen), the time
// from its start to the first screen, and the most memory it holds over a
// turn with every command.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "aims.h"
#include "kemi_process.h"

namespace {

using kemi::bench::KemiProcess;
using namespace std::chrono_literals;

const std::vector<std::string> Arguments = {"C", "--seed", "1"};
constexpr auto IdleMeasured = 10s;

// The CPU kemi uses over IdleMeasured, as a percentage of one core: from
// utime + stime (clock ticks, so in steps of 0.1 % over 10 s) and from the
// scheduler's count in nanoseconds.
void MeasureIdle(benchmark::State& state, KemiProcess& kemi) {
    kemi.Drain(1000ms);  // let the screen settle
    const long ticksBefore = kemi.CpuTicks();
    const std::int64_t nsBefore = kemi.CpuNs();
    const auto start = KemiProcess::Clock::now();
    kemi.Drain(IdleMeasured);
    const long ticks = kemi.CpuTicks() - ticksBefore;
    const std::int64_t ns = kemi.CpuNs() - nsBefore;
    const double seconds = std::chrono::duration<double>(KemiProcess::Clock::now() - start).count();
    state.counters["idle_cpu_percent"] =
        100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    state.counters["idle_cpu_percent_sched"] = 100.0 * static_cast<double>(ns) / 1e9 / seconds;
}

// kemi started and waiting at the speed entry of the first turn; nothing
// (the benchmark marked as failed) when it does not get there.
std::unique_ptr<KemiProcess> AtSpeedEntry(benchmark::State& state) {
    auto kemi = std::make_unique<KemiProcess>(Arguments);
    if (kemi->WaitFor("speeds", 15s)) return kemi;
    state.SkipWithError("kemi did not reach the speed entry");
    return nullptr;
}

// The speed entry: the answer line waits with its cursor blinking.
void BM_IdleInLineEditor(benchmark::State& state) {
    for (auto _ : state) {
        const auto kemi = AtSpeedEntry(state);
        if (!kemi) return;
        MeasureIdle(state, *kemi);
    }
}
BENCHMARK(BM_IdleInLineEditor)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleAtMainScreen(benchmark::State& state) {
    for (auto _ : state) {
        const auto kemi = AtSpeedEntry(state);
        if (!kemi) return;
        kemi->Type("3 16\r");
        if (!kemi->WaitFor("IMPULSE", 5s)) {
            state.SkipWithError("kemi did not reach the main screen");
            return;
        }
        MeasureIdle(state, *kemi);
    }
}
BENCHMARK(BM_IdleAtMainScreen)->Iterations(1)->Unit(benchmark::kSecond);

// From the start of the process to the title banner on the terminal, before
// the title's hold: the wall time (least and median of the runs) and the CPU
// time kemi has used by then. Each run is paired with a hello world built
// with the same flags started the same way, to its line on the terminal:
// the floor of any program's start, which shows how busy the machine was.
void BM_StartUpToFirstScreen(benchmark::State& state) {
    constexpr int Runs = 21;
    constexpr double AimMs = 2;
    const std::string shade = "\xE2\x96\x91";  // the banner's light shade, as UTF-8
    const std::filesystem::path hello = KemiProcess::Path().parent_path() / "kemi_hello_world";
    std::vector<double> wallMs, cpuMs, floorMs;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            {
                KemiProcess floor({}, hello);
                if (!floor.WaitFor("hello", 10s)) {
                    state.SkipWithError("the hello world did not write its line");
                    return;
                }
                floorMs.push_back(
                    std::chrono::duration<double, std::milli>(KemiProcess::Clock::now() - floor.Started()).count());
            }
            KemiProcess kemi(Arguments);
            if (!kemi.WaitFor(shade, 10s)) {
                state.SkipWithError("kemi did not show its title");
                return;
            }
            wallMs.push_back(std::chrono::duration<double, std::milli>(KemiProcess::Clock::now() - kemi.Started()).count());
            cpuMs.push_back(static_cast<double>(kemi.CpuNs()) / 1e6);
        }
    }
    const double median = kemi::bench::Median(wallMs);
    const double floorMedian = kemi::bench::Median(floorMs);
    state.counters["wall_ms_min"] = *std::min_element(wallMs.begin(), wallMs.end());
    state.counters["wall_ms_median"] = median;
    state.counters["cpu_ms_median"] = kemi::bench::Median(cpuMs);
    state.counters["hello_world_ms_median"] = floorMedian;
    state.SetLabel(kemi::bench::AgainstAim("median " + kemi::bench::Fixed(median, 2) + " ms of " + std::to_string(Runs) +
                                               " starts (a hello world's line " +
                                               kemi::bench::Fixed(floorMedian, 2) + " ms)",
                                           "under " + kemi::bench::Fixed(AimMs, 0) + " ms", median < AimMs));
}
BENCHMARK(BM_StartUpToFirstScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

// A turn with every command (speeds, steps, help, a volley, dice, internal
// damage, the last impulse, a new turn); then the most memory kemi held
// resident. Each key waits for a text of the screen it leads to (nothing:
// a short pause).
void BM_PeakMemory(benchmark::State& state) {
    struct Step {
        const char* keys;
        const char* shows;
    };
    constexpr Step Turn[] = {
        {"1 3 5 8 10 12 16 20 24 31 32\r", "IMPULSE"},
        {" ", ""}, {"x", ""}, {"x", ""},
        {"h", "Reading this help"}, {"\x1b", ""}, {" ", "IMPULSE"},
        {"w", "Enter the range"}, {"10 2P1 P2 4 DI\r", "Press"}, {" ", "IMPULSE"},
        {"d", "Roll how many dice?"}, {"6\r", "Die Rolls"}, {" ", "IMPULSE"},
        {"i", "How many points"}, {"5\r", "Internal Damage"}, {" ", "IMPULSE"},
        {"1", ""}, {"\x1b", "speeds"},
    };
    for (auto _ : state) {
        const auto kemi = AtSpeedEntry(state);
        if (!kemi) return;
        for (const Step& step : Turn) {
            kemi->Type(step.keys);
            if (*step.shows == '\0') {
                kemi->Drain(100ms);
            } else if (!kemi->WaitFor(step.shows, 5s)) {
                state.SkipWithError(("no \"" + std::string(step.shows) + "\" after a key").c_str());
                return;
            }
        }
        state.counters["peak_resident_kB"] = static_cast<double>(kemi->PeakResidentKb());
    }
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
