// The plain keyboard read of the pause and the one-key prompts.
#pragma once

#include <cstdint>

namespace kemi::pagedisp {

// The next character typed, waiting for it. Extended keys (a zero, then the
// scan code) are passed over whole, so that a scan code is never taken for a
// character; mouse events do not reach it.
std::uint8_t ReadCharacter();

}  // namespace kemi::pagedisp
