// The answers without a screen. --odds through the command line's own path
// (the order read, the odds worked out, the text or the JSON written) in
// CPU time, for 10, 100 and 1,000 shots of TR at range 6, whose one shot
// spreads widest (18 down to 3, six values: the most work per shot); and
// the real kemi from its start to its exit: for --fire against a hello world
// built with the same flags (the floor of any C++ program's start), and for
// the largest --odds: the median of the ratios of 41 pairs run in turn, the
// wall and CPU time.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "aims.h"
#include "cli/answers.h"
#include "kemi_process.h"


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

// The environment the programs run in: the caller's, with a scratch state
// and configuration folder of the benchmark's own.
class ScratchEnvironment {
public:
    ScratchEnvironment() : texts_(home_.Environment()) {
        for (std::string& text : texts_) pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    char** Pointers() { return pointers_.data(); }

private:
    const bench::ScratchHome home_;
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

struct Run {
    double wallMs = -1;  // negative: it could not be run, or did not end with 0
    double cpuMs = 0;
};

// Runs the program with these arguments, its output to /dev/null, and waits
// for its end: the wall time and the CPU time it used.
Run RunToExit(const std::filesystem::path& program, const std::vector<std::string>& args, char** environment) {
    std::vector<std::string> words = {program.filename().string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {wall, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// kemi's answer against the hello world, in pairs run in turn (which runs
// first alternates), so that the machine's changing speed falls on both;
// the aim, where there is one, is on the median of the ratios.
void BM_AnswerStartToExit(benchmark::State& state, std::vector<std::string> args, double aim) {
    constexpr int Pairs = 41;
    const std::filesystem::path kemi = bench::KemiProcess::Path();
    const std::filesystem::path hello = kemi.parent_path() / "kemi_hello_world";
    ScratchEnvironment environment;
    std::vector<double> kemiMs, helloMs, ratios, cpuMs;
    for (auto _ : state) {
        for (int pair = 0; pair < Pairs; ++pair) {
            Run answer, floor;
            if (pair % 2 == 0) {
                floor = RunToExit(hello, {}, environment.Pointers());
                answer = RunToExit(kemi, args, environment.Pointers());
            } else {
                answer = RunToExit(kemi, args, environment.Pointers());
                floor = RunToExit(hello, {}, environment.Pointers());
            }
            if (answer.wallMs < 0 || floor.wallMs < 0) {
                state.SkipWithError("kemi or the hello world could not be run, or did not end with status 0");
                return;
            }
            kemiMs.push_back(answer.wallMs);
            helloMs.push_back(floor.wallMs);
            ratios.push_back(answer.wallMs / floor.wallMs);
            cpuMs.push_back(answer.cpuMs);
        }
    }
    const double ratio = kemi::bench::Median(ratios);
    state.counters["vs_hello_world_median"] = ratio;
    state.counters["wall_ms_median"] = kemi::bench::Median(kemiMs);
    state.counters["wall_ms_min"] = *std::min_element(kemiMs.begin(), kemiMs.end());
    state.counters["hello_world_ms_median"] = kemi::bench::Median(helloMs);
    state.counters["cpu_ms_median"] = kemi::bench::Median(cpuMs);
    const std::string figure = bench::Fixed(ratio, 2) + "x a hello world (median of " + std::to_string(Pairs) + " pairs)";
    state.SetLabel(aim > 0 ? bench::AgainstAim(figure, "at most " + bench::Fixed(aim, 1) + "x", ratio <= aim) : figure);
}
BENCHMARK_CAPTURE(BM_AnswerStartToExit, fire, std::vector<std::string>{"--fire", "10 2P1 P2 4 DI", "--seed", "1"}, 1.2)
    ->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnswerStartToExit, odds_1000_shots, std::vector<std::string>{"--odds", "6 1000TR"}, 0.0)
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
