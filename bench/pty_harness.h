// A pseudo-terminal to drive a TerminalConsole without a person: the console
// reads and writes the slave side; a thread drains the master side (as a
// terminal would), counting the bytes and, when asked, keeping them. Input
// written to the master side arrives as typed keys.
//
//     PtyHarness pty;                       // 80 x 25
//     TerminalConsole::Setup setup;
//     setup.in = pty.In(); setup.out = pty.Out();
//     setup.termType = "xterm-256color"; setup.handleSignals = false;
//     TerminalConsole console(std::move(setup));
//     console.Show(...); pty.Sync();       // everything written has been drained
//     pty.BytesOut(); pty.TakeOutput();
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace kemi::bench {

class PtyHarness {
public:
    explicit PtyHarness(int rows = 25, int cols = 80, bool keepOutput = false) : keep_(keepOutput) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            throw std::runtime_error("openpty failed");
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        in_ = fdopen(dup(slave_), "r");
        out_ = fdopen(dup(slave_), "w");
        if (in_ == nullptr || out_ == nullptr) throw std::runtime_error("fdopen failed");
        drain_ = std::thread([this] { Drain(); });
    }

    ~PtyHarness() {
        HangUp();
        std::fclose(in_);
        std::fclose(out_);
        close(slave_);
    }

    PtyHarness(const PtyHarness&) = delete;
    PtyHarness& operator=(const PtyHarness&) = delete;

    // The slave side, for TerminalConsole::Setup.
    std::FILE* In() const { return in_; }
    std::FILE* Out() const { return out_; }
    int SlaveFd() const { return slave_; }

    // Bytes as if typed on the terminal's keyboard.
    void Type(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("write to pty failed");
            if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Sets the terminal's size (the process is not told: raise SIGWINCH).
    void Resize(int rows, int cols) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        ioctl(master_, TIOCSWINSZ, &size);
    }

    // Closes the terminal's side, as when its window is closed.
    void HangUp() {
        if (master_ < 0) return;
        stop_ = true;
        drain_.join();
        close(master_);
        master_ = -1;
    }

    // The terminal's modes as the program left them.
    termios Modes() const {
        termios modes{};
        tcgetattr(slave_, &modes);
        return modes;
    }

    // Waits until everything written to the slave side so far has been
    // drained: writes a marker behind it and waits for the marker to come out.
    void Sync() {
        const std::uint64_t target = ++syncsSent_;
        const ssize_t n = write(slave_, Marker.data(), Marker.size());
        if (n != static_cast<ssize_t>(Marker.size())) throw std::runtime_error("write of marker failed");
        while (syncsSeen_.load() < target) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    // Bytes the program wrote (markers not counted).
    std::uint64_t BytesOut() const { return bytes_.load(); }

    // What the program wrote since the last call (only when keeping output).
    std::string TakeOutput() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string out;
        out.swap(output_);
        return out;
    }

private:
    static constexpr std::string_view Marker = "\x1b_kemi-pty-sync\x1b\\";

    void Drain() {
        std::string pending;  // bytes that may be the start of a marker
        char buffer[65536];
        while (!stop_) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0) continue;
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            pending.append(buffer, static_cast<std::size_t>(n));
            Consume(pending);
        }
    }

    // Counts and keeps the program's bytes; takes out the markers.
    void Consume(std::string& pending) {
        for (;;) {
            const std::size_t at = pending.find(Marker);
            if (at == std::string::npos) break;
            Take(pending.substr(0, at));
            pending.erase(0, at + Marker.size());
            ++syncsSeen_;
        }
        // Keep back only what could still turn into a marker.
        std::size_t keepBack = 0;
        for (std::size_t k = std::min(pending.size(), Marker.size() - 1); k > 0; --k) {
            if (pending.compare(pending.size() - k, k, Marker.substr(0, k)) == 0) {
                keepBack = k;
                break;
            }
        }
        Take(pending.substr(0, pending.size() - keepBack));
        pending.erase(0, pending.size() - keepBack);
    }

    void Take(const std::string& bytes) {
        bytes_ += bytes.size();
        if (!keep_) return;
        std::lock_guard<std::mutex> lock(mutex_);
        output_ += bytes;
    }

    int master_ = -1;
    int slave_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    bool keep_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> bytes_{0};
    std::atomic<std::uint64_t> syncsSeen_{0};
    std::uint64_t syncsSent_ = 0;
    std::mutex mutex_;
    std::string output_;
    std::thread drain_;
};

}  // namespace kemi::bench
