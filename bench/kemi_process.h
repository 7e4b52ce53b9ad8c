// The real kemi, the one built beside the benchmarks, started on a
// pseudo-terminal of 80 x 25 as a person's UTF-8 terminal would run it, with
// a state and a configuration folder of its own (never the person's: a turn
// they keep would stand in place of the title, and a turn one run keeps
// would change the next); what it writes is read as a terminal would, and
// its CPU time and memory are read from /proc.
//
//     KemiProcess kemi({"C", "--seed", "1"});
//     kemi.WaitFor("speeds", std::chrono::seconds(15));
//     kemi.Type("3 16\r");
//     kemi.CpuTicks(); kemi.PeakResidentKb();
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kemi::bench {

// Empty folders for kemi's state (XDG_STATE_HOME: the kept turn) and its
// configuration (XDG_CONFIG_HOME), made under the temporary directory and
// removed with all in them.
class ScratchHome {
public:
    ScratchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kemi-bench.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
        dir_ = pattern;
    }
    ~ScratchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    std::string State() const { return (dir_ / "state").string(); }
    std::string Config() const { return (dir_ / "config").string(); }
    // This process's environment with the two folders in place of its own.
    std::vector<std::string> Environment() const {
        std::vector<std::string> all = {"XDG_STATE_HOME=" + State(), "XDG_CONFIG_HOME=" + Config()};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view variable(*entry);
            if (!variable.starts_with("XDG_STATE_HOME=") && !variable.starts_with("XDG_CONFIG_HOME="))
                all.emplace_back(variable);
        }
        return all;
    }

private:
    std::filesystem::path dir_;
};

class KemiProcess {
public:
    using Clock = std::chrono::steady_clock;

    static std::filesystem::path Path() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kemi";
    }

    // program: another program to start the same way (a floor to measure
    // kemi against).
    explicit KemiProcess(const std::vector<std::string>& args, const std::filesystem::path& program = Path()) {
        const std::filesystem::path kemi = program;
        if (!std::filesystem::exists(kemi)) throw std::runtime_error("no kemi beside the benchmark");
        std::vector<char*> argv;
        std::string name = "kemi";
        argv.push_back(name.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);

        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        const std::string state = home_.State(), config = home_.Config();
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            setenv("XDG_STATE_HOME", state.c_str(), 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);  // the screens in UTF-8, whatever the caller's locale
            unsetenv("LC_ALL");
            unsetenv("LC_CTYPE");
            execv(kemi.c_str(), argv.data());
            _exit(127);
        }
    }

    ~KemiProcess() {
        kill(pid_, SIGTERM);
        Drain(std::chrono::milliseconds(300));
        waitpid(pid_, nullptr, 0);
        close(master_);
    }

    KemiProcess(const KemiProcess&) = delete;
    KemiProcess& operator=(const KemiProcess&) = delete;

    pid_t Pid() const { return pid_; }
    Clock::time_point Started() const { return started_; }

    // Reads what kemi writes until the text has come (true) or the time is
    // up. Each text is looked for in what came after the last one found.
    bool WaitFor(std::string_view text, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            const std::size_t at = seen_.find(text);
            if (at != std::string::npos) {
                seen_.erase(0, at + text.size());
                return true;
            }
            if (Clock::now() >= deadline || !ReadSome(deadline)) return false;
        }
    }

    // Reads and forgets what kemi writes for this long.
    void Drain(std::chrono::milliseconds duration) {
        const auto deadline = Clock::now() + duration;
        while (Clock::now() < deadline && ReadSome(deadline)) seen_.clear();
        seen_.clear();
    }

    // Types the keys, reading what kemi writes meanwhile (as a terminal
    // would), so that a long burst cannot block both sides.
    void Type(std::string_view keys) {
        while (!keys.empty()) {
            pollfd fd{master_, POLLIN | POLLOUT, 0};
            if (poll(&fd, 1, 10'000) <= 0) throw std::runtime_error("kemi takes no keys");
            if ((fd.revents & POLLIN) != 0) ReadSome(Clock::now());
            if ((fd.revents & POLLOUT) == 0) continue;
            const ssize_t n = write(master_, keys.data(), std::min<std::size_t>(keys.size(), 1024));
            if (n <= 0) throw std::runtime_error("cannot type on the pseudo-terminal");
            keys.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Reads what kemi writes until it has written nothing for `quiet` (true),
    // or `limit` has gone (false).
    bool WaitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            const auto now = Clock::now();
            if (now >= deadline) return false;
            pollfd fd{master_, POLLIN, 0};
            const auto wait = std::min(quiet, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
            if (poll(&fd, 1, static_cast<int>(wait.count())) == 0) return true;
            if (!ReadSome(now)) return false;
            seen_.clear();
        }
    }

    // User and system CPU time so far, in clock ticks (all threads).
    long CpuTicks() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command name, which stands in parentheses;
        // utime and stime are fields 14 and 15.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        return utime + stime;
    }

    // CPU time so far in nanoseconds, summed over the threads (finer than
    // the clock ticks: the scheduler's own count).
    std::int64_t CpuNs() const {
        std::int64_t total = 0;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task")) {
            std::ifstream schedstat(task.path() / "schedstat");
            std::int64_t ns = 0;
            if (schedstat >> ns) total += ns;
        }
        return total;
    }

    // The same for the main thread alone (the program; not the sound thread).
    std::int64_t MainThreadCpuNs() const {
        const std::string pid = std::to_string(pid_);
        std::ifstream schedstat("/proc/" + pid + "/task/" + pid + "/schedstat");
        std::int64_t ns = 0;
        schedstat >> ns;
        return ns;
    }

    // The most memory kemi has held resident (VmHWM), in kB.
    long PeakResidentKb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        return -1;
    }

private:
    // Waits for output until the deadline; false when kemi has gone.
    bool ReadSome(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd fd{master_, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready <= 0) return ready == 0;
        char buffer[65536];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    ScratchHome home_;  // made before kemi starts, removed once it has ended
    pid_t pid_ = -1;
    int master_ = -1;
    Clock::time_point started_;
    std::string seen_;
};

}  // namespace kemi::bench
