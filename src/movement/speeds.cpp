// The speed list and its two pages: the speed entry (at the start of every
// turn and from the add-speeds command) and the page that removes speeds.
// Each bad token of an answer gets its own notice; the good ones are applied.
#include "movement/speeds.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "movement/chart.h"
#include "movement/schedule.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::movement {

namespace {

using namespace pagedisp;

constexpr std::size_t TokenLength = 3;
constexpr int AnswerFieldWidth = 64;
constexpr char SpeedCharacters[] = "1234567890 ";
constexpr char InvalidNumber[] = "Invalid number in speed list ignored:  ";

// Takes the next token off the front of text: the text before the first
// space (the whole text when there is none), cut to its first 3 characters.
std::string NextToken(std::string& text) {
    std::string token = screen::TakeWord(text);
    if (token.size() > TokenLength) token.resize(TokenLength);
    return token;
}

// The value of a token of digits; nothing for an empty token or one with
// anything but digits in it.
std::optional<int> TokenValue(std::string_view token) {
    const auto value = screen::DigitsValue(token);  // at most 3 digits
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

template <typename Apply>
void ForEachToken(std::string text, Apply apply) {
    while (!text.empty()) {
        const std::string token = NextToken(text);
        apply(token, TokenValue(token));
    }
}

void AddToken(const std::string& token, std::optional<int> value) {
    if (!value) {
        msgbox::ShowNotice(InvalidNumber + token);
    } else if (*value > MaxSpeed) {
        msgbox::ShowNotice("Given speed (" + token + ") exceeds 32 -- ignored.");
    } else if (*value == 0) {
        msgbox::ShowNotice("Speed 0 need not be entered into the list of speeds");
    } else {
        ListSpeed(*value, true);
    }
}

void RemoveToken(const std::string& token, std::optional<int> value) {
    if (value && *value >= 1 && *value <= MaxSpeed) {
        ListSpeed(*value, false);
    } else {
        msgbox::ShowNotice(InvalidNumber + token);
    }
}

// A speed page: the prompt on a framed page and a line of digits and blanks
// under it; the typed line comes back.
std::string AskSpeedLine(std::string_view prompt, int back, int frameFore) {
    StartPage(prompt, SchemeLightCyan, back);
    SetPageBackground(back);
    SetPageFrame(frameFore, back);
    AddBlankLine();
    SetAnswerWidth(AnswerFieldWidth);
    screen::CursorOn();
    SetAnswerCharacters(SpeedCharacters);
    const std::string answer = AskLine();
    screen::CursorOff();
    return answer;
}

}  // namespace

SpeedEntry EnterSpeeds() {
    const std::string answer =
        AskSpeedLine("Enter new speeds, separated by spaces.", SchemeBlue, SchemeLightGreen);
    if (EscapePressed) ConfirmQuit();
    // Escape at the start of a turn ends the program; what was typed still
    // counts, notices and all. During a turn it abandons the turn at once.
    const bool quit = EscapePressed && CurrentImpulse() == 0;
    if (EscapePressed && !quit) {
        EndTurn();
        return SpeedEntry::TurnAbandoned;
    }
    ForEachToken(answer, AddToken);
    if (quit) return SpeedEntry::Quit;
    DrawMainScreen();
    return SpeedEntry::Listed;
}

void RemoveSpeeds() {
    ForEachToken(AskSpeedLine("Enter the speeds you want to remove, separated by spaces.", SchemeRed,
                              SchemeLightRed),
                 RemoveToken);
    DrawMainScreen();
}

}  // namespace kemi::movement
