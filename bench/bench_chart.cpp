// The main screen through the terminal console into a pseudo-terminal: CPU
// time and bytes for one impulse step (DrawChart and the screen shown),
// against a full repaint of the same screen; and the CPU the real program
// uses while it waits for a key at the main screen.
#include <benchmark/benchmark.h>

#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "movement/chart.h"
#include "movement/schedule.h"
#include "movement/speeds.h"
#include "pagedisp/colour_scheme.h"
#include "pty_harness.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "terminal/terminal_console.h"

namespace {

using kemi::bench::PtyHarness;
using namespace kemi;

struct ProgramOnPty {
    PtyHarness pty;
    std::unique_ptr<terminal::TerminalConsole> console;

    ProgramOnPty() {
        terminal::TerminalConsole::Setup setup;
        setup.in = pty.In();
        setup.out = pty.Out();
        setup.termType = "xterm-256color";
        setup.handleSignals = false;
        console = std::make_unique<terminal::TerminalConsole>(std::move(setup));
        screen::UseConsole(*console);
        shell::InitUnits();
        pagedisp::UseColourScheme();
        screen::CursorOff();
    }

    // Shows the screen as it stands now; gives the bytes it took.
    std::uint64_t ShowAndCount() {
        pty.Sync();
        const std::uint64_t before = pty.BytesOut();
        screen::ShowScreen();
        pty.Sync();
        return pty.BytesOut() - before;
    }
};

// One impulse forward on the chart; after impulse 32 the turn starts again.
void StepChart() {
    if (movement::CurrentImpulse == 32) {
        movement::CurrentImpulse = 0;
        movement::MovesMade.fill(0);
    }
    movement::DrawChart();
}

void BM_ImpulseStep(benchmark::State& state) {
    ProgramOnPty p;
    for (int s : {1, 3, 5, 8, 10, 12, 16, 20, 24, 31, 32}) movement::SpeedList[s] = true;

    // The yardstick: the main screen painted over a screen unlike it in every cell.
    screen::ClearArea(1, 1, 80, 25, 0, 7);
    p.ShowAndCount();
    movement::DrawMainScreen();
    StepChart();
    const std::uint64_t fullBytes = p.ShowAndCount();

    const std::uint64_t before = p.pty.BytesOut();
    for (auto _ : state) {
        StepChart();
        screen::ShowScreen();
        state.PauseTiming();
        p.pty.Sync();
        state.ResumeTiming();
    }
    p.pty.Sync();
    const std::uint64_t stepBytes = p.pty.BytesOut() - before;
    const double perStep = static_cast<double>(stepBytes) / static_cast<double>(state.iterations());
    state.counters["bytes_per_step"] = perStep;
    state.counters["full_repaint_bytes"] = static_cast<double>(fullBytes);
    state.counters["step_vs_full_percent"] = 100.0 * perStep / static_cast<double>(fullBytes);
    p.console->Restore();
}
BENCHMARK(BM_ImpulseStep);

// ---- Idle CPU of the real program ------------------------------------------------

std::filesystem::path KemiBesideThisProgram() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kemi";
}

// User and system CPU of a process so far, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which stands in parentheses.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// Reads what the program writes until the text has come or the time is up.
bool ReadUntil(int master, const std::string& text, std::string& seen, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[65536];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 50) > 0) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
            if (n <= 0) return false;
        }
        if (seen.find(text) != std::string::npos) return true;
    }
    return false;
}

void Drain(int master, std::chrono::seconds duration) {
    std::string ignored;
    ReadUntil(master, "\x01never\x01", ignored, duration);
}

void BM_IdleAtMainScreen(benchmark::State& state) {
    const std::filesystem::path kemi = KemiBesideThisProgram();
    if (!std::filesystem::exists(kemi)) {
        state.SkipWithError("no kemi beside the benchmark");
        return;
    }
    for (auto _ : state) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        int master = -1;
        const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
        if (pid < 0) {
            state.SkipWithError("forkpty failed");
            return;
        }
        if (pid == 0) {
            setenv("TERM", "xterm-256color", 1);
            execl(kemi.c_str(), "kemi", "C", "--seed", "1", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string seen;
        bool ready = ReadUntil(master, "speeds", seen, std::chrono::seconds(15));
        if (ready) {
            const std::string speeds = "3 16\r";
            ready = write(master, speeds.data(), speeds.size()) == static_cast<ssize_t>(speeds.size()) &&
                    ReadUntil(master, "IMPULSE", seen, std::chrono::seconds(5));
        }
        if (ready) {
            Drain(master, std::chrono::seconds(1));  // let the screen settle
            const long before = CpuTicks(pid);
            const auto start = std::chrono::steady_clock::now();
            Drain(master, std::chrono::seconds(10));
            const long ticks = CpuTicks(pid) - before;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.counters["idle_cpu_percent"] =
                100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
        }
        kill(pid, SIGTERM);
        Drain(master, std::chrono::seconds(1));
        waitpid(pid, nullptr, 0);
        close(master);
        if (!ready) state.SkipWithError("kemi did not reach the main screen");
    }
}
BENCHMARK(BM_IdleAtMainScreen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
