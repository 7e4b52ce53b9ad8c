#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "shell/commands.h"

namespace kemi::test {
namespace {

using shell::Command;
using shell::CommandFor;
namespace k = screen::keys;

TEST(KeysTest, EveryKeyOfTheCommandTable) {
    const std::map<Command, std::vector<screen::KeyCode>> commands = {
        {Command::Help, {'H', 'h', k::F1}},
        {Command::NextMovement, {' ', 'N', 'n', k::Enter, k::Down, '2', k::F10, k::PgDn}},
        {Command::NextImpulse, {'X', 'x', k::MouseRight, k::MouseDown, k::Right, '6', k::F8}},
        {Command::PreviousImpulse, {'L', 'l', k::Backspace, k::Left, '4', k::F9, k::Up, '8', k::PgUp,
                                    k::MouseLeft, k::MouseUp}},
        {Command::AddSpeeds, {'A', 'a', '+', k::Ins, '0', k::F6}},
        {Command::RemoveSpeeds, {'R', 'r', '-', k::Del, '.', k::F5}},
        {Command::InternalDamage, {'I', 'i', k::F4, k::RightButton}},
        {Command::Dice, {'D', 'd', k::F3, k::LeftButton}},
        {Command::Weapons, {'W', 'w', k::F2}},
        {Command::FirstImpulse, {k::Home, '7'}},
        {Command::LastImpulse, {k::End, '1'}},
        {Command::NewTurn, {k::Esc}},
    };
    std::set<screen::KeyCode> bound;
    for (const auto& [command, keys] : commands) {
        for (screen::KeyCode key : keys) {
            EXPECT_EQ(CommandFor(key), command) << "key " << int(key);
            bound.insert(key);
        }
    }
    // Nothing else has a command: not 3, 5, 9, F7, other letters or codes.
    for (int key = 0; key < 256; ++key) {
        if (bound.count(static_cast<screen::KeyCode>(key))) continue;
        EXPECT_EQ(CommandFor(static_cast<screen::KeyCode>(key)), std::nullopt) << "key " << key;
    }
}

TEST(KeysTest, TableBindsEachKeyOnce) {
    std::set<screen::KeyCode> seen;
    for (const shell::KeyBinding& b : shell::KeyTable) {
        EXPECT_TRUE(seen.insert(b.key).second) << "key " << int(b.key) << " twice";
        EXPECT_FALSE(b.key >= 'a' && b.key <= 'z') << "letters stand in upper case";
    }
}

}  // namespace
}  // namespace kemi::test
