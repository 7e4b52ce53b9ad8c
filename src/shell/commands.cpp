#include "shell/commands.h"

#include <algorithm>

#include "combat/combat.h"
#include "movement/chart.h"
#include "movement/schedule.h"
#include "movement/speeds.h"
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "shell/sounds.h"

namespace kemi::shell {

namespace {

using movement::CurrentImpulse;
using movement::StepBack;

constexpr int LastImpulseOfTurn = 32;
constexpr int ScreenSlot = 1;
constexpr char HelpFile[] = "KEMIHELP.PDC";

// What each command runs, in the order of Command.
constexpr std::array<void (*)(), 12> Actions = {
    HelpCommand,         NextMovement,       NextImpulse,
    PreviousImpulse,     AddSpeedsCommand,   movement::RemoveSpeeds,
    combat::RollInternalDamage, combat::RollDice, WeaponsCommand,
    FirstImpulse,        LastImpulse,        NewTurn,
};
static_assert(Actions.size() == static_cast<std::size_t>(Command::NewTurn) + 1);

}  // namespace

std::function<void()> CommandAwaited;

std::optional<Command> CommandFor(screen::KeyCode key) {
    key = screen::UpperCaseKey(key);
    const auto* found = std::find_if(KeyTable.begin(), KeyTable.end(),
                                     [key](const KeyBinding& b) { return b.key == key; });
    if (found == KeyTable.end()) return std::nullopt;
    return found->command;
}

void RunCommand(Command command) { Actions[static_cast<std::size_t>(command)](); }

void DispatchKey() {
    if (CurrentImpulse == LastImpulseOfTurn && !movement::TurnEndSounded) {
        movement::TurnEndSounded = true;
        TurnEndWarble();
    }
    for (;;) {
        if (CommandAwaited) CommandAwaited();
        if (const auto command = CommandFor(screen::GetKey())) {
            RunCommand(*command);
            return;
        }
        ErrorChirp();  // and the next key is read without a redraw
    }
}

// Every command below that must leave the chart on its impulse ends with one
// StepBack: the next pass's DrawChart steps forward again.

void HelpCommand() {
    screen::SaveScreen(ScreenSlot);
    pagedisp::ShowPageFile(HelpFile, false);
    pagedisp::EscapePressed = false;
    screen::GetKey();
    screen::RestoreScreen(ScreenSlot);
    screen::DisposeScreen(ScreenSlot);
    StepBack();
}

void NextMovement() {
    if (CurrentImpulse >= LastImpulseOfTurn) return;  // the next pass ends the turn
    do {
        movement::StepForward();
    } while (movement::MoverCount == 0 && CurrentImpulse < LastImpulseOfTurn);
    MovementNoise();
    StepBack();
}

void NextImpulse() { MovementNoise(); }

void PreviousImpulse() {
    if (CurrentImpulse == 1) {
        ErrorChirp();
        StepBack();
        return;
    }
    StepBack();
    StepBack();
    MovementNoise();
}

void AddSpeedsCommand() {
    movement::EnterSpeeds();
    if (CurrentImpulse != 0) StepBack();  // 0: the turn was abandoned
}

void WeaponsCommand() {
    screen::SaveScreen(ScreenSlot);
    combat::ResolveFireOrder();
    pagedisp::EscapePressed = false;
    screen::RestoreScreen(ScreenSlot);
    screen::DisposeScreen(ScreenSlot);
    StepBack();
}

void FirstImpulse() {
    while (CurrentImpulse > 2) StepBack();
    PreviousImpulse();
}

void LastImpulse() {
    while (CurrentImpulse < LastImpulseOfTurn) movement::DrawChart();
    StepBack();
}

void NewTurn() { CurrentImpulse = 0; }

}  // namespace kemi::shell
