// The answers without a screen. --odds through the command line's own path
// (the order read, the odds worked out, the text or the JSON written) in
// CPU time, for 10, 100 and 1,000 shots of TR at range 6, whose one shot
// spreads widest (18 down to 3, six values: the most work per shot); and
// the real kemi from its start to its exit for --fire and for the largest
// --odds, wall and CPU time, the least of 15 runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/answers.h"
#include "kemi_process.h"

extern char** environ;

namespace {

using namespace kemi;

// Takes what is written and forgets it, as a pipe to a quick reader would.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_OddsAnswer(benchmark::State& state, cli::Format format) {
    const std::string order = "6 " + std::to_string(state.range(0)) + "TR";
    Discard discard;
    std::ostream out(&discard), err(&discard);
    for (auto _ : state) {
        const int status = cli::AnswerOdds(order, format, out, err);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK_CAPTURE(BM_OddsAnswer, text, cli::Format::Text)
    ->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OddsAnswer, json, cli::Format::Json)
    ->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Runs the built kemi with these arguments, its output to /dev/null and a
// state and a configuration folder of its own, and waits for its end: the
// wall time and the CPU time it used, in ms; a negative wall time when it
// could not be run or did not end with 0.
std::pair<double, double> RunToExit(const std::vector<std::string>& args) {
    const std::string path = bench::KemiProcess::Path().string();
    std::vector<std::string> words = {"kemi"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const bench::ScratchHome home;
    std::vector<std::string> variables = home.Environment();
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return {-1, 0};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0};
    return {wall, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

void BM_AnswerStartToExit(benchmark::State& state, std::vector<std::string> args) {
    constexpr int Runs = 15;
    std::vector<double> wallMs, cpuMs;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            const auto [wall, cpu] = RunToExit(args);
            if (wall < 0) {
                state.SkipWithError("kemi could not be run, or did not end with status 0");
                return;
            }
            wallMs.push_back(wall);
            cpuMs.push_back(cpu);
        }
    }
    std::sort(wallMs.begin(), wallMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    state.counters["wall_ms_min"] = wallMs.front();
    state.counters["wall_ms_median"] = wallMs[wallMs.size() / 2];
    state.counters["cpu_ms_min"] = cpuMs.front();
}
BENCHMARK_CAPTURE(BM_AnswerStartToExit, fire, std::vector<std::string>{"--fire", "10 2P1 P2 4 DI", "--seed", "1"})
    ->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnswerStartToExit, odds_1000_shots, std::vector<std::string>{"--odds", "6 1000TR"})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
