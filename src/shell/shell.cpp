// Start-up and the main loop: each pass starts a new turn when the last one
// has ended, draws the chart of the turn, and runs one command key.
#include "shell/shell.h"

#include <utility>

#include "pages/main_screen.h"
#include "pages/speed_pages.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "screen/screen.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "shell/sounds.h"
#include "pages/title.h"

namespace kemi::shell {

namespace {

using movement::Impulses;

constexpr int StartTitleMs = 3500;
constexpr int TurnTitleMs = 2000;

pagedisp::ColourScheme SettleColours(screen::Screen& screen, const Options& options) {
    using pagedisp::ColourScheme;
    if (options.colour) return ColourScheme::For(*options.colour);
    if (text::UpperCase(options.colourArgument).find('C') != std::string::npos) return ColourScheme::Colour();
    return pagedisp::AskMonitorType(screen);
}

bool AnySpeedListed(const movement::Turn& turn) {
    for (int s = 1; s <= movement::MaxSpeed; ++s)
        if (turn.speeds[s]) return true;
    return false;
}

void SetLeftTurn(Program& program, std::optional<movement::Turn> left) {
    program.screen.view.leftTurn = std::move(left);
}

// The turn goes to the front end; once a turn with speeds is under way, a
// turn an Esc left is no longer to be brought back.
void HandOutTurn(Program& program) {
    if (program.screen.view.leftTurn && program.turn.impulse >= 1 && AnySpeedListed(program.turn))
        SetLeftTurn(program, std::nullopt);
    if (program.turnShown) program.turnShown(program.turn, !program.scheme().SchemeMono);
}

// A new turn: cleared and handed out at once (the turn shown is over, also
// while the title shows), then the speed entry, and the chart on its first
// impulse. A turn an Esc gave up before its last impulse, with speeds
// listed, is kept to be brought back.
void StartTurn(Program& program, bool withTitle) {
    const movement::Turn& ended = program.turn;
    if (ended.end == movement::TurnEnd::Abandoned && ended.impulse >= 1 && ended.impulse < Impulses &&
        AnySpeedListed(ended))
        SetLeftTurn(program, movement::TurnAt(ended.speeds, ended.impulse));
    program.turn = movement::Turn{};
    program.screen.view.turn = program.turn;
    HandOutTurn(program);
    // A turn abandoned at impulse 32 must not take the next turn's warble.
    program.turnEndSounded = false;
    if (withTitle) ShowTitle(program.screen, program.pages, TurnTitleMs, program.sounds);
    if (movement::EnterSpeeds(program.screen, program.pages, program.turn) == movement::SpeedEntry::Quit) {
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
    program.screen.view.turn = program.turn;
    program.turnEndSounded = program.turn.impulse == Impulses;
    movement::DrawMainScreen(program.screen, program.scheme());
}

screen::Ending RunLoop(const Options& options, Program& program) {
    StartProgram(program, options);
    program.screen.CursorOff();
    if (options.resume) {
        Resume(program, *options.resume);
    } else {
        ShowTitle(program.screen, program.pages, StartTitleMs, program.sounds);
    }
    do {
        TurnCheck(program);
        if (!program.quitRequested) {
            movement::DrawChart(program.screen, program.scheme(), program.turn);
            DispatchKey(program);
        }
    } while (!program.quitRequested);
    return Farewell(program.screen, program.scheme());
}

}  // namespace

void SeedDice(Program& program, std::uint64_t seed) {
    program.dice = combat::DiceFor(seed);
    program.sounds = rules::RandomGenerator(rules::PurposeSeed(seed, rules::RollPurpose::Sounds));
}

void StartProgram(Program& program, const Options& options) {
    program.helpPlaces = options.helpPlaces;
    program.pages.scheme = SettleColours(program.screen, options);
    const pagedisp::ColourScheme& s = program.scheme();
    program.boxColours = msgbox::SetMessageBoxColours(s.SchemeLightCyan, s.SchemeYellow, s.SchemeLightGreen,
                                                      s.SchemeMagenta, false, !s.SchemeMono);
    program.turnShown = options.turnShown;
    program.charts = options.charts;
    SetLeftTurn(program, options.leftTurn);
    SeedDice(program, options.seed ? *options.seed : rules::ClockSeed());
}

void DispatchKey(Program& program) {
    if (program.turn.impulse == Impulses && !program.turnEndSounded) {
        program.turnEndSounded = true;
        TurnEndWarble(program.screen);
    }
    HandOutTurn(program);
    for (;;) {
        if (const auto command = CommandFor(program.screen.GetKey())) {
            command->run(program);
            return;
        }
        ErrorChirp(program.screen);  // and the next key is read without a redraw
    }
}

screen::Ending Run(const Options& options, Program& program) {
    try {
        return RunLoop(options, program);
    } catch (screen::Stopped& stopped) {
        return std::move(stopped.ending);
    }
}

screen::Ending Run(const Options& options, screen::Console& console) {
    Program program(console);
    return Run(options, program);
}

}  // namespace kemi::shell
