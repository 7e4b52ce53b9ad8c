/*
 * Checks the key bindings twice over, then what some of the commands do. The first test asks the
 * lookup about all 256 codes against a list of its own, and the second walks the table itself to
 * find double or contradictory bindings. The third looks up a key, runs its action on a program
 * with a scripted console, and compares the turn and the recorded sounds with what the case
 * expects. It uses the lookup's result unchecked, so it relies on the keys that the first test
 * covers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "rules/schedule.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "support/program.h"
#include "support/scripted_console.h"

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
    // Gathers the keys that have been checked, so that the loop at the end can demand that the
    // remaining codes have no command.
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

// The table holds no small letters, though the test above wants 'h' to work like 'H'; the lookup
// therefore has to treat the two cases of a letter alike. A binding added in lower case would
// break that rule.
TEST(KeysTest, TableBindsEachKeyOnceAndEachCommandToOneAction) {
    std::set<screen::KeyCode> seen;
    std::map<std::string_view, void (*)(shell::Program&)> actionOf;
    std::map<void (*)(shell::Program&), std::string_view> nameOf;
    for (const shell::KeyBinding& b : shell::KeyTable()) {
        // The insertion reports false when the key is already there, which is how a second binding
        // shows.
        EXPECT_TRUE(seen.insert(b.key).second) << "key " << int(b.key) << " twice";
        EXPECT_FALSE(b.key >= 'a' && b.key <= 'z') << "letters stand in upper case";
        ASSERT_NE(b.run, nullptr) << b.command;
        // A name stands for one action and an action has one name, so that a
        // key can only be bound to what its name says.
        EXPECT_EQ(actionOf.emplace(b.command, b.run).first->second, b.run) << b.command;
        // An emplace on a name or action already present changes nothing and returns the first
        // entry, so each later binding is compared with the first one seen.
        EXPECT_EQ(nameOf.emplace(b.run, b.command).first->second, b.command) << b.command;
    }
}

// The turn's commands on the program's state: where each leaves the turn,
// whether it ends it, and the one sound it makes (the movement noise's band
// sits on 500 Hz plus the impulse given, as the main loop always pitched it).
TEST(KeysTest, TheTurnsCommandsMoveTheTurnAndSoundOnce) {
    enum class Sound { None, Chirp, Noise };
    struct Case {
        const char* what;
        screen::KeyCode key;
        int from, to;
        movement::TurnEnd end;
        Sound sound;
        // Not the same impulse for each command: next movement gives the one it arrives at, next
        // impulse the one it leaves, and previous impulse one less than where it arrives. Going
        // back from 5 to 4 thus gives 3. It is unused where no noise is expected.
        int pitch;  // the noise's impulse
    };
    using movement::TurnEnd;
    // Speed 16 moves on the even impulses, so next movement goes from 1 to 2 and from 31 to 32. At
    // impulse 32 both forward commands finish the turn without moving it, but only next impulse
    // makes a noise.
    const Case cases[] = {
        {"next movement", ' ', 1, 2, TurnEnd::None, Sound::Noise, 2},
        {"next movement to impulse 32", ' ', 31, 32, TurnEnd::None, Sound::Noise, 32},
        {"next movement from impulse 32", ' ', 32, 32, TurnEnd::Finished, Sound::None, 0},
        {"next impulse", 'x', 5, 6, TurnEnd::None, Sound::Noise, 5},
        {"next impulse from impulse 32", 'x', 32, 32, TurnEnd::Finished, Sound::Noise, 32},
        {"previous impulse", k::Left, 5, 4, TurnEnd::None, Sound::Noise, 3},
        {"previous impulse to impulse 1", k::Left, 2, 1, TurnEnd::None, Sound::Noise, 0},
        {"previous impulse at impulse 1", k::Left, 1, 1, TurnEnd::None, Sound::Chirp, 0},
        {"first impulse", k::Home, 17, 1, TurnEnd::None, Sound::Noise, 0},
        {"first impulse from impulse 2", k::Home, 2, 1, TurnEnd::None, Sound::Noise, 0},
        {"first impulse at impulse 1", k::Home, 1, 1, TurnEnd::None, Sound::Chirp, 0},
        {"last impulse", k::End, 1, 32, TurnEnd::None, Sound::None, 0},
        {"last impulse at impulse 32", k::End, 32, 32, TurnEnd::None, Sound::None, 0},
        {"new turn", k::Esc, 12, 12, TurnEnd::Abandoned, Sound::None, 0},
        {"new turn at impulse 32", k::Esc, 32, 32, TurnEnd::Abandoned, Sound::None, 0},
    };
    movement::SpeedList speeds{};
    speeds[3] = speeds[16] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a console of its own, so the sounds counted below come from this one
        // command.
        ScriptedConsole console;
        shell::Program program = ColourProgram(console);
        // A fixed seed makes whatever is drawn from the program's dice the same on each run.
        shell::SeedDice(program, 1);
        program.turn = movement::TurnAt(speeds, c.from);
        CommandFor(c.key)->run(program);
        // The whole turn is compared, not just the impulse. The end is set by hand because TurnAt
        // is told only the speeds and the impulse.
        movement::Turn expected = movement::TurnAt(speeds, c.to);
        expected.end = c.end;
        EXPECT_EQ(program.turn, expected);
        const auto& sounds = console.Sounds();
        // The count must be right before the first sound is read below.
        ASSERT_EQ(sounds.size(), c.sound == Sound::None ? 0u : 1u);
        if (c.sound == Sound::Chirp) {
            EXPECT_EQ(sounds[0].notes.front().hertz, 1000);
        }
        if (c.sound == Sound::Noise) {
            const auto& notes = sounds[0].notes;
            ASSERT_EQ(notes.size(), 50u);
            const auto [low, high] = std::minmax_element(notes.begin(), notes.end(),
                                                         [](const auto& a, const auto& b) { return a.hertz < b.hertz; });
            // With a pitch of 2 the notes must lie from 502 to 1001 Hz, with the lowest at 562 or
            // less and the highest at 941 or more. The outer limits alone would also accept a band
            // given the wrong impulse, if its notes happened to fall inside.
            EXPECT_GE(low->hertz, 500 + c.pitch);
            EXPECT_LE(high->hertz, 999 + c.pitch);
            // 50 draws from 500 pitches: the band's two ends show within a few.
            EXPECT_LE(low->hertz, 500 + c.pitch + 60);
            EXPECT_GE(high->hertz, 999 + c.pitch - 60);
        }
    }
}

}  // namespace
}  // namespace kemi::test
