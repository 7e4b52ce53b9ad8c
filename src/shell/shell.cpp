// Start-up and the main loop: each pass checks for the end or start of a
// turn, draws the chart one impulse on, and runs one command key.
#include "shell/shell.h"

#include "combat/combat.h"
#include "movement/chart.h"
#include "movement/schedule.h"
#include "movement/speeds.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "screen/screen.h"
#include "shell/commands.h"
#include "shell/title.h"

namespace kemi::shell {

namespace {

using namespace movement;

constexpr int StartTitleMs = 3500;
constexpr int TurnTitleMs = 2000;

void SettleColours(const std::string& argument) {
    using namespace pagedisp;
    if (screen::UpperCase(argument).find('C') != std::string::npos) {
        UseColourScheme();
    } else {
        AskMonitorType();
    }
    msgbox::SetMessageBoxColours(SchemeLightCyan, SchemeYellow, SchemeLightGreen, SchemeMagenta,
                                 false, !SchemeMono);
}

void StartTurn() {
    SpeedList.fill(false);
    MovesMade.fill(0);
    // A turn abandoned at impulse 32 must not take the next turn's warble.
    TurnEndSounded = false;
    EnterSpeeds();
}

void TurnCheck() {
    if (SkipTurnCheck) {
        SkipTurnCheck = false;
        return;
    }
    if (CurrentImpulse == 32) {  // the user has left the last impulse
        CurrentImpulse = 0;
        TurnEndSounded = false;
        ShowTitle(TurnTitleMs);
    }
    if (CurrentImpulse == 0) StartTurn();
}

}  // namespace

void InitUnits() {
    screen::InitScreen();
    pagedisp::InitPageDisp();
    pagedisp::InitPageFile();
    msgbox::InitMsgBox();
    movement::InitMovement();
    combat::InitCombat();
}

void Run(const Options& options) {
    pagedisp::SetPageFilePlaces(options.helpPlaces);
    SettleColours(options.colourArgument);
    if (options.seed) {
        screen::SeedRandom(*options.seed);
    } else {
        screen::Randomize();
    }
    SkipTurnCheck = false;
    QuitRequested = false;
    TurnEndSounded = false;
    CurrentImpulse = 0;
    screen::CursorOff();
    ShowTitle(StartTitleMs);

    do {
        TurnCheck();
        if (!QuitRequested) {
            DrawChart();
            DispatchKey();
        }
    } while (!QuitRequested);
    Farewell();
}

}  // namespace kemi::shell
