// The commands of the main screen's keys, and the key table bound to them
// (pages/command_keys.h holds which key gives which command).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "pages/command_keys.h"
#include "screen/screen.h"
#include "shell/program.h"

namespace kemi::shell {

struct KeyBinding {
    screen::KeyCode key;
    // A short name that stays the same from version to version ("help",
    // "next movement", ...), for lists of the keys, such as the help's.
    std::string_view command;
    void (*run)(Program&);
};

// Every key of the main screen, in the table's order.
std::span<const KeyBinding> KeyTable();

// The binding of a key as read (letters in either case); nothing when the
// key has none.
std::optional<KeyBinding> CommandFor(screen::KeyCode key);

// The commands, on the program's state. Those that move through the turn set
// the impulse they mean (or end the turn); the others leave it as it was.
// The next pass of the main loop draws the chart from the turn.
void HelpCommand(Program& program);
void NextMovement(Program& program);
void NextImpulse(Program& program);
void PreviousImpulse(Program& program);
void AddSpeedsCommand(Program& program);
void RemoveSpeedsCommand(Program& program);
void InternalDamageCommand(Program& program);
void DiceCommand(Program& program);
void WeaponsCommand(Program& program);
void FirstImpulse(Program& program);
void LastImpulse(Program& program);
void NewTurn(Program& program);

}  // namespace kemi::shell
