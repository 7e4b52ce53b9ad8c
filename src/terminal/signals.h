// The signals the terminal console answers. Handlers only set flags and
// write a byte to a pipe (the self-pipe), so that a wait in poll(2) wakes;
// the console acts on the flags at its next wait. A crash restores what it
// can of the terminal with async-signal-safe calls and then dies of the same
// signal.
#pragma once

#include <string>
#include <termios.h>

namespace kemi::terminal::signals {

// Installs the handlers (SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH
// and the crash signals) and creates the self-pipe. False when the pipe
// cannot be made (nothing is installed then).
bool Install();
// Puts back the dispositions found by Install and closes the pipe.
void Remove();

// The read end of the self-pipe (-1 when not installed); readable after any
// handled signal.
int WakeFd();
// Empties the self-pipe.
void DrainWakeFd();

// The first of SIGINT, SIGTERM, SIGHUP that arrived, or 0. Stays set.
int EndSignal();
// Each of these reports and clears its flag.
bool TakeResize();
bool TakeContinue();
bool TakeSuspend();

// Stops the process as the terminal's suspend key would (default SIGTSTP
// action); returns once it is continued.
void StopProcess();

// What a crash writes to fd (the terminal's reset sequences) and the modes it
// puts back on the terminal at ttyFd. Copied into static storage.
void SetCrashReset(int fd, std::string resetBytes, int ttyFd, const termios& modes);
void ClearCrashReset();

}  // namespace kemi::terminal::signals
