/*
 * Reads what waits on one descriptor and feeds it, stamped with the caller's clock, to a decoder
 * whose table of key sequences is built from terminfo once, at construction.
 */
#include "terminal/input.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace kemi::terminal {

namespace {

// The key sequences terminfo gives for the terminal in use.
std::vector<KeySequence> TerminalKeySequences() {
    std::vector<KeySequence> keys;
    for (const KeyCapability& key : KeyCapabilities) {
        const char* value = tigetstr(key.name);
        if (value == nullptr || value == reinterpret_cast<const char*>(-1)) continue;
        keys.push_back({value, key.code});
    }
    return keys;
}

}  // namespace

TerminalInput::TerminalInput(int fd) : fd_(fd), decoder_(TerminalKeySequences()) {}

bool TerminalInput::Read(std::int64_t nowMs, std::vector<Decoded>& out) {
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), nowMs, out);
        return true;
    }
    // An n of 0 is end of file and gives false; an interrupted read or one that found nothing
    // waiting gives true, with out unchanged.
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

}  // namespace kemi::terminal
