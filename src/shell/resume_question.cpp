/*
 * Runs the exchange that comes before the main program, on a screen and page display that live
 * only for that call. The colour scheme is settled first, since the notices and the question both
 * draw with it. The notices come next, then the question if a turn is offered, and a stop at any
 * point ends the sequence and is returned as a value.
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

// A colour setting kept with the turn wins even when it is false; the argument counts only when
// none was kept.
pagedisp::ColourScheme SchemeFor(const std::optional<movement::KeptTurn>& offer, std::string_view colourArgument) {
    if (offer && offer->colour) return pagedisp::ColourScheme::For(*offer->colour);
    return pagedisp::ColourScheme::For(text::UpperCase(colourArgument).find('C') != std::string::npos);
}

// A page as the prompts draw them: the question centred on a framed blue
// screen, the one-key answer after it.
bool AskGoOn(screen::Screen& screen, pagedisp::PageDisplay& pages, const movement::Turn& turn) {
    using namespace pagedisp;
    constexpr int TitleRow = 10, QuestionRow = 13;
    const ColourScheme& s = pages.scheme;
    screen.view.showing = screen::Showing::ResumeQuestion;
    screen.view.turn = turn;
    SetTextColours(screen, pages, s.SchemeLightGray, s.SchemeBlue);
    screen.ClrScr();
    screen.DrawBox(1, 1, screen::ScreenCols, screen::ScreenRows, s.SchemeLightCyan, s.SchemeBlue);
    screen.WriteCentred(TitleRow, s.SchemeLightCyan, s.SchemeBlue, "kemi kept the turn from when it last ended.");
    SetTextColours(screen, pages, s.SchemeYellow, s.SchemeBlue);
    screen.GotoXY(1, QuestionRow);
    // With the two spaces the longest question takes 78 columns, just what the frame's sides leave
    // free.
    WriteCentredAtCursor(screen, pages, GoOnQuestion(turn) + "  ");
    const bool yes = AskKey(screen, pages, "YN") == 'Y';
    SetTextColours(screen, pages, s.SchemeLightGray, s.SchemeBlack);
    return yes;
}

}  // namespace

std::string GoOnQuestion(const movement::Turn& turn) {
    std::string question = "Go on with the turn left on impulse " + std::to_string(turn.impulse) + " (";
    std::string speeds;
    for (int s = 1; s <= movement::MaxSpeed; ++s)
        if (turn.speeds[s]) speeds += (speeds.empty() ? "speeds " : " ") + std::to_string(s);
    if (speeds.empty()) speeds = "no speeds";
    const std::size_t room = QuestionWidth - question.size() - QuestionEnd.size();
    // On impulse 7 the room is 76 - 39 - 8 = 29. Speeds 1 to 11 need 30, so the text is cut to 25
    // and then back to its last space, which leaves no half number: "speeds 1 2 3 4 5 6 7 8 9
    // ...", 28 characters.
    if (speeds.size() > room) {
        speeds.resize(room - 4);
        speeds.erase(speeds.find_last_of(' '));
        speeds += " ...";
    }
    return question + speeds + std::string(QuestionEnd);
}

StartAnswer AskBeforeStart(screen::Console& console, const std::vector<std::string>& notices,
                           const std::optional<movement::KeptTurn>& offer, std::string_view colourArgument) {
    StartAnswer answer;
    try {
        screen::Screen screen(console);
        pagedisp::PageDisplay pages;
        pages.scheme = SchemeFor(offer, colourArgument);
        screen.CursorOff();
        for (const std::string& notice : notices) msgbox::ShowNotice(screen, pages, notice);
        if (offer) answer.goOn = AskGoOn(screen, pages, offer->turn);
    } catch (screen::Stopped& stopped) {
        // A stop before the answer leaves goOn false, so the caller must look at end to tell it
        // from an N.
        answer.end = std::move(stopped.ending);
    }
    return answer;
}

}  // namespace kemi::shell
