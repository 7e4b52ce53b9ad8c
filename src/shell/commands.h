// The command keys of the main screen: one table from key code to command,
// and the commands themselves.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "screen/screen.h"

namespace kemi::shell {

enum class Command {
    Help,
    NextMovement,
    NextImpulse,
    PreviousImpulse,
    AddSpeeds,
    RemoveSpeeds,
    InternalDamage,
    Dice,
    Weapons,
    FirstImpulse,
    LastImpulse,
    NewTurn,
};

struct KeyBinding {
    screen::KeyCode key;
    Command command;
};

namespace bindings {
namespace k = screen::keys;

// Letters stand here in upper case; CommandFor upper-cases a..z first. The
// digits and the point follow the numeric keypad with Num Lock on (8 up,
// 2 down, 4 left, 6 right, 7 Home, 1 End, 0 Ins, . Del); 3, 5, 9 and F7 have
// no command.
inline constexpr auto KeyTable = std::to_array<KeyBinding>({
    {'H', Command::Help},                  {k::F1, Command::Help},
    {k::Space, Command::NextMovement},     {'N', Command::NextMovement},
    {k::Enter, Command::NextMovement},     {k::Down, Command::NextMovement},
    {'2', Command::NextMovement},          {k::F10, Command::NextMovement},
    {k::PgDn, Command::NextMovement},
    {'X', Command::NextImpulse},           {k::MouseRight, Command::NextImpulse},
    {k::MouseDown, Command::NextImpulse},  {k::Right, Command::NextImpulse},
    {'6', Command::NextImpulse},           {k::F8, Command::NextImpulse},
    {'L', Command::PreviousImpulse},       {k::Backspace, Command::PreviousImpulse},
    {k::Left, Command::PreviousImpulse},   {'4', Command::PreviousImpulse},
    {k::F9, Command::PreviousImpulse},     {k::Up, Command::PreviousImpulse},
    {'8', Command::PreviousImpulse},       {k::PgUp, Command::PreviousImpulse},
    {k::MouseLeft, Command::PreviousImpulse}, {k::MouseUp, Command::PreviousImpulse},
    {'A', Command::AddSpeeds},             {'+', Command::AddSpeeds},
    {k::Ins, Command::AddSpeeds},          {'0', Command::AddSpeeds},
    {k::F6, Command::AddSpeeds},
    {'R', Command::RemoveSpeeds},          {'-', Command::RemoveSpeeds},
    {k::Del, Command::RemoveSpeeds},       {'.', Command::RemoveSpeeds},
    {k::F5, Command::RemoveSpeeds},
    {'I', Command::InternalDamage},        {k::F4, Command::InternalDamage},
    {k::RightButton, Command::InternalDamage},
    {'D', Command::Dice},                  {k::F3, Command::Dice},
    {k::LeftButton, Command::Dice},
    {'W', Command::Weapons},               {k::F2, Command::Weapons},
    {k::Home, Command::FirstImpulse},      {'7', Command::FirstImpulse},
    {k::End, Command::LastImpulse},        {'1', Command::LastImpulse},
    {k::Esc, Command::NewTurn},
});
}  // namespace bindings
using bindings::KeyTable;

// The command of a key as read (letters in either case); nothing when the
// key has none.
std::optional<Command> CommandFor(screen::KeyCode key);

void RunCommand(Command command);

// Plays the warble on the first showing of impulse 32 in a turn, then reads
// keys until one is a command (the others chirp) and runs it.
void DispatchKey();

// Called each time the main screen waits for a command key (again after a
// key without a command), so that a test can look at the program there.
// Empty unless a test sets it.
extern std::function<void()> CommandAwaited;

// The commands of the table that are more than a call into another unit.
void HelpCommand();
void NextMovement();
void NextImpulse();
void PreviousImpulse();
void AddSpeedsCommand();
void WeaponsCommand();
void FirstImpulse();
void LastImpulse();
void NewTurn();

}  // namespace kemi::shell
