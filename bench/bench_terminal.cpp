// Frames shown through the terminal console into a pseudo-terminal: the
// bytes sent and the CPU time per frame, for a change of one row and for a
// repaint of every cell. And the real kemi on a pseudo-terminal: the CPU
// time of X (the next impulse and its movement noise) from the key to the
// screen, and how soon kemi answers a key after a long burst of keys or a
// paste.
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
namespace screen = kemi::screen;
const screen::View NoView{};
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
        console->Show(screen::Frame{frame, Cursor, NoView});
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
    for (auto _ : state) t.console->Show(screen::Frame{frames[i++ & 1], ConsoleOnPty::Cursor, NoView});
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
    for (auto _ : state) t.console->Show(screen::Frame{frames[i++ & 1], ConsoleOnPty::Cursor, NoView});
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
// time from the key typed to kemi quiet: the process's (all threads) and
// the main thread's (without the sound thread, which plays the movement
// noise where there is a sound device).
void BM_NextImpulseKeyCpu(benchmark::State& state) {
    std::int64_t ns = 0, mainNs = 0;
    int keys = 0;
    for (auto _ : state) {
        const auto kemi = OnChart(state);
        if (!kemi) return;
        for (int round = 0; round < 10; ++round) {
            for (int impulse = 1; impulse < 32; ++impulse) {
                const std::int64_t before = kemi->CpuNs(), mainBefore = kemi->MainThreadCpuNs();
                kemi->Type("x");
                if (!kemi->WaitQuiet(20ms, 5s)) {
                    state.SkipWithError("kemi did not answer X");
                    return;
                }
                ns += kemi->CpuNs() - before;
                mainNs += kemi->MainThreadCpuNs() - mainBefore;
                ++keys;
            }
            kemi->Type("7");
            kemi->WaitQuiet(20ms, 5s);
        }
    }
    state.counters["cpu_ms_per_key"] = static_cast<double>(ns) / 1e6 / keys;
    state.counters["main_thread_cpu_ms_per_key"] = static_cast<double>(mainNs) / 1e6 / keys;
}
BENCHMARK(BM_NextImpulseKeyCpu)->Iterations(1)->Unit(benchmark::kSecond);

// A burst of keys typed at once (held keys, a paste) on one of kemi's
// screens, then one more key: the time from the last byte of the burst to
// the answer to that key.
struct Burst {
    const char* opens;      // typed on the chart first ("": none)
    const char* opened;     // the text of the screen it opens
    std::string keys;       // the burst
    const char* next;       // the key after it
    const char* answer;     // a text of the screen that answers it
};

std::string Repeated(const std::string& piece, std::size_t length) {
    std::string text;
    while (text.size() < length) text += piece;
    return text;
}

void BM_AnswerAfterBurst(benchmark::State& state, const Burst& burst) {
    double seconds = 0;
    for (auto _ : state) {
        const auto kemi = OnChart(state);
        if (!kemi) return;
        if (*burst.opens != '\0') {
            kemi->Type(burst.opens);
            if (!kemi->WaitFor(burst.opened, 5s) || !kemi->WaitQuiet(50ms, 5s)) {
                state.SkipWithError("the screen for the burst did not open");
                return;
            }
        }
        kemi->Type(burst.keys);
        const auto lastByte = KemiProcess::Clock::now();
        kemi->Type(burst.next);
        if (!kemi->WaitFor(burst.answer, 60s)) {
            state.SkipWithError("no answer to the key after the burst");
            return;
        }
        seconds = std::chrono::duration<double>(KemiProcess::Clock::now() - lastByte).count();
    }
    state.counters["answer_ms_after_burst"] = seconds * 1000;
}
// 10,000 keys on the chart: X and L in turn (the next and the previous
// impulse: a new chart and the movement noise for each), or a key without a
// command (the error chirp for each); then D.
BENCHMARK_CAPTURE(BM_AnswerAfterBurst, chart_steps, Burst{"", "", Repeated("xl", 10'000), "d", "Roll how many dice?"})
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AnswerAfterBurst, chart_chirps, Burst{"", "", Repeated("z", 10'000), "d", "Roll how many dice?"})
    ->Iterations(1)->Unit(benchmark::kSecond);
// 100 kB pasted into the fire order (each character past its 40 beeps),
// then Enter.
BENCHMARK_CAPTURE(BM_AnswerAfterBurst, fire_order_paste,
                  Burst{"w", "Enter the range", "10 P1" + std::string(100'000, ' '), "\r", "Press a key"})
    ->Iterations(1)->Unit(benchmark::kSecond);
// 10 kB typed into the speeds to add (each character past its 63 beeps),
// then Enter.
BENCHMARK_CAPTURE(BM_AnswerAfterBurst, speed_entry_typing,
                  Burst{"a", "Enter new speeds", Repeated("12 ", 10'000), "\r", "IMPULSE"})
    ->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
