// What the terminal's keys and mouse mean to the program: the key table.
#pragma once

#include <cstdint>
#include <optional>

namespace kemi::terminal {

enum class KeyKind {
    Key,        // deliver code to the program
    Drop,       // not a key of the program
    Interrupt,  // Ctrl-C: the program ends at once
    Suspend,    // Ctrl-Z
    Escape,     // Esc: a key of its own unless more follows at once (an Alt chord)
    Mouse,      // read the mouse event
    Resize,     // the terminal's size may have changed
};

struct KeyMeaning {
    KeyKind kind = KeyKind::Drop;
    std::uint8_t code = 0;
    friend bool operator==(const KeyMeaning&, const KeyMeaning&) = default;
};

// A character curses read (wget_wch gave OK).
KeyMeaning MeaningOfCharacter(std::uint32_t ch);
// A function key curses read (wget_wch gave KEY_CODE_YES).
KeyMeaning MeaningOfFunctionKey(int key);

// The curses mouse events the program wants reported.
std::uint64_t MouseEventsWanted();
// The mouse code for a curses button state, if it is one the program uses.
std::optional<std::uint8_t> MouseCode(std::uint64_t buttonState);

}  // namespace kemi::terminal
