#include "terminal/keys.h"

#include <array>
#include <curses.h>
#include <utility>

#include "screen/console.h"

namespace kemi::terminal {

namespace {

namespace k = screen::keys;

struct FunctionKey {
    int curses;
    std::uint8_t code;
};

// The keys curses reports by number. The keypad without Num Lock reports its
// corners (A1 C1 A3 C3) and centre (B2); the centre has no meaning here.
constexpr std::array<FunctionKey, 27> FunctionKeys = {{
    {KEY_BACKSPACE, k::Backspace}, {KEY_ENTER, k::Enter}, {KEY_BTAB, k::ShiftTab},
    {KEY_F(1), k::F1},  {KEY_F(2), k::F2},  {KEY_F(3), k::F3},  {KEY_F(4), k::F4},
    {KEY_F(5), k::F5},  {KEY_F(6), k::F6},  {KEY_F(7), k::F7},  {KEY_F(8), k::F8},
    {KEY_F(9), k::F9},  {KEY_F(10), k::F10},
    {KEY_HOME, k::Home}, {KEY_UP, k::Up},     {KEY_PPAGE, k::PgUp}, {KEY_LEFT, k::Left},
    {KEY_RIGHT, k::Right}, {KEY_END, k::End}, {KEY_DOWN, k::Down},  {KEY_NPAGE, k::PgDn},
    {KEY_IC, k::Ins},   {KEY_DC, k::Del},
    {KEY_A1, k::Home},  {KEY_A3, k::PgUp},  {KEY_C1, k::End},   {KEY_C3, k::PgDn},
}};

struct MouseButton {
    mmask_t state;
    std::uint8_t code;
};

constexpr std::array<MouseButton, 4> MouseButtons = {{
    {BUTTON1_PRESSED, k::LeftButton},
    {BUTTON3_PRESSED, k::RightButton},
    {BUTTON4_PRESSED, k::MouseUp},    // wheel up
    {BUTTON5_PRESSED, k::MouseDown},  // wheel down
}};

constexpr KeyMeaning Key(std::uint8_t code) { return KeyMeaning{KeyKind::Key, code}; }

}  // namespace

KeyMeaning MeaningOfCharacter(std::uint32_t ch) {
    switch (ch) {
        case 3: return KeyMeaning{KeyKind::Interrupt};
        case 26: return KeyMeaning{KeyKind::Suspend};
        case 27: return KeyMeaning{KeyKind::Escape, k::Esc};
        case '\r':
        case '\n': return Key(k::Enter);
        case '\b':
        case 127: return Key(k::Backspace);
        case '\t': return Key(k::Tab);
        default: break;
    }
    if (ch >= 32 && ch < 127) return Key(static_cast<std::uint8_t>(ch));
    return KeyMeaning{};  // other control characters, non-ASCII
}

KeyMeaning MeaningOfFunctionKey(int key) {
    if (key == KEY_MOUSE) return KeyMeaning{KeyKind::Mouse};
    if (key == KEY_RESIZE) return KeyMeaning{KeyKind::Resize};
    for (const FunctionKey& f : FunctionKeys)
        if (f.curses == key) return Key(f.code);
    return KeyMeaning{};  // F11, F12, KEY_B2, chords, ...
}

std::uint64_t MouseEventsWanted() {
    mmask_t mask = 0;
    for (const MouseButton& b : MouseButtons) mask |= b.state;
    return mask;
}

std::optional<std::uint8_t> MouseCode(std::uint64_t buttonState) {
    for (const MouseButton& b : MouseButtons)
        if ((buttonState & b.state) != 0) return b.code;
    return std::nullopt;
}

}  // namespace kemi::terminal
