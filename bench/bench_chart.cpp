// The main screen through the terminal console into a pseudo-terminal: CPU
// time and bytes for one impulse step (a step, DrawChart and the screen shown),
// against a full repaint of the same screen; and the CPU time from a key
// typed to the screen shown.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "aims.h"
#include "pages/main_screen.h"
#include "rules/schedule.h"
#include "pagedisp/colour_scheme.h"
#include "pty_harness.h"
#include "screen/screen.h"
#include "shell/program.h"
#include "shell/shell.h"
#include "terminal/terminal_console.h"

namespace {

using kemi::bench::PtyHarness;
using namespace kemi;

struct ProgramOnPty {
    PtyHarness pty;
    std::unique_ptr<terminal::TerminalConsole> console;
    shell::Program program;

    static std::unique_ptr<terminal::TerminalConsole> OpenOn(PtyHarness& pty) {
        terminal::TerminalConsole::Setup setup;
        setup.in = pty.In();
        setup.out = pty.Out();
        setup.termType = "xterm-256color";
        setup.handleSignals = false;
        return std::make_unique<terminal::TerminalConsole>(std::move(setup));
    }

    ProgramOnPty() : console(OpenOn(pty)), program(*console) {
        program.pages.scheme = pagedisp::ColourScheme::Colour();
        shell::SeedDice(program, 1);
        program.screen.CursorOff();
    }

    // Shows the screen as it stands now; gives the bytes it took.
    std::uint64_t ShowAndCount() {
        pty.Sync();
        const std::uint64_t before = pty.BytesOut();
        program.screen.Show();
        pty.Sync();
        return pty.BytesOut() - before;
    }
};

// One impulse forward on the chart, drawn; after impulse 32 the turn starts
// again.
void StepChart(shell::Program& program) {
    movement::Turn& turn = program.turn;
    if (turn.impulse == movement::Impulses) turn = movement::TurnAt(turn.speeds, 0);
    movement::StepForward(turn);
    movement::DrawChart(program.screen, program.scheme(), turn);
}

// The chart as the main loop's next pass draws it after a command: a turn
// that has ended starts again on impulse 1 (without its speed entry).
void DrawPass(shell::Program& program) {
    movement::Turn& turn = program.turn;
    if (movement::TurnOver(turn)) turn = movement::TurnAt(turn.speeds, 1);
    movement::DrawChart(program.screen, program.scheme(), turn);
}

void ListSpeeds(movement::Turn& turn) {
    for (int s : {1, 3, 5, 8, 10, 12, 16, 20, 24, 31, 32}) movement::ListSpeed(turn, s, true);
}

void BM_ImpulseStep(benchmark::State& state) {
    ProgramOnPty p;
    movement::Turn& turn = p.program.turn;
    ListSpeeds(turn);

    // The yardstick: the main screen painted over a screen unlike it in every cell.
    p.program.screen.ClearArea(1, 1, 80, 25, 0, 7);
    p.ShowAndCount();
    movement::DrawMainScreen(p.program.screen, p.program.scheme());
    StepChart(p.program);
    const std::uint64_t fullBytes = p.ShowAndCount();

    const std::uint64_t before = p.pty.BytesOut();
    for (auto _ : state) {
        StepChart(p.program);
        p.program.screen.Show();
        state.PauseTiming();
        p.pty.Sync();
        state.ResumeTiming();
    }
    p.pty.Sync();
    const std::uint64_t stepBytes = p.pty.BytesOut() - before;
    const double perStep = static_cast<double>(stepBytes) / static_cast<double>(state.iterations());
    state.counters["bytes_per_step"] = perStep;
    state.counters["full_repaint_bytes"] = static_cast<double>(fullBytes);
    const double percent = 100.0 * perStep / static_cast<double>(fullBytes);
    state.counters["step_vs_full_percent"] = percent;
    constexpr double Aim = 15;
    state.SetLabel(bench::AgainstAim(bench::Fixed(percent, 1) + " % of a full repaint (256 colours)",
                                     "at most " + bench::Fixed(Aim, 0) + " %", percent <= Aim));
    p.console->Restore();
}
BENCHMARK(BM_ImpulseStep);

// From a key typed on the terminal to the screen shown: the key read
// through the terminal console, its command run, the chart drawn and the
// frame written, as one pass of the main loop. The figure is the CPU time
// per key (this thread only, not the terminal's side, which drains the
// pseudo-terminal while the clock is stopped):
// - End ("1") on impulse 1: the chart drawn on impulse 32, no sound;
// - "x": the next impulse, after the movement noise (50 tones of 1 ms, so
//   50 sleeps, which a silent console still waits out).
void BM_KeyToScreen(benchmark::State& state, const char* key, bool fromImpulseOne) {
    ProgramOnPty p;
    movement::Turn& turn = p.program.turn;
    ListSpeeds(turn);
    movement::DrawMainScreen(p.program.screen, p.program.scheme());
    StepChart(p.program);
    p.ShowAndCount();
    const std::uint64_t before = p.pty.BytesOut();
    std::uint64_t setUpBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (fromImpulseOne) {
            turn = movement::TurnAt(turn.speeds, 1);
            movement::DrawChart(p.program.screen, p.program.scheme(), turn);
            setUpBytes += p.ShowAndCount();
        }
        p.pty.Type(key);
        state.ResumeTiming();
        shell::DispatchKey(p.program);
        DrawPass(p.program);
        p.program.screen.Show();
        state.PauseTiming();
        p.pty.Sync();
        state.ResumeTiming();
    }
    state.counters["bytes_per_key"] = static_cast<double>(p.pty.BytesOut() - before - setUpBytes) /
                                      static_cast<double>(state.iterations());
    state.counters["cpu_per_key"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    p.console->Restore();
}
BENCHMARK_CAPTURE(BM_KeyToScreen, last_impulse, "1", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeyToScreen, next_impulse_with_noise, "x", false)->Unit(benchmark::kMicrosecond);

}  // namespace
