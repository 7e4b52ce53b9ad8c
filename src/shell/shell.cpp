// Start-up and the main loop: each pass checks for the end or start of a
// turn, draws the chart one impulse on, and runs one command key.
#include "shell/shell.h"

#include <utility>

#include "combat/combat.h"
#include "movement/chart.h"
#include "movement/speeds.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "screen/screen.h"
#include "shell/commands.h"
#include "shell/main_loop.h"
#include "shell/sounds.h"
#include "shell/title.h"

namespace kemi::shell {

namespace {

using movement::CurrentImpulse;
using movement::Impulses;

constexpr int StartTitleMs = 3500;
constexpr int TurnTitleMs = 2000;

// The main loop's stepping of the turn.
bool skipTurnCheck = false;   // set by every step back of a command
bool turnEndSounded = false;  // the end-of-turn warble has played in this turn

pagedisp::ColourScheme SettleColours(const Options& options) {
    using pagedisp::ColourScheme;
    if (options.colour) return ColourScheme::For(*options.colour);
    if (screen::UpperCase(options.colourArgument).find('C') != std::string::npos) return ColourScheme::Colour();
    return pagedisp::AskMonitorType();
}

void HandOutTurn(const Program& program) {
    if (program.turnShown) program.turnShown(movement::CurrentTurn(), !program.scheme().SchemeMono);
}

// A new turn: cleared and handed out at once (the turn shown is over, also
// while the title shows), then the speed entry.
void StartTurn(Program& program, bool withTitle) {
    movement::ClearTurn();
    HandOutTurn(program);
    // A turn abandoned at impulse 32 must not take the next turn's warble.
    turnEndSounded = false;
    if (withTitle) ShowTitle(program.pages, TurnTitleMs);
    if (movement::EnterSpeeds(program.pages) == movement::SpeedEntry::Quit) program.quitRequested = true;
}

void TurnCheck(Program& program) {
    if (skipTurnCheck) {
        skipTurnCheck = false;
        return;
    }
    const bool lastLeft = CurrentImpulse() == Impulses;  // the user has left the last impulse
    if (lastLeft || CurrentImpulse() == 0) StartTurn(program, lastLeft);
}

// The chart drawn, on the resumed turn's impulse.
void Resume(const Program& program, const movement::Turn& turn) {
    movement::ResumeTurn(turn);
    turnEndSounded = CurrentImpulse() == Impulses;
    movement::DrawMainScreen(program.scheme());
    StepBack();
}

}  // namespace

void StepBack() {
    if (movement::StepBack()) skipTurnCheck = true;
}

void InitUnits() {
    screen::InitScreen();
    pagedisp::InitPageDisp();
    movement::InitMovement();
    combat::InitCombat();
    skipTurnCheck = false;
    turnEndSounded = false;
}

Program StartProgram(const Options& options) {
    Program program;
    program.helpPlaces = options.helpPlaces;
    program.pages.scheme = SettleColours(options);
    const pagedisp::ColourScheme& s = program.scheme();
    program.boxColours = msgbox::SetMessageBoxColours(s.SchemeLightCyan, s.SchemeYellow, s.SchemeLightGreen,
                                                      s.SchemeMagenta, false, !s.SchemeMono);
    program.turnShown = options.turnShown;
    return program;
}

void DispatchKey(Program& program) {
    if (CurrentImpulse() == Impulses && !turnEndSounded) {
        turnEndSounded = true;
        TurnEndWarble();
    }
    HandOutTurn(program);
    for (;;) {
        if (const auto command = CommandFor(screen::GetKey())) {
            command->run(program);
            return;
        }
        ErrorChirp();  // and the next key is read without a redraw
    }
}

void Run(const Options& options) {
    Program program = StartProgram(options);
    if (options.seed) {
        screen::SeedRandom(*options.seed);
    } else {
        screen::Randomize();
    }
    skipTurnCheck = false;
    turnEndSounded = false;
    movement::InitMovement();
    screen::CursorOff();
    if (options.resume) {
        Resume(program, *options.resume);
    } else {
        ShowTitle(program.pages, StartTitleMs);
    }

    do {
        TurnCheck(program);
        if (!program.quitRequested) {
            movement::DrawChart(program.scheme());
            DispatchKey(program);
        }
    } while (!program.quitRequested);
    Farewell(program.scheme());
}

screen::ProgramEnd RunToEnd(const Options& options) {
    try {
        InitUnits();
        Run(options);
    } catch (screen::ProgramEnd& end) {
        try {
            screen::RunExitHandlers();
        } catch (...) {
            // The end is already decided; a handler that fails changes nothing.
        }
        return std::move(end);
    }
}

}  // namespace kemi::shell
