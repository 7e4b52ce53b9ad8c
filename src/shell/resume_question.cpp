/*
 * Settles, before the main program runs, whether a kept turn is resumed. AskBeforeStart picks the
 * colours first, shows the notices, and puts the question only when there is an offer. A
 * ProgramEnd thrown on the way is caught and handed back in the answer, so the caller has to look
 * at end as well as goOn.
 */
#include "shell/resume_question.h"

#include "msgbox/msgbox.h"
#include "pagedisp/colour_scheme.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "shell/shell.h"

namespace kemi::shell {

namespace {

constexpr std::string_view QuestionEnd = ")? (Y/N)";
constexpr std::size_t QuestionWidth = 76;  // inside the frame, with a cell each side

pagedisp::ColourScheme SchemeFor(const std::optional<movement::KeptTurn>& offer, std::string_view colourArgument) {
    if (offer && offer->colour) return pagedisp::ColourScheme::For(*offer->colour);
    // Reached also when an offer has no colour recorded; upper-casing lets a small c count.
    return pagedisp::ColourScheme::For(screen::UpperCase(colourArgument).find('C') != std::string::npos);
}

// A page as the prompts draw them: the question centred on a framed blue
// screen, the one-key answer after it.
bool AskGoOn(pagedisp::PageDisplay& pages, const movement::Turn& turn) {
    using namespace pagedisp;
    const ColourScheme& s = pages.scheme;
    SetTextColours(pages, s.SchemeLightGray, s.SchemeBlue);
    screen::ClrScr();
    screen::DrawBox(1, 1, 80, 25, s.SchemeLightCyan, s.SchemeBlue, 1);
    screen::WriteCentred(10, s.SchemeLightCyan, s.SchemeBlue, "kemi kept the turn from when it last ended.");
    SetTextColours(pages, s.SchemeYellow, s.SchemeBlue);
    screen::GotoXY(1, 13);
    WriteCentredAtCursor(GoOnQuestion(turn) + "  ");
    const bool yes = AskKey(s, "YN") == 'Y';
    SetTextColours(pages, s.SchemeLightGray, s.SchemeBlack);
    return yes;
}

}  // namespace

std::string GoOnQuestion(const movement::Turn& turn) {
    std::string question = "Go on with the turn left on impulse " + std::to_string(turn.impulse) + " (";
    std::string speeds;
    for (int s = 1; s <= movement::MaxSpeed; ++s)
        if (turn.speeds[s]) speeds += (speeds.empty() ? "speeds " : " ") + std::to_string(s);
    if (speeds.empty()) speeds = "no speeds";
    // For impulse 7 the opening takes 39 characters and the end 8, leaving 29 for the speeds.
    const std::size_t room = QuestionWidth - question.size() - QuestionEnd.size();
    if (speeds.size() > room) {
        speeds.resize(room - 4);
        // The cut may fall inside a number, leaving 12 as 1, so the last piece goes even when it
        // is whole. The four characters held back are for " ...".
        speeds.erase(speeds.find_last_of(' '));
        speeds += " ...";
    }
    return question + speeds + std::string(QuestionEnd);
}

StartAnswer AskBeforeStart(const std::vector<std::string>& notices,
                           const std::optional<movement::KeptTurn>& offer, std::string_view colourArgument) {
    StartAnswer answer;
    try {
        InitUnits();
        pagedisp::PageDisplay pages;
        pages.scheme = SchemeFor(offer, colourArgument);
        screen::CursorOff();
        for (const std::string& notice : notices) msgbox::ShowNotice(pages, notice);
        if (offer) answer.goOn = AskGoOn(pages, offer->turn);
    } catch (screen::ProgramEnd& end) {
        try {
            // The exception stops here, so the handlers are run here too. goOn is still false, as
            // no answer was stored.
            screen::RunExitHandlers();
        } catch (...) {
            // The end is decided; a handler that fails changes nothing.
        }
        answer.end = std::move(end);
    }
    return answer;
}

}  // namespace kemi::shell
