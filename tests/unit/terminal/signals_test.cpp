// The signal handling of the terminal console: every ending signal gives back
// the terminal and ends the program with 128 + its number when it comes
// outside a wait, is left to the wait when it comes in one, and a stack
// overflow still gives back the terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

#include "terminal/signals.h"

namespace kemi::test {
namespace {

namespace signals = terminal::signals;

constexpr const char* GivenBack = "the terminal given back";

// The handlers, with standard error standing in for the terminal (there is no
// terminal to put modes back on).
void InstallWithReset() {
    ASSERT_TRUE(signals::Install());
    signals::SetCrashReset(STDERR_FILENO, GivenBack, -1, termios{});
}

TEST(SignalsTest, EveryEndingSignalOutsideAWaitGivesBackTheTerminalAndEndsAtOnce) {
    ASSERT_FALSE(signals::EndingSignals().empty());
    for (const int sig : signals::EndingSignals()) {
        EXPECT_EXIT(
            {
                InstallWithReset();
                std::raise(sig);
                std::exit(0);  // not reached: the program ended in the handler
            },
            testing::ExitedWithCode(128 + sig), GivenBack)
            << "signal " << sig;
    }
}

TEST(SignalsTest, InAWaitAnEndingSignalIsLeftToTheWait) {
    InstallWithReset();
    signals::SetWaiting(true);
    std::raise(SIGUSR2);
    signals::SetWaiting(false);
    EXPECT_EQ(signals::EndSignal(), SIGUSR2);
    signals::Remove();
}

// Deeper until the stack is gone.
int Deeper(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) return 0;
    return Deeper(depth + 1) + frame[0];
}

TEST(SignalsTest, AStackOverflowStillGivesBackTheTerminal) {
    EXPECT_EXIT(
        {
            InstallWithReset();
            Deeper(0);
        },
        testing::KilledBySignal(SIGSEGV), GivenBack);
}

}  // namespace
}  // namespace kemi::test
