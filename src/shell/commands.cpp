// The key table and the commands it runs.
#include "shell/commands.h"

#include <array>

#include "pages/combat_pages.h"
#include "rules/schedule.h"
#include "pages/speed_pages.h"
#include "pagedisp/pagefile.h"
#include "shell/shell.h"
#include "shell/sounds.h"

namespace kemi::shell {

namespace {

using movement::Impulses;

constexpr int ScreenSlot = 1;

// The function each command runs.
constexpr void (*FunctionOf(Command command))(Program&) {
    switch (command) {
    case Command::Help: return HelpCommand;
    case Command::NextMovement: return NextMovement;
    case Command::NextImpulse: return NextImpulse;
    case Command::PreviousImpulse: return PreviousImpulse;
    case Command::AddSpeeds: return AddSpeedsCommand;
    case Command::RemoveSpeeds: return RemoveSpeedsCommand;
    case Command::InternalDamage: return InternalDamageCommand;
    case Command::Dice: return DiceCommand;
    case Command::Weapons: return WeaponsCommand;
    case Command::FirstImpulse: return FirstImpulse;
    case Command::LastImpulse: return LastImpulse;
    case Command::NewTurn: return NewTurn;
    }
    return nullptr;
}

constexpr auto Bindings = [] {
    std::array<KeyBinding, CommandKeys.size()> bindings{};
    for (std::size_t i = 0; i < CommandKeys.size(); ++i)
        bindings[i] = {CommandKeys[i].key, CommandName(CommandKeys[i].command), FunctionOf(CommandKeys[i].command)};
    return bindings;
}();

// A page over the chart: the screen saved in slot 1, the page shown, the
// screen put back. The chart stays on its impulse.
template <typename Page>
void OverTheChart(Program& program, Page page) {
    program.screen.SaveScreen(ScreenSlot);
    page();
    program.screen.RestoreScreen(ScreenSlot);
    program.screen.DisposeScreen(ScreenSlot);
}

// The noise of a move back is pitched for the impulse below the one it lands
// on.
void MoveBackNoise(Program& program) {
    MovementNoise(program.screen, program.sounds, program.turn.impulse - 1);
}

// The help file page by page (Esc leaves it at once, without the quit
// question), then one more key before the chart.
void ShowHelp(Program& program) {
    pagedisp::ShowPageFile(program.screen, program.pages, program.helpPlaces, HelpFileName, false);
    program.screen.GetKey();
}

}  // namespace

std::span<const KeyBinding> KeyTable() { return Bindings; }

std::optional<KeyBinding> CommandFor(screen::KeyCode key) {
    const std::optional<Command> command = CommandOf(key);
    if (!command) return std::nullopt;
    return KeyBinding{text::UpperCaseKey(key), CommandName(*command), FunctionOf(*command)};
}

void HelpCommand(Program& program) {
    OverTheChart(program, [&] { ShowHelp(program); });
}

void NextMovement(Program& program) {
    // Leaving the last impulse ends the turn without a sound.
    const bool leavesTheTurn = program.turn.impulse >= Impulses;
    movement::ToNextMovement(program.turn);
    if (!leavesTheTurn) MovementNoise(program.screen, program.sounds, program.turn.impulse);
}

void NextImpulse(Program& program) {
    MovementNoise(program.screen, program.sounds, program.turn.impulse);
    movement::ToNextImpulse(program.turn);
}

void PreviousImpulse(Program& program) {
    if (!movement::ToPreviousImpulse(program.turn)) {
        ErrorChirp(program.screen);  // impulse 1 stays
        return;
    }
    MoveBackNoise(program);
}

void AddSpeedsCommand(Program& program) { movement::EnterSpeeds(program.screen, program.pages, program.turn); }
void RemoveSpeedsCommand(Program& program) {
    movement::RemoveSpeeds(program.screen, program.pages, program.turn);
}

void InternalDamageCommand(Program& program) {
    OverTheChart(program, [&] { combat::RollInternalDamage(program.screen, program.pages, program.dice.internals); });
}
void DiceCommand(Program& program) {
    OverTheChart(program, [&] { combat::RollDice(program.screen, program.pages, program.dice.dice); });
}
void WeaponsCommand(Program& program) {
    OverTheChart(program, [&] {
        combat::ResolveFireOrder(program.screen, program.pages, program.boxColours, program.dice.weapons,
                                 program.charts);
    });
}

void FirstImpulse(Program& program) {
    if (program.turn.impulse <= 1) {
        ErrorChirp(program.screen);  // as previous impulse there
        return;
    }
    movement::ToFirstImpulse(program.turn);
    MoveBackNoise(program);
}

void LastImpulse(Program& program) { movement::ToLastImpulse(program.turn); }

void NewTurn(Program& program) { movement::AbandonTurn(program.turn); }

}  // namespace kemi::shell
