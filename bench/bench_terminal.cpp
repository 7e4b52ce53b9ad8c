// Frames shown through the terminal console into a pseudo-terminal: the
// bytes sent and the CPU time per frame, for a change of one row and for a
// repaint of every cell. And the real kemi on a pseudo-terminal: the CPU
// time of X (the next impulse and its movement noise) from the key to the
// screen, and how soon kemi answers a key after a long burst of keys.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kemi_process.h"
#include "pty_harness.h"
#include "screen/console.h"
#include "terminal/terminal_console.h"

namespace {

using kemi::bench::KemiProcess;
using kemi::bench::PtyHarness;
using namespace std::chrono_literals;
using kemi::screen::CursorShape;
using kemi::screen::CursorState;
using kemi::screen::ScreenCols;
using kemi::screen::ScreenRows;
using kemi::screen::VideoBuffer;
using kemi::terminal::TerminalConsole;

// A console on its own pseudo-terminal, as a 256-colour terminal.
struct ConsoleOnPty {
    PtyHarness pty;
    std::unique_ptr<TerminalConsole> console;

    ConsoleOnPty() {
        TerminalConsole::Setup setup;
        setup.in = pty.In();
        setup.out = pty.Out();
        setup.termType = "xterm-256color";
        setup.handleSignals = false;
        console = std::make_unique<TerminalConsole>(std::move(setup));
    }

    // Shows the frame; gives the bytes it took.
    std::uint64_t ShowAndCount(const VideoBuffer& frame) {
        pty.Sync();
        const std::uint64_t before = pty.BytesOut();
        console->Show(frame, Cursor);
        pty.Sync();
        return pty.BytesOut() - before;
    }

    static constexpr CursorState Cursor{1, 1, CursorShape::Hidden};
};

// A busy screen: text in runs of colours like the program's pages. The two
// variants differ in every cell, character and colours.
VideoBuffer Busy(int variant) {
    VideoBuffer frame;
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int col = 1; col <= ScreenCols; ++col) {
            const int fore = (col / 8 + row + variant * 5) % 16;
            const int back = (row / 3 + variant * 3) % 8;
            frame.At(col, row).ch = static_cast<std::uint8_t>('A' + (row * 7 + col + variant * 13) % 26);
            frame.At(col, row).attr = static_cast<std::uint8_t>(back * 16 + (fore == back ? 15 : fore));
        }
    }
    return frame;
}

// The same screen with row 12 replaced (a line of the movers list, say).
VideoBuffer WithRowChanged(VideoBuffer frame, int variant) {
    for (int col = 1; col <= ScreenCols; ++col) {
        frame.At(col, 12).ch = static_cast<std::uint8_t>(variant == 0 ? 0xDB : '0' + col % 10);
        frame.At(col, 12).attr = static_cast<std::uint8_t>(variant == 0 ? 0x1E : 0x4F);
    }
    return frame;
}

void ReportBytes(benchmark::State& state, ConsoleOnPty& t, std::uint64_t before) {
    t.pty.Sync();
    const double perFrame = static_cast<double>(t.pty.BytesOut() - before) / static_cast<double>(state.iterations());
    state.counters["bytes_per_frame"] = perFrame;
    state.SetBytesProcessed(static_cast<std::int64_t>(t.pty.BytesOut() - before));
}

void BM_FullRepaint(benchmark::State& state) {
    ConsoleOnPty t;
    const VideoBuffer frames[2] = {Busy(0), Busy(1)};
    t.ShowAndCount(frames[0]);
    const std::uint64_t before = t.pty.BytesOut();
    int i = 1;
    for (auto _ : state) t.console->Show(frames[i++ & 1], ConsoleOnPty::Cursor);
    ReportBytes(state, t, before);
}
BENCHMARK(BM_FullRepaint);

void BM_OneRowChange(benchmark::State& state) {
    ConsoleOnPty t;
    const VideoBuffer base = Busy(0);
    const VideoBuffer frames[2] = {WithRowChanged(base, 0), WithRowChanged(base, 1)};
    // The yardstick: one full repaint on the same console.
    t.ShowAndCount(Busy(1));
    const std::uint64_t fullBytes = t.ShowAndCount(base);
    t.ShowAndCount(frames[0]);
    const std::uint64_t before = t.pty.BytesOut();
    int i = 1;
    for (auto _ : state) t.console->Show(frames[i++ & 1], ConsoleOnPty::Cursor);
    ReportBytes(state, t, before);
    state.counters["full_repaint_bytes"] = static_cast<double>(fullBytes);
    state.counters["one_row_vs_full"] = state.counters["bytes_per_frame"] / static_cast<double>(fullBytes);
}
BENCHMARK(BM_OneRowChange);

// ---- The real kemi -----------------------------------------------------------

// kemi on the chart of impulse 1 of a turn with speeds 3 and 16; nothing
// (the benchmark marked as failed) when it does not get there.
std::unique_ptr<KemiProcess> OnChart(benchmark::State& state) {
    auto kemi = std::make_unique<KemiProcess>(std::vector<std::string>{"C", "--seed", "1"});
    if (kemi->WaitFor("speeds", 15s)) {
        kemi->Type("3 16\r");
        if (kemi->WaitFor("IMPULSE", 5s) && kemi->WaitQuiet(50ms, 5s)) return kemi;
    }
    state.SkipWithError("kemi did not reach the chart");
    return nullptr;
}

// X on impulses 1 to 31, each answered before the next (the screen written
// and kemi quiet again), then Home back to impulse 1, not counted. The CPU
// time is the process's, all threads, from the key typed to kemi quiet.
void BM_NextImpulseKeyCpu(benchmark::State& state) {
    std::int64_t ns = 0;
    int keys = 0;
    for (auto _ : state) {
        const auto kemi = OnChart(state);
        if (!kemi) return;
        for (int round = 0; round < 10; ++round) {
            for (int impulse = 1; impulse < 32; ++impulse) {
                const std::int64_t before = kemi->CpuNs();
                kemi->Type("x");
                if (!kemi->WaitQuiet(20ms, 5s)) {
                    state.SkipWithError("kemi did not answer X");
                    return;
                }
                ns += kemi->CpuNs() - before;
                ++keys;
            }
            kemi->Type("7");
            kemi->WaitQuiet(20ms, 5s);
        }
    }
    state.counters["cpu_ms_per_key"] = static_cast<double>(ns) / 1e6 / keys;
}
BENCHMARK(BM_NextImpulseKeyCpu)->Iterations(1)->Unit(benchmark::kSecond);

// 10,000 keys typed at once on the chart (held keys, a paste), then one
// more key: the time from the last byte of the burst to its answer (the
// dice question). The bursts: X and L in turn (the next and the previous
// impulse, a new chart and the movement noise for each), and a key without
// a command (the error chirp for each).
void BM_AnswerAfterBurst(benchmark::State& state, const char* pair) {
    std::string burst;
    while (burst.size() < 10'000) burst += pair;
    double seconds = 0;
    for (auto _ : state) {
        const auto kemi = OnChart(state);
        if (!kemi) return;
        kemi->Type(burst);
        const auto lastByte = KemiProcess::Clock::now();
        kemi->Type("d");
        if (!kemi->WaitFor("Roll how many dice?", 600s)) {
            state.SkipWithError("no answer to the key after the burst");
            return;
        }
        seconds = std::chrono::duration<double>(KemiProcess::Clock::now() - lastByte).count();
    }
    state.counters["answer_ms_after_burst"] = seconds * 1000;
}
BENCHMARK_CAPTURE(BM_AnswerAfterBurst, steps, "xl")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AnswerAfterBurst, chirps, "z")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
