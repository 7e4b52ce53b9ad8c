// The terminal's input: its bytes read as they come and decoded with the
// key sequences of the terminal in use (from terminfo) and the common ones.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terminal/decoder.h"

namespace kemi::terminal {

class TerminalInput {
public:
    // Keys from fd. Made once curses has set up the terminal (for its key
    // sequences).
    explicit TerminalInput(int fd);

    int Fd() const { return fd_; }
    // Reads once what has come (the caller has seen fd readable) and decodes
    // it; false when the terminal has gone (end of file or an error).
    bool Read(std::int64_t nowMs, std::vector<Decoded>& out);
    void Expire(std::int64_t nowMs, std::vector<Decoded>& out) { decoder_.Expire(nowMs, out); }
    // When the passing time alone will decide something (see InputDecoder).
    std::optional<std::int64_t> Deadline() const { return decoder_.Deadline(); }

private:
    int fd_;
    InputDecoder decoder_;
};

}  // namespace kemi::terminal
