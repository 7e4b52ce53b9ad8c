#include "terminal/signals.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace kemi::terminal::signals {

namespace {

// The signals that suspend, resume and resize; the ending ones are listed by
// EndingSignals.
constexpr std::array ControlSignals = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

struct SavedAction {
    int signal;
    struct sigaction action;
};
std::vector<SavedAction> savedActions;
bool installed = false;

int wakePipe[2] = {-1, -1};

// The stack the handlers run on; the old one is put back by Remove.
alignas(16) char alternateStack[64 * 1024];
stack_t savedStack{};
bool stackSet = false;

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t suspendAsked = 0;
// Read also by other threads (a test's), so an atomic that needs no lock.
std::atomic<bool> waiting{false};
static_assert(std::atomic<bool>::is_always_lock_free);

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

// Only async-signal-safe calls here: write(2), tcsetattr.
void GiveBackTerminal() {
    if (!crashArmed) return;
    crashArmed = 0;
    [[maybe_unused]] const ssize_t n = write(crash.fd, crash.bytes, crash.length);
    tcsetattr(crash.ttyFd, TCSANOW, &crash.modes);
}

extern "C" void OnSignal(int sig) {
    switch (sig) {
        case SIGTSTP: suspendAsked = 1; break;
        case SIGCONT: continued = 1; break;
        case SIGWINCH: resized = 1; break;
        default:
            if (endSignal == 0) endSignal = sig;
            // Outside a wait the program may not come to one soon (it may be
            // blocked or busy): it ends here.
            if (!waiting && crashArmed) {
                GiveBackTerminal();
                _exit(128 + sig);
            }
            break;
    }
    Wake();
}

// Only async-signal-safe calls here: write(2), tcsetattr, raise.
extern "C" void OnCrash(int sig) {
    GiveBackTerminal();
    // SA_RESETHAND has put back the default action: a fault repeats on
    // return, and a raised signal is delivered once the handler ends.
    raise(sig);
}

bool MakePipe() { return pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) == 0; }

}  // namespace

const std::vector<int>& EndingSignals() {
    static const std::vector<int> ending = [] {
        std::vector<int> list = {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO};
#ifdef SIGSTKFLT
        list.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
        list.push_back(SIGPWR);
#endif
#ifdef SIGEMT
        list.push_back(SIGEMT);
#endif
#ifdef SIGLOST
        list.push_back(SIGLOST);
#endif
#ifdef SIGRTMIN
        for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) list.push_back(sig);
#endif
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        return list;
    }();
    return ending;
}

bool Install() {
    if (installed) return true;
    if (!MakePipe()) return false;
    endSignal = 0;
    resized = 0;
    continued = 0;
    suspendAsked = 0;
    waiting = false;
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    stackSet = sigaltstack(&stack, &savedStack) == 0;

    savedActions.clear();
    const auto install = [](int sig, void (*handler)(int), int flags) {
        struct sigaction action{};
        sigemptyset(&action.sa_mask);
        action.sa_handler = handler;
        action.sa_flags = flags | SA_ONSTACK;
        SavedAction saved{sig, {}};
        if (sigaction(sig, &action, &saved.action) == 0) savedActions.push_back(saved);
    };
    for (int sig : EndingSignals()) install(sig, OnSignal, SA_RESTART);
    for (int sig : ControlSignals) install(sig, OnSignal, SA_RESTART);
    for (int sig : CrashSignals) install(sig, OnCrash, SA_RESETHAND);
    installed = true;
    return true;
}

void Remove() {
    if (!installed) return;
    ClearCrashReset();
    for (const SavedAction& saved : savedActions) sigaction(saved.signal, &saved.action, nullptr);
    savedActions.clear();
    if (stackSet) sigaltstack(&savedStack, nullptr);
    stackSet = false;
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

void SetWaiting(bool on) { waiting = on; }
bool Waiting() { return waiting; }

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
