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

// The main loop's state.
bool quitRequested = false;   // ends the main loop; set only by the speed entry's Quit
bool skipTurnCheck = false;   // set by every step back of a command
bool turnEndSounded = false;  // the end-of-turn warble has played in this turn
std::function<void(const movement::Turn&)> turnShown;

void SettleColours(const Options& options) {
    using namespace pagedisp;
    if (options.colour) {
        if (*options.colour) {
            UseColourScheme();
        } else {
            UseMonoScheme();
        }
    } else if (screen::UpperCase(options.colourArgument).find('C') != std::string::npos) {
        UseColourScheme();
    } else {
        AskMonitorType();
    }
    msgbox::SetMessageBoxColours(SchemeLightCyan, SchemeYellow, SchemeLightGreen, SchemeMagenta,
                                 false, !SchemeMono);
}

void HandOutTurn() {
    if (turnShown) turnShown(movement::CurrentTurn());
}

// A new turn: cleared and handed out at once (the turn shown is over, also
// while the title shows), then the speed entry.
void StartTurn(bool withTitle) {
    movement::ClearTurn();
    HandOutTurn();
    // A turn abandoned at impulse 32 must not take the next turn's warble.
    turnEndSounded = false;
    if (withTitle) ShowTitle(TurnTitleMs);
    if (movement::EnterSpeeds() == movement::SpeedEntry::Quit) quitRequested = true;
}

void TurnCheck() {
    if (skipTurnCheck) {
        skipTurnCheck = false;
        return;
    }
    const bool lastLeft = CurrentImpulse() == Impulses;  // the user has left the last impulse
    if (lastLeft || CurrentImpulse() == 0) StartTurn(lastLeft);
}

// The chart drawn, on the resumed turn's impulse.
void Resume(const movement::Turn& turn) {
    movement::ResumeTurn(turn);
    turnEndSounded = CurrentImpulse() == Impulses;
    movement::DrawMainScreen();
    StepBack();
}

}  // namespace

std::function<void()> CommandAwaited;

void StepBack() {
    if (movement::StepBack()) skipTurnCheck = true;
}

void InitUnits() {
    screen::InitScreen();
    pagedisp::InitPageDisp();
    pagedisp::InitPageFile();
    msgbox::InitMsgBox();
    movement::InitMovement();
    combat::InitCombat();
    quitRequested = false;
    skipTurnCheck = false;
    turnEndSounded = false;
    turnShown = nullptr;
}

void DispatchKey() {
    if (CurrentImpulse() == Impulses && !turnEndSounded) {
        turnEndSounded = true;
        TurnEndWarble();
    }
    HandOutTurn();
    for (;;) {
        if (CommandAwaited) CommandAwaited();
        if (const auto command = CommandFor(screen::GetKey())) {
            command->run();
            return;
        }
        ErrorChirp();  // and the next key is read without a redraw
    }
}

void Run(const Options& options) {
    pagedisp::SetPageFilePlaces(options.helpPlaces);
    SettleColours(options);
    if (options.seed) {
        screen::SeedRandom(*options.seed);
    } else {
        screen::Randomize();
    }
    quitRequested = false;
    skipTurnCheck = false;
    turnEndSounded = false;
    turnShown = options.turnShown;
    movement::InitMovement();
    screen::CursorOff();
    if (options.resume) {
        Resume(*options.resume);
    } else {
        ShowTitle(StartTitleMs);
    }

    do {
        TurnCheck();
        if (!quitRequested) {
            movement::DrawChart();
            DispatchKey();
        }
    } while (!quitRequested);
    Farewell();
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
