// Text from outside echoed in a message, with a bound: a pasted order of a
// hundred kilobytes is named by its first characters and how many more there
// were, not written out whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kemi::text {

constexpr std::size_t EchoLength = 80;  // characters of an echo shown

struct Echo {
    std::string shown;        // the first characters (whole UTF-8 sequences)
    std::size_t leftOut = 0;  // the characters after them
};

// Characters are counted as UTF-8 sequences: a continuation byte belongs to
// the character before it.
Echo EchoOf(std::string_view text, std::size_t most = EchoLength);

// The echo as a message shows it: the shown part, then, when something was
// left out, " ... (and N more characters)".
std::string EchoText(const Echo& echo);

// A whole message, which at times names what it is about in the words
// typed (a speed's token, a range word): held to twice an echo's bound, as
// EchoText writes it.
std::string BoundedMessage(std::string_view message);

}  // namespace kemi::text
