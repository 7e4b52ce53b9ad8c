#include "terminal/signals.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kemi::terminal::signals {

namespace {

constexpr std::array HandledSignals = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

struct SavedAction {
    int signal;
    struct sigaction action;
};
std::array<SavedAction, HandledSignals.size() + CrashSignals.size()> savedActions{};
bool installed = false;

int wakePipe[2] = {-1, -1};

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t suspendAsked = 0;

// What a crash writes; filled before the handlers can need it.
struct CrashReset {
    int fd = -1;
    char bytes[512] = {};
    std::size_t length = 0;
    int ttyFd = -1;
    termios modes{};
};
CrashReset crash;
volatile std::sig_atomic_t crashArmed = 0;

void Wake() {
    const int savedErrno = errno;
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

extern "C" void OnSignal(int sig) {
    switch (sig) {
        case SIGINT:
        case SIGTERM:
        case SIGHUP:
            if (endSignal == 0) endSignal = sig;
            break;
        case SIGTSTP: suspendAsked = 1; break;
        case SIGCONT: continued = 1; break;
        case SIGWINCH: resized = 1; break;
        default: break;
    }
    Wake();
}

// Only async-signal-safe calls here: write(2), tcsetattr, raise.
extern "C" void OnCrash(int sig) {
    if (crashArmed) {
        crashArmed = 0;
        [[maybe_unused]] const ssize_t n = write(crash.fd, crash.bytes, crash.length);
        tcsetattr(crash.ttyFd, TCSANOW, &crash.modes);
    }
    // SA_RESETHAND has put back the default action: a fault repeats on
    // return, and a raised signal is delivered once the handler ends.
    raise(sig);
}

bool MakePipe() {
    if (pipe(wakePipe) != 0) return false;
    for (int fd : wakePipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

}  // namespace

bool Install() {
    if (installed) return true;
    if (!MakePipe()) return false;
    endSignal = 0;
    resized = 0;
    continued = 0;
    suspendAsked = 0;
    std::size_t i = 0;
    struct sigaction action{};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    for (int sig : HandledSignals) {
        savedActions[i].signal = sig;
        sigaction(sig, &action, &savedActions[i++].action);
    }
    action.sa_handler = OnCrash;
    action.sa_flags = SA_RESETHAND;
    for (int sig : CrashSignals) {
        savedActions[i].signal = sig;
        sigaction(sig, &action, &savedActions[i++].action);
    }
    installed = true;
    return true;
}

void Remove() {
    if (!installed) return;
    ClearCrashReset();
    for (const SavedAction& saved : savedActions) sigaction(saved.signal, &saved.action, nullptr);
    for (int& fd : wakePipe) {
        close(fd);
        fd = -1;
    }
    installed = false;
}

int WakeFd() { return wakePipe[0]; }

void DrainWakeFd() {
    if (wakePipe[0] < 0) return;
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

int EndSignal() { return endSignal; }

namespace {
bool Take(volatile std::sig_atomic_t& flag) {
    if (flag == 0) return false;
    flag = 0;
    return true;
}
}  // namespace

bool TakeResize() { return Take(resized); }
bool TakeContinue() { return Take(continued); }
bool TakeSuspend() { return Take(suspendAsked); }

void StopProcess() {
    struct sigaction defaultAction{};
    struct sigaction previous{};
    sigemptyset(&defaultAction.sa_mask);
    defaultAction.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &defaultAction, &previous);
    sigset_t tstp;
    sigset_t previousMask;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &previousMask);
    // Stops here until continued; a process group without a job-control
    // shell above it ignores the stop (nobody could continue it).
    raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);
}

void SetCrashReset(int fd, std::string resetBytes, int ttyFd, const termios& modes) {
    crashArmed = 0;
    crash.fd = fd;
    crash.length = std::min(resetBytes.size(), sizeof crash.bytes);
    std::memcpy(crash.bytes, resetBytes.data(), crash.length);
    crash.ttyFd = ttyFd;
    crash.modes = modes;
    crashArmed = 1;
}

void ClearCrashReset() { crashArmed = 0; }

}  // namespace kemi::terminal::signals
