// The signals the terminal console answers. Handlers only set flags and
// write a byte to a pipe (the self-pipe), so that a wait in poll(2) wakes;
// the console acts on the flags at its next wait. Every signal whose default
// action ends the process ends the program (status 128 + its number): in a
// wait through the console, the program's usual way out; anywhere else at
// once, from the handler, after giving back the terminal as a crash does. A
// crash gives back the terminal with async-signal-safe calls, on a stack of
// its own (a stack overflow leaves none), and then dies of the same signal.
#pragma once

#include <string>
#include <termios.h>
#include <vector>

namespace kemi::terminal::signals {

// Installs the handlers (the ending signals, SIGTSTP, SIGCONT, SIGWINCH and
// the crash signals) and the alternate signal stack, and creates the
// self-pipe. False when the pipe cannot be made (nothing is installed then).
bool Install();
// Puts back the dispositions found by Install and closes the pipe.
void Remove();

// The read end of the self-pipe (-1 when not installed); readable after any
// handled signal.
int WakeFd();
// Empties the self-pipe.
void DrainWakeFd();

// The signals whose default action ends the process, crashes apart (in
// the order of their numbers, the real-time ones included).
const std::vector<int>& EndingSignals();
// The first ending signal that arrived, or 0. Stays set.
int EndSignal();
// Marks the console's waits: an ending signal that comes in one is left to
// the wait; one that comes outside ends the program at once (once the
// crash reset is set).
void SetWaiting(bool waiting);
bool Waiting();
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
