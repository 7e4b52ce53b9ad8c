// The person's locale, as the terminal front end follows it: on the screen
// and in the answers printed without it.
#pragma once

#include <string>
#include <string_view>

namespace kemi::terminal {

// The person's locale for characters and the system's messages, as terminal
// programs follow it (numbers stay as the C locale writes them): true where
// its character type is UTF-8. utf8 asks for UTF-8 whatever the locale says
// (a UTF-8 terminal under the C locale): a UTF-8 character type then, where
// the system has one.
bool SetUpLocale(bool utf8);

// UTF-8 text (the program's own, as its sources write it) for a locale that
// is not UTF-8: every character as its ASCII look-alike, as the screen
// draws it there (line ends and tabs kept).
std::string AsciiLookAlikeText(std::string_view utf8);

}  // namespace kemi::terminal
