// The command keys of the main screen: the table that binds each key to its
// command, and the legend that names the commands at the top of the
// screen, made from it. The shell runs the commands; the main screen draws
// the legend; a front end that takes taps or clicks finds the command under
// a cell from the same definition.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "screen/console.h"
#include "text/text.h"

namespace kemi::shell {

enum class Command : std::uint8_t {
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

// A short name that stays the same from version to version ("help", "next
// movement", ...), for lists of the keys, such as the help's.
constexpr std::string_view CommandName(Command command) {
    switch (command) {
    case Command::Help: return "help";
    case Command::NextMovement: return "next movement";
    case Command::NextImpulse: return "next impulse";
    case Command::PreviousImpulse: return "previous impulse";
    case Command::AddSpeeds: return "add speeds";
    case Command::RemoveSpeeds: return "remove speeds";
    case Command::InternalDamage: return "internal damage";
    case Command::Dice: return "dice";
    case Command::Weapons: return "weapons";
    case Command::FirstImpulse: return "first impulse";
    case Command::LastImpulse: return "last impulse";
    case Command::NewTurn: return "new turn";
    }
    return "";
}

// Whether the command asks a question at once (a page with an answer line,
// or the speed entry of a new turn): a front end whose person types on a
// keyboard of the screen's can bring it up with the key.
constexpr bool CommandAsks(Command command) {
    switch (command) {
    case Command::AddSpeeds:
    case Command::RemoveSpeeds:
    case Command::InternalDamage:
    case Command::Dice:
    case Command::Weapons:
    case Command::NewTurn: return true;
    default: return false;
    }
}

struct CommandKey {
    screen::KeyCode key;
    Command command;
    bool named = false;  // the key the legend names for the command
};

// Every key of the main screen, in the table's order. Letters stand here in
// upper case; a..z are upper-cased before they are looked up. The digits
// and the point follow the numeric keypad with Num Lock on (8 up, 2 down,
// 4 left, 6 right, 7 Home, 1 End, 0 Ins, . Del); 3, 5, 9 and F7 have no
// command.
inline constexpr auto CommandKeys = std::to_array<CommandKey>({
    {'H', Command::Help},
    {screen::keys::F1, Command::Help, true},
    {screen::keys::Space, Command::NextMovement, true},
    {'N', Command::NextMovement},
    {screen::keys::Enter, Command::NextMovement},
    {screen::keys::Down, Command::NextMovement},
    {'2', Command::NextMovement},
    {screen::keys::F10, Command::NextMovement},
    {screen::keys::PgDn, Command::NextMovement},
    {'X', Command::NextImpulse},
    {screen::keys::MouseRight, Command::NextImpulse},
    {screen::keys::MouseDown, Command::NextImpulse},
    {screen::keys::Right, Command::NextImpulse, true},
    {'6', Command::NextImpulse},
    {screen::keys::F8, Command::NextImpulse},
    {'L', Command::PreviousImpulse},
    {screen::keys::Backspace, Command::PreviousImpulse},
    {screen::keys::Left, Command::PreviousImpulse, true},
    {'4', Command::PreviousImpulse},
    {screen::keys::F9, Command::PreviousImpulse},
    {screen::keys::Up, Command::PreviousImpulse},
    {'8', Command::PreviousImpulse},
    {screen::keys::PgUp, Command::PreviousImpulse},
    {screen::keys::MouseLeft, Command::PreviousImpulse},
    {screen::keys::MouseUp, Command::PreviousImpulse},
    {'A', Command::AddSpeeds},
    {'+', Command::AddSpeeds},
    {screen::keys::Ins, Command::AddSpeeds, true},
    {'0', Command::AddSpeeds},
    {screen::keys::F6, Command::AddSpeeds},
    {'R', Command::RemoveSpeeds},
    {'-', Command::RemoveSpeeds},
    {screen::keys::Del, Command::RemoveSpeeds, true},
    {'.', Command::RemoveSpeeds},
    {screen::keys::F5, Command::RemoveSpeeds},
    {'I', Command::InternalDamage, true},
    {screen::keys::F4, Command::InternalDamage},
    {screen::keys::RightButton, Command::InternalDamage},
    {'D', Command::Dice, true},
    {screen::keys::F3, Command::Dice},
    {screen::keys::LeftButton, Command::Dice},
    {'W', Command::Weapons, true},
    {screen::keys::F2, Command::Weapons},
    {screen::keys::Home, Command::FirstImpulse},
    {'7', Command::FirstImpulse},
    {screen::keys::End, Command::LastImpulse},
    {'1', Command::LastImpulse},
    {screen::keys::Esc, Command::NewTurn},
});

// The command of a key as read (letters in either case); nothing when the
// key has none.
constexpr std::optional<Command> CommandOf(screen::KeyCode key) {
    key = text::UpperCaseKey(key);
    for (const CommandKey& binding : CommandKeys)
        if (binding.key == key) return binding.command;
    return std::nullopt;
}

// The key the legend names for a command.
constexpr std::optional<screen::KeyCode> NamedKeyOf(Command command) {
    for (const CommandKey& binding : CommandKeys)
        if (binding.command == command && binding.named) return binding.key;
    return std::nullopt;
}

}  // namespace kemi::shell

namespace kemi::movement {

// Rows 1 to 4 of the main screen (UTF-8; drawn in code page 437).
inline constexpr std::array<std::string_view, 4> CommandLegendLines = {
    "┌───────────────────┬───────────────────────┬─────────────────┬────────────────┐",
    "│   ← →   Impulse   │  Ins = Add speeds     │  D = Dice       │  W  = Weapons  │",
    "│  Space  Movement  │  Del = Remove speeds  │  I = Internals  │  F1 = Help     │",
    "└───────────────────┴───────────────────────┴─────────────────┴────────────────┘",
};

// A command the legend names: its text there (it stands once in the lines)
// and the command.
struct LegendCommand {
    std::string_view label;
    shell::Command command;
};

inline constexpr auto LegendCommands = std::to_array<LegendCommand>({
    {"←", shell::Command::PreviousImpulse},
    {"→   Impulse", shell::Command::NextImpulse},
    {"Ins = Add speeds", shell::Command::AddSpeeds},
    {"D = Dice", shell::Command::Dice},
    {"W  = Weapons", shell::Command::Weapons},
    {"Space  Movement", shell::Command::NextMovement},
    {"Del = Remove speeds", shell::Command::RemoveSpeeds},
    {"I = Internals", shell::Command::InternalDamage},
    {"F1 = Help", shell::Command::Help},
});

// Where a command stands on the screen, and the columns of its row that
// belong to it: from just after the command before it on the row (or the
// first column) to the frame at the end of its cell, or to just before a
// command that follows it in the same cell; with the key the legend names
// for it.
struct LegendZone {
    int row;       // 2 or 3
    int labelCol;  // where its label starts
    int firstCol;
    int lastCol;
    std::string_view label;
    screen::KeyCode key;
};

// One zone per command, in the order of LegendCommands.
std::span<const LegendZone> CommandLegendZones();

}  // namespace kemi::movement
