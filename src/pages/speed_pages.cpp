// The speed list and its two pages: the speed entry (at the start of every
// turn and from the add-speeds command) and the page that removes speeds.
// Each bad token of an answer gets its own notice; the good ones are applied.
#include "pages/speed_pages.h"

#include <string>
#include <string_view>

#include "pages/main_screen.h"
#include "rules/schedule.h"
#include "rules/speed_line.h"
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
void Apply(screen::Screen& screen, PageDisplay& pages, Turn& turn, const SpeedLine& read, bool listed) {
    for (const SpeedProblem& problem : read.problems) msgbox::ShowNotice(screen, pages, problem.notice);
    for (int speed : read.speeds) ListSpeed(turn, speed, listed);
}

// A speed page: the prompt on a framed page and a line of digits and blanks
// under it; the typed line comes back.
Answer AskSpeedLine(screen::Screen& screen, PageDisplay& pages, screen::Showing showing, std::string_view prompt,
                    int back, int frameFore) {
    screen.view.showing = showing;
    StartPage(pages, prompt, pages.scheme.SchemeLightCyan, back);
    SetPageBackground(pages, back);
    SetPageFrame(pages, frameFore, back);
    AddBlankLine(pages);
    screen.CursorOn();
    Answer answer = AskLine(screen, pages, Question{AnswerFieldWidth, SpeedCharacters});
    screen.CursorOff();
    return answer;
}

}  // namespace

SpeedEntry EnterSpeeds(screen::Screen& screen, PageDisplay& pages, Turn& turn) {
    const bool newTurn = turn.impulse == 0;
    const Answer answer =
        AskSpeedLine(screen, pages, newTurn ? screen::Showing::SpeedEntry : screen::Showing::AddSpeeds,
                     "Enter new speeds, separated by spaces.", pages.scheme.SchemeBlue,
                     pages.scheme.SchemeLightGreen);
    const bool left = answer.escaped && ConfirmQuit(screen, pages);
    // Escape at the start of a turn ends the program; what was typed still
    // counts, notices and all. During a turn it abandons the turn at once.
    const bool quit = left && newTurn;
    if (left && !quit) {
        AbandonTurn(turn);
        return SpeedEntry::TurnAbandoned;
    }
    Apply(screen, pages, turn, ReadSpeedsToList(answer.text), true);
    if (quit) return SpeedEntry::Quit;
    DrawMainScreen(screen, pages.scheme);
    return SpeedEntry::Listed;
}

void RemoveSpeeds(screen::Screen& screen, PageDisplay& pages, Turn& turn) {
    const Answer answer =
        AskSpeedLine(screen, pages, screen::Showing::RemoveSpeeds,
                     "Enter the speeds you want to remove, separated by spaces.", pages.scheme.SchemeRed,
                     pages.scheme.SchemeLightRed);
    Apply(screen, pages, turn, ReadSpeedsToRemove(answer.text), false);
    DrawMainScreen(screen, pages.scheme);
}

}  // namespace kemi::movement
