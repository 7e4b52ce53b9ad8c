/*
 * Shortens text between characters, never inside a UTF-8 sequence, and counts what was dropped.
 * EchoOf does the cutting and EchoText the wording.
 */
#include "text/echo.h"

namespace kemi::text {

namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

Echo EchoOf(std::string_view text, std::size_t most) {
    Echo echo;
    std::size_t characters = 0, cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A continuation byte at the very start has no character before it, so it counts as one
        // itself.
        if (Continues(text[i]) && i > 0) continue;
        // The scan goes on past the cut to count the rest: "abcde" with most 3 cuts at 3 and
        // leaves out 2.
        if (characters == most) cut = i;
        ++characters;
    }
    if (characters <= most) {
        echo.shown = std::string(text);
        return echo;
    }
    echo.shown = std::string(text.substr(0, cut));
    echo.leftOut = characters - most;
    return echo;
}

std::string EchoText(const Echo& echo) {
    if (echo.leftOut == 0) return echo.shown;
    return echo.shown + " ... (and " + std::to_string(echo.leftOut) +
           (echo.leftOut == 1 ? " more character)" : " more characters)");
}

std::string BoundedMessage(std::string_view message) { return EchoText(EchoOf(message, 2 * EchoLength)); }

}  // namespace kemi::text
