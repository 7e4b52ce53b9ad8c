/*
 * Two stateless lookups turn raw input into key codes, one from a single byte, the other from the
 * button number of a mouse report.
 */
#include "terminal/keys.h"

namespace kemi::terminal {

ByteMeaning MeaningOfByte(std::uint8_t byte) {
    constexpr auto Key = [](screen::KeyCode code) { return ByteMeaning{ByteKind::Key, code}; };
    switch (byte) {
        case 3: return ByteMeaning{ByteKind::Interrupt};
        case 26: return ByteMeaning{ByteKind::Suspend};
        case 27: return ByteMeaning{ByteKind::Escape, k::Esc};
        case '\r':
        case '\n': return Key(k::Enter);
        case '\b':
        case 127: return Key(k::Backspace);
        case '\t': return Key(k::Tab);
        default: break;
    }
    // 127 was taken as Backspace above, so this range is the printable ASCII, each byte its own
    // code.
    if (byte >= 32 && byte < 127) return Key(byte);
    return ByteMeaning{};  // other control codes; bytes of characters beyond ASCII
}

std::optional<screen::KeyCode> MouseCode(int button, bool release) {
    constexpr int Modifiers = 4 | 8 | 16;
    constexpr int Motion = 32;
    if (release || (button & Motion) != 0) return std::nullopt;
    // Modifier bits are dropped before matching: 20 is 16 + 4 + 0, so LeftButton, and 68 is 64 +
    // 4, so MouseUp.
    switch (button & ~Modifiers) {
        case 0: return k::LeftButton;
        case 2: return k::RightButton;
        case 64: return k::MouseUp;    // wheel up
        case 65: return k::MouseDown;  // wheel down
        default: return std::nullopt;  // the middle button, other wheels and buttons
    }
}

}  // namespace kemi::terminal
