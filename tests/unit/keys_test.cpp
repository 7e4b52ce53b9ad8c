#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "shell/commands.h"

namespace kemi::test {
namespace {

using shell::CommandFor;
namespace k = screen::keys;

TEST(KeysTest, EveryKeyOfTheCommandTable) {
    const std::map<std::string_view, std::vector<screen::KeyCode>> commands = {
        {"help", {'H', 'h', k::F1}},
        {"next movement", {' ', 'N', 'n', k::Enter, k::Down, '2', k::F10, k::PgDn}},
        {"next impulse", {'X', 'x', k::MouseRight, k::MouseDown, k::Right, '6', k::F8}},
        {"previous impulse", {'L', 'l', k::Backspace, k::Left, '4', k::F9, k::Up, '8', k::PgUp,
                              k::MouseLeft, k::MouseUp}},
        {"add speeds", {'A', 'a', '+', k::Ins, '0', k::F6}},
        {"remove speeds", {'R', 'r', '-', k::Del, '.', k::F5}},
        {"internal damage", {'I', 'i', k::F4, k::RightButton}},
        {"dice", {'D', 'd', k::F3, k::LeftButton}},
        {"weapons", {'W', 'w', k::F2}},
        {"first impulse", {k::Home, '7'}},
        {"last impulse", {k::End, '1'}},
        {"new turn", {k::Esc}},
    };
    std::set<screen::KeyCode> bound;
    for (const auto& [command, keys] : commands) {
        for (screen::KeyCode key : keys) {
            const auto binding = CommandFor(key);
            ASSERT_TRUE(binding.has_value()) << "key " << int(key);
            EXPECT_EQ(binding->command, command) << "key " << int(key);
            bound.insert(key);
        }
    }
    // Nothing else has a command: not 3, 5, 9, F7, other letters or codes.
    for (int key = 0; key < 256; ++key) {
        if (bound.count(static_cast<screen::KeyCode>(key))) continue;
        EXPECT_EQ(CommandFor(static_cast<screen::KeyCode>(key)), std::nullopt) << "key " << key;
    }
}

TEST(KeysTest, TableBindsEachKeyOnceAndEachCommandToOneAction) {
    std::set<screen::KeyCode> seen;
    std::map<std::string_view, void (*)(shell::Program&)> actionOf;
    std::map<void (*)(shell::Program&), std::string_view> nameOf;
    for (const shell::KeyBinding& b : shell::KeyTable()) {
        EXPECT_TRUE(seen.insert(b.key).second) << "key " << int(b.key) << " twice";
        EXPECT_FALSE(b.key >= 'a' && b.key <= 'z') << "letters stand in upper case";
        ASSERT_NE(b.run, nullptr) << b.command;
        // A name stands for one action and an action has one name, so that a
        // key can only be bound to what its name says.
        EXPECT_EQ(actionOf.emplace(b.command, b.run).first->second, b.run) << b.command;
        EXPECT_EQ(nameOf.emplace(b.run, b.command).first->second, b.command) << b.command;
    }
}

}  // namespace
}  // namespace kemi::test
