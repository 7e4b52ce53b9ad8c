#include "rules/speed_line.h"

#include <cstddef>
#include <optional>

#include "rules/schedule.h"
#include "text/text.h"

namespace kemi::movement {

namespace {

constexpr char InvalidNumber[] = "Invalid number in speed list ignored:  ";

// Takes the next token off the front of text: the text before the first
// space (the whole text when there is none), cut to its first cutTo
// characters.
std::string NextToken(std::string& text, std::size_t cutTo) {
    std::string token = text::TakeWord(text);
    if (token.size() > cutTo) token.resize(cutTo);
    return token;
}

// The value of a token of digits, held at 999 (more than any speed);
// nothing for an empty token or one with anything but digits in it.
std::optional<int> TokenValue(std::string_view token) {
    const auto value = text::DigitsValueAtMost(token, 999);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// Each token in turn: judge gives the notice of a bad one, or nothing for a
// speed.
template <typename Judge>
SpeedLine ReadTokens(std::string_view line, std::size_t cutTo, Judge judge) {
    SpeedLine read;
    std::string text(line);
    while (!text.empty()) {
        const std::string token = NextToken(text, cutTo);
        const std::optional<int> value = TokenValue(token);
        if (std::optional<std::string> notice = judge(token, value)) {
            read.problems.push_back({std::move(*notice), token});
        } else {
            read.speeds.push_back(*value);
        }
    }
    return read;
}

}  // namespace

SpeedLine ReadSpeedsToList(std::string_view line, std::size_t cutTo) {
    return ReadTokens(line, cutTo, [](const std::string& token, std::optional<int> value) -> std::optional<std::string> {
        if (!value) return InvalidNumber + token;
        if (*value > MaxSpeed) return "Given speed (" + token + ") exceeds 32 -- ignored.";
        if (*value == 0) return "Speed 0 need not be entered into the list of speeds";
        return std::nullopt;
    });
}

SpeedLine ReadSpeedsToRemove(std::string_view line) {
    return ReadTokens(line, SpeedFieldWidth, [](const std::string& token, std::optional<int> value) -> std::optional<std::string> {
        if (value && *value >= 1 && *value <= MaxSpeed) return std::nullopt;
        return InvalidNumber + token;
    });
}

}  // namespace kemi::movement
