// Start-up and the main loop: each pass starts a new turn when the last one
// has ended, draws the chart of the turn, and runs one command key.
#include "shell/shell.h"

#include <utility>

#include "movement/chart.h"
#include "movement/speeds.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "screen/screen.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "shell/sounds.h"
#include "shell/title.h"

namespace kemi::shell {

namespace {

using movement::Impulses;

constexpr int StartTitleMs = 3500;
constexpr int TurnTitleMs = 2000;

pagedisp::ColourScheme SettleColours(const Options& options) {
    using pagedisp::ColourScheme;
    if (options.colour) return ColourScheme::For(*options.colour);
    if (screen::UpperCase(options.colourArgument).find('C') != std::string::npos) return ColourScheme::Colour();
    return pagedisp::AskMonitorType();
}

void HandOutTurn(const Program& program) {
    if (program.turnShown) program.turnShown(program.turn, !program.scheme().SchemeMono);
}

// A new turn: cleared and handed out at once (the turn shown is over, also
// while the title shows), then the speed entry, and the chart on its first
// impulse.
void StartTurn(Program& program, bool withTitle) {
    program.turn = movement::Turn{};
    HandOutTurn(program);
    // A turn abandoned at impulse 32 must not take the next turn's warble.
    program.turnEndSounded = false;
    if (withTitle) ShowTitle(program.pages, TurnTitleMs, program.sounds);
    if (movement::EnterSpeeds(program.pages, program.turn) == movement::SpeedEntry::Quit) {
        program.quitRequested = true;
        return;
    }
    movement::ToFirstImpulse(program.turn);
}

// A turn that has ended, or has yet to begin, gives way to a new one; the
// title shows between two turns only when the last impulse was left.
void TurnCheck(Program& program) {
    const movement::Turn& turn = program.turn;
    if (movement::TurnOver(turn) || turn.impulse == 0)
        StartTurn(program, turn.end == movement::TurnEnd::Finished);
}

// The chart on the resumed turn's impulse.
void Resume(Program& program, const movement::Turn& turn) {
    program.turn = movement::TurnAt(turn.speeds, turn.impulse);
    program.turnEndSounded = program.turn.impulse == Impulses;
    movement::DrawMainScreen(program.scheme());
}

}  // namespace

void SeedDice(Program& program, std::uint64_t seed) {
    program.dice = combat::DiceFor(seed);
    program.sounds = screen::RandomGenerator(screen::PurposeSeed(seed, screen::RollPurpose::Sounds));
}

void InitUnits() {
    screen::InitScreen();
    pagedisp::InitPageDisp();
}

Program StartProgram(const Options& options) {
    Program program;
    program.helpPlaces = options.helpPlaces;
    program.pages.scheme = SettleColours(options);
    const pagedisp::ColourScheme& s = program.scheme();
    program.boxColours = msgbox::SetMessageBoxColours(s.SchemeLightCyan, s.SchemeYellow, s.SchemeLightGreen,
                                                      s.SchemeMagenta, false, !s.SchemeMono);
    program.turnShown = options.turnShown;
    SeedDice(program, options.seed ? *options.seed : screen::ClockSeed());
    return program;
}

void DispatchKey(Program& program) {
    if (program.turn.impulse == Impulses && !program.turnEndSounded) {
        program.turnEndSounded = true;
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
    Program program;
    Run(options, program);
}

void Run(const Options& options, Program& program) {
    program = StartProgram(options);
    screen::CursorOff();
    if (options.resume) {
        Resume(program, *options.resume);
    } else {
        ShowTitle(program.pages, StartTitleMs, program.sounds);
    }

    do {
        TurnCheck(program);
        if (!program.quitRequested) {
            movement::DrawChart(program.scheme(), program.turn);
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
