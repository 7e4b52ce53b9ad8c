// The key table and the commands it runs.
#include "shell/commands.h"

#include <algorithm>
#include <array>

#include "combat/combat.h"
#include "rules/schedule.h"
#include "movement/speeds.h"
#include "pagedisp/pagefile.h"
#include "shell/sounds.h"

namespace kemi::shell {

namespace {

namespace k = screen::keys;
using movement::Impulses;

constexpr int ScreenSlot = 1;
constexpr char HelpFile[] = "KEMIHELP.PDC";

// Letters stand here in upper case; CommandFor upper-cases a..z first. The
// digits and the point follow the numeric keypad with Num Lock on (8 up,
// 2 down, 4 left, 6 right, 7 Home, 1 End, 0 Ins, . Del); 3, 5, 9 and F7 have
// no command.
constexpr auto Bindings = std::to_array<KeyBinding>({
    {'H', "help", HelpCommand},
    {k::F1, "help", HelpCommand},
    {k::Space, "next movement", NextMovement},
    {'N', "next movement", NextMovement},
    {k::Enter, "next movement", NextMovement},
    {k::Down, "next movement", NextMovement},
    {'2', "next movement", NextMovement},
    {k::F10, "next movement", NextMovement},
    {k::PgDn, "next movement", NextMovement},
    {'X', "next impulse", NextImpulse},
    {k::MouseRight, "next impulse", NextImpulse},
    {k::MouseDown, "next impulse", NextImpulse},
    {k::Right, "next impulse", NextImpulse},
    {'6', "next impulse", NextImpulse},
    {k::F8, "next impulse", NextImpulse},
    {'L', "previous impulse", PreviousImpulse},
    {k::Backspace, "previous impulse", PreviousImpulse},
    {k::Left, "previous impulse", PreviousImpulse},
    {'4', "previous impulse", PreviousImpulse},
    {k::F9, "previous impulse", PreviousImpulse},
    {k::Up, "previous impulse", PreviousImpulse},
    {'8', "previous impulse", PreviousImpulse},
    {k::PgUp, "previous impulse", PreviousImpulse},
    {k::MouseLeft, "previous impulse", PreviousImpulse},
    {k::MouseUp, "previous impulse", PreviousImpulse},
    {'A', "add speeds", AddSpeedsCommand},
    {'+', "add speeds", AddSpeedsCommand},
    {k::Ins, "add speeds", AddSpeedsCommand},
    {'0', "add speeds", AddSpeedsCommand},
    {k::F6, "add speeds", AddSpeedsCommand},
    {'R', "remove speeds", RemoveSpeedsCommand},
    {'-', "remove speeds", RemoveSpeedsCommand},
    {k::Del, "remove speeds", RemoveSpeedsCommand},
    {'.', "remove speeds", RemoveSpeedsCommand},
    {k::F5, "remove speeds", RemoveSpeedsCommand},
    {'I', "internal damage", InternalDamageCommand},
    {k::F4, "internal damage", InternalDamageCommand},
    {k::RightButton, "internal damage", InternalDamageCommand},
    {'D', "dice", DiceCommand},
    {k::F3, "dice", DiceCommand},
    {k::LeftButton, "dice", DiceCommand},
    {'W', "weapons", WeaponsCommand},
    {k::F2, "weapons", WeaponsCommand},
    {k::Home, "first impulse", FirstImpulse},
    {'7', "first impulse", FirstImpulse},
    {k::End, "last impulse", LastImpulse},
    {'1', "last impulse", LastImpulse},
    {k::Esc, "new turn", NewTurn},
});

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
    pagedisp::ShowPageFile(program.screen, program.pages, program.helpPlaces, HelpFile, false);
    program.screen.GetKey();
}

}  // namespace

std::span<const KeyBinding> KeyTable() { return Bindings; }

std::optional<KeyBinding> CommandFor(screen::KeyCode key) {
    key = screen::UpperCaseKey(key);
    const auto* found =
        std::find_if(Bindings.begin(), Bindings.end(), [key](const KeyBinding& b) { return b.key == key; });
    if (found == Bindings.end()) return std::nullopt;
    return *found;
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
        combat::ResolveFireOrder(program.screen, program.pages, program.boxColours, program.dice.weapons);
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
