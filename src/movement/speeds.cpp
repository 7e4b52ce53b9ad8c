// The speed list and its two pages: the speed entry (at the start of every
// turn and from the add-speeds command) and the page that removes speeds.
// Each bad token of an answer gets its own notice; the good ones are applied.
#include "movement/speeds.h"

#include <string>
#include <string_view>

#include "movement/chart.h"
#include "movement/schedule.h"
#include "movement/speed_line.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::movement {

namespace {

using namespace pagedisp;

constexpr int AnswerFieldWidth = 64;
constexpr char SpeedCharacters[] = "1234567890 ";

// A notice for each bad token, in the order typed; then the good ones are
// listed (or unlisted).
void Apply(const SpeedLine& read, bool listed) {
    for (const SpeedProblem& problem : read.problems) msgbox::ShowNotice(problem.notice);
    for (int speed : read.speeds) ListSpeed(speed, listed);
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
    Apply(ReadSpeedsToList(answer), true);
    if (quit) return SpeedEntry::Quit;
    DrawMainScreen();
    return SpeedEntry::Listed;
}

void RemoveSpeeds() {
    Apply(ReadSpeedsToRemove(AskSpeedLine("Enter the speeds you want to remove, separated by spaces.",
                                          SchemeRed, SchemeLightRed)),
          false);
    DrawMainScreen();
}

}  // namespace kemi::movement
