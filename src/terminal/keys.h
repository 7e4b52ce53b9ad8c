// What the terminal's keys and mouse mean to the program: the key table as
// data, for the input decoder.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/console.h"

namespace kemi::terminal {

// What one byte means when it is not part of a key's sequence.
enum class ByteKind : std::uint8_t {
    Key,        // the program's key `code`
    Drop,       // not a key of the program (other control codes, bytes above 127)
    Interrupt,  // Ctrl-C: the program ends at once
    Suspend,    // Ctrl-Z
    Escape,     // Esc: a key of its own, or the start of a key's sequence
};

struct ByteMeaning {
    ByteKind kind = ByteKind::Drop;
    screen::KeyCode code = 0;
    friend bool operator==(const ByteMeaning&, const ByteMeaning&) = default;
};

ByteMeaning MeaningOfByte(std::uint8_t byte);

// A sequence a terminal sends for a key, beginning with Esc, and the key's
// code; code 0: a key the program has no use for (it is dropped whole).
struct KeySequence {
    std::string_view bytes;
    screen::KeyCode code;
};

namespace k = screen::keys;

// The sequences that xterm-like terminals, the VT family, rxvt and the Linux
// console send (cursor keys in either mode, the keypad in application mode:
// its digits as the keys printed on them, as with Num Lock off). Sequences
// the program does not know are dropped by their form, so F11, F12 and keys
// with Shift, Ctrl or Alt need no entry.
inline constexpr auto CommonKeySequences = std::to_array<KeySequence>({
    {"\x1b[A", k::Up},     {"\x1b[B", k::Down},   {"\x1b[C", k::Right},  {"\x1b[D", k::Left},
    {"\x1bOA", k::Up},     {"\x1bOB", k::Down},   {"\x1bOC", k::Right},  {"\x1bOD", k::Left},
    {"\x1b[H", k::Home},   {"\x1b[F", k::End},    {"\x1bOH", k::Home},   {"\x1bOF", k::End},
    {"\x1b[1~", k::Home},  {"\x1b[4~", k::End},   {"\x1b[7~", k::Home},  {"\x1b[8~", k::End},
    {"\x1b[2~", k::Ins},   {"\x1b[3~", k::Del},   {"\x1b[5~", k::PgUp},  {"\x1b[6~", k::PgDn},
    {"\x1b[Z", k::ShiftTab},
    {"\x1bOP", k::F1},     {"\x1bOQ", k::F2},     {"\x1bOR", k::F3},     {"\x1bOS", k::F4},
    {"\x1b[11~", k::F1},   {"\x1b[12~", k::F2},   {"\x1b[13~", k::F3},   {"\x1b[14~", k::F4},
    {"\x1b[15~", k::F5},   {"\x1b[17~", k::F6},   {"\x1b[18~", k::F7},   {"\x1b[19~", k::F8},
    {"\x1b[20~", k::F9},   {"\x1b[21~", k::F10},
    {"\x1b[[A", k::F1},    {"\x1b[[B", k::F2},    {"\x1b[[C", k::F3},    {"\x1b[[D", k::F4},
    {"\x1b[[E", k::F5},
    // The keypad in application mode.
    {"\x1bOM", k::Enter},  {"\x1bOj", '*'},       {"\x1bOk", '+'},       {"\x1bOl", ','},
    {"\x1bOm", '-'},       {"\x1bOo", '/'},       {"\x1bOX", '='},       {"\x1bOn", k::Del},
    {"\x1bOp", k::Ins},    {"\x1bOq", k::End},    {"\x1bOr", k::Down},   {"\x1bOs", k::PgDn},
    {"\x1bOt", k::Left},   {"\x1bOu", 0},         {"\x1bOv", k::Right},  {"\x1bOw", k::Home},
    {"\x1bOx", k::Up},     {"\x1bOy", k::PgUp},
});

// The terminfo names of the keys, for the sequences of the terminal in use.
struct KeyCapability {
    const char* name;
    screen::KeyCode code;
};

inline constexpr auto KeyCapabilities = std::to_array<KeyCapability>({
    {"kcuu1", k::Up},   {"kcud1", k::Down}, {"kcub1", k::Left}, {"kcuf1", k::Right},
    {"khome", k::Home}, {"kend", k::End},   {"kpp", k::PgUp},   {"knp", k::PgDn},
    {"kich1", k::Ins},  {"kdch1", k::Del},  {"kcbt", k::ShiftTab}, {"kent", k::Enter},
    {"kf1", k::F1},     {"kf2", k::F2},     {"kf3", k::F3},     {"kf4", k::F4},
    {"kf5", k::F5},     {"kf6", k::F6},     {"kf7", k::F7},     {"kf8", k::F8},
    {"kf9", k::F9},     {"kf10", k::F10},
    // The corners and the centre of the keypad without Num Lock.
    {"ka1", k::Home},   {"ka3", k::PgUp},   {"kc1", k::End},    {"kc3", k::PgDn}, {"kb2", 0},
});

// The code of a mouse report's button number (as the terminal encodes it:
// 0 left, 1 middle, 2 right, 64 and 65 the wheel, + 4, 8, 16 for Shift, Alt,
// Ctrl, + 32 for a motion); nothing for a release, a motion or a button the
// program does not use.
std::optional<screen::KeyCode> MouseCode(int button, bool release);

}  // namespace kemi::terminal
