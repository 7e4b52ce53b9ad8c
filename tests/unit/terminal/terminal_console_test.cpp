// The terminal console on a pseudo-terminal: the bytes a terminal sends for
// keys and the mouse become the program's key codes, the screen goes out as
// glyphs in the terminal's colours with only the changed cells sent, and the
// terminal is given back in its modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pty_harness.h"
#include "screen/console.h"
#include "screen/contrast.h"
#include "text/cp437.h"
#include "screen/ending.h"
#include "support/ending_of.h"
#include "terminal/cells.h"
#include "terminal/signals.h"
#include "terminal/terminal_console.h"

namespace kemi::test {
namespace {

using bench::PtyHarness;
using screen::CursorShape;
using screen::CursorState;
using screen::InputEvent;
using screen::Ending;
using screen::VideoBuffer;

// Handed to each Show below, as none of these tests depends on the view part of a frame.
const screen::View NoView{};
using terminal::ColourMode;
using terminal::TerminalConsole;

// Columns and rows count from 1, so this is the top left cell. Tests that do not look at the
// cursor use it, which keeps the cursor bytes the same from frame to frame.
constexpr CursorState Hidden{1, 1, CursorShape::Hidden};

// A console on its own pseudo-terminal, keeping what it writes; in UTF-8
// unless utf8 is false (then as the locale says).
struct OnPty {
    // Signals are left alone unless asked for. Only the resize test and the ending-signal test
    // below turn them on.
    explicit OnPty(const char* termType = "xterm-256color", int rows = 25, int cols = 80,
                   bool handleSignals = false, bool utf8 = true, terminal::ColourChoice colours = {})
        : pty(rows, cols, true) {
        TerminalConsole::Setup setup;
        setup.in = pty.In();
        setup.out = pty.Out();
        setup.termType = termType;
        setup.handleSignals = handleSignals;
        setup.utf8 = utf8;
        setup.colours = colours;
        // Made here in the body and not in the initialiser list, because the setup takes both
        // descriptors from the pseudo-terminal, which must exist first.
        console = std::make_unique<TerminalConsole>(std::move(setup));
    }
    // What the console wrote since the last call.
    std::string Output() {
        // Sync comes before the take, so that bytes just written by the console are in the text
        // returned. Taking also empties the store: tests call Output() once and ignore the result
        // to drop start-up bytes or an earlier frame.
        pty.Sync();
        return pty.TakeOutput();
    }
    // Declared before the console and so destroyed after it: the console's destructor still finds
    // its terminal open.
    PtyHarness pty;
    std::unique_ptr<TerminalConsole> console;
};

VideoBuffer Filled(std::uint8_t ch, std::uint8_t attr) {
    VideoBuffer screen;
    for (screen::Cell& cell : screen.cells) cell = screen::Cell{ch, attr};
    return screen;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    InputEvent event;
};

// The flag tells keys (false) from mouse events (true), since both use codes from 128 up. Keys
// without a character are 128 plus their PC scan code: F1 is 128 + 59 = 187, Up is 128 + 72 = 200,
// Shift-Tab is 128 + 15 = 143.
InputEvent Key(std::uint8_t code) { return InputEvent{false, code}; }
InputEvent Mouse(std::uint8_t code) { return InputEvent{true, code}; }

TEST(TerminalConsoleTest, KeysAndMouseBecomeTheProgramsCodes) {
    // As an xterm sends them with the keypad in application mode.
    const std::vector<KeyCase> cases = {
        {"letter", "a", Key('a')},         {"tilde", "~", Key('~')},
        {"space", " ", Key(' ')},          {"CR", "\r", Key(13)},
        {"LF", "\n", Key(13)},             {"DEL", "\x7f", Key(8)},
        {"BS", "\b", Key(8)},              {"Tab", "\t", Key(9)},
        {"Shift-Tab", "\x1b[Z", Key(143)}, {"F1", "\x1bOP", Key(187)},
        {"F2", "\x1bOQ", Key(188)},        {"F4", "\x1bOS", Key(190)},
        {"F5", "\x1b[15~", Key(191)},      {"F9", "\x1b[20~", Key(195)},
        {"F10", "\x1b[21~", Key(196)},     {"Home", "\x1bOH", Key(199)},
        {"Up", "\x1bOA", Key(200)},        {"PgUp", "\x1b[5~", Key(201)},
        {"Left", "\x1bOD", Key(203)},      {"Right", "\x1bOC", Key(205)},
        {"End", "\x1bOF", Key(207)},       {"Down", "\x1bOB", Key(208)},
        {"PgDn", "\x1b[6~", Key(209)},     {"Ins", "\x1b[2~", Key(210)},
        {"Del", "\x1b[3~", Key(211)},      {"keypad 7", "\x1bOw", Key(199)},
        {"keypad 9", "\x1bOy", Key(201)},  {"keypad 1", "\x1bOq", Key(207)},
        {"keypad 3", "\x1bOs", Key(209)},  {"keypad Enter", "\x1bOM", Key(13)},
        {"left button", "\x1b[<0;40;13M", Mouse(133)},
        {"right button", "\x1b[<2;40;13M", Mouse(132)},
        {"wheel up", "\x1b[<64;40;13M", Mouse(128)},
        {"wheel down", "\x1b[<65;40;13M", Mouse(129)},
    };
    OnPty t;
    for (const KeyCase& c : cases) {
        t.pty.Type(c.bytes);
        // The first Poll allows 2 s for the bytes to arrive. The second, without a wait, shows
        // that a whole sequence made one event. One console serves all the cases, so a leftover
        // byte would also spoil the next one.
        EXPECT_EQ(t.console->Poll(2000), std::optional<InputEvent>(c.event)) << c.name;
        EXPECT_EQ(t.console->Poll(0), std::nullopt) << c.name << ": more than one event";
    }
}

TEST(TerminalConsoleTest, KeysWithoutAMeaningAreDropped) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"F11", "\x1b[23~"},          {"F12", "\x1b[24~"},
        {"Ctrl-A", "\x01"},
        {"Ctrl-backslash", "\x1c"},   {"e acute", "\xc3\xa9"},
        {"keypad 5", "\x1bOu"},       {"Ctrl-Up", "\x1b[1;5A"},
        {"button release", "\x1b[<0;40;13m"}, {"unknown sequence", "\x1b[99;99~"},
    };
    OnPty t;
    for (const auto& [name, bytes] : cases) {
        // The z is a marker. A dropped key gives no event to look for, so the first event must be
        // the z: the same Poll call has to skip the key and read on. It also shows that an unknown
        // sequence is consumed to its end, or its tail would arrive as letters.
        t.pty.Type(bytes + "z");
        EXPECT_EQ(t.console->Poll(2000), std::optional<InputEvent>(Key('z'))) << name;
        EXPECT_EQ(t.console->Poll(0), std::nullopt) << name;
    }
}

TEST(TerminalConsoleTest, EscAloneIsAKey) {
    OnPty t;
    // ESC also begins the sequences of the function and arrow keys, so alone it is known only by
    // nothing following it. The 2 s limit leaves the console room to find that out.
    t.pty.Type("\x1b");
    EXPECT_EQ(t.console->Poll(2000), std::optional<InputEvent>(Key(27)));
}

TEST(TerminalConsoleTest, CtrlCEndsTheProgramWithStatus130) {
    OnPty t;
    t.pty.Type("ab\x03");
    // The a and b are still unread when Poll is called, yet this one call must end the program and
    // not return the a. The status is 128 + 2, the number of SIGINT.
    EXPECT_EQ(EndingOf([&] { t.console->Poll(2000); }).status, 130) << "keys before Ctrl-C do not hold it up";
}

TEST(TerminalConsoleTest, TimeoutsAreKeptAndKeysTypedDuringASleepWait) {
    OnPty t;
    std::int64_t start = t.console->NowMs();
    // Nothing has been typed, so only the time limit can end this Poll, and it must not end early.
    EXPECT_EQ(t.console->Poll(60), std::nullopt);
    EXPECT_GE(t.console->NowMs() - start, 60);

    // Typed before the sleep begins, so the byte is there for its whole length. The sleep must
    // neither return early nor lose it: the Poll(0) afterwards still has to find it.
    t.pty.Type("q");
    start = t.console->NowMs();
    t.console->Sleep(60);
    EXPECT_GE(t.console->NowMs() - start, 60) << "a key does not cut a sleep short";
    EXPECT_EQ(t.console->Poll(0), std::optional<InputEvent>(Key('q')));
}

TEST(TerminalConsoleTest, AClosedTerminalEndsTheWaitWithStatus129) {
    OnPty t;
    t.pty.HangUp();
    // With -1 the wait has no time limit, so only the hang-up can end it. The status is 128 + 1,
    // the number of SIGHUP.
    EXPECT_EQ(EndingOf([&] { t.console->Poll(-1); }).status, 129);
}

// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(const std::string& bytes, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte's high bits give the number of bytes that follow: 0xxxxxxx none, 110xxxxx
        // one, 1110xxxx two, 11110xxx three. Anything else, such as a stray continuation byte,
        // gives -1.
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        // The sign is tested first because i + extra is unsigned: with -1 and i above 0 it would
        // be a valid index and pass. Otherwise i + extra is the sequence's last byte, which must
        // lie inside the string.
        if (extra < 0 || i + extra >= bytes.size()) return false;
        // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // bytes to follow. For E2 98 BA: E2 & 0x0F is 2, then 2 << 6 | 0x18 is 0x98, then 0x98 <<
        // 6 | 0x3A is 0x263A, the smiling face.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

TEST(TerminalConsoleTest, EveryCp437ByteGoesOutAsItsGlyphNeverAsAControlCode) {
    OnPty t;
    ASSERT_TRUE(t.console->Utf8());
    VideoBuffer screen = Filled(' ', 0x07);
    // Four rows of 64, so that all 256 bytes are on the screen at once. Byte 219 lands in column 1
    // + 27 = 28 of row 1 + 3 = 4.
    for (int b = 0; b < 256; ++b) screen.At(1 + b % 64, 1 + b / 64).ch = static_cast<std::uint8_t>(b);
    t.Output();
    t.console->Show(screen::Frame{screen, Hidden, NoView});
    const std::string out = t.Output();

    std::vector<char32_t> text;
    ASSERT_TRUE(DecodeUtf8(out, text)) << "the output is not UTF-8";
    for (char32_t c : text) {
        // ESC and the movement characters are let through because the console's own sequences and
        // cursor moves may contain them.
        const bool terminalControl = c == 0x1B || c == '\r' || c == '\n' || c == '\b' || c == '\t';
        EXPECT_FALSE((c < 0x20 && !terminalControl) || c == 0x7F || (c >= 0x80 && c < 0xA0))
            << "control code " << static_cast<unsigned>(c) << " sent";
    }
    // Samples across the code page. The first three are bytes 1, 13 and 31 and the fourth is 127,
    // which would be control codes if sent as they are. The others lie in the upper half.
    for (const char* glyph : {"☺", "♪", "▼", "⌂", "Ç", "░", "╬", "█", "α", "■"})
        EXPECT_NE(out.find(glyph), std::string::npos) << glyph;
}

TEST(TerminalConsoleTest, GlyphsAreOneCellWideAndLookAlikesPrintable) {
    OnPty t;  // sets a UTF-8 character type
    for (int b = 0; b < 256; ++b) {
        // wcwidth gives -1 for a character that is not printable and 2 for a wide one. Either
        // would put the rest of a row out of step with the cells.
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(text::Cp437Glyphs[b])), 1) << "byte " << b;
        const char alike = terminal::AsciiLookAlikes[b];
        EXPECT_TRUE(alike >= 32 && alike < 127) << "byte " << b;
    }
}

TEST(TerminalConsoleTest, WithoutUtf8BoxesAreLineDrawingAndTheRestAsciiOnScreenAndInMessages) {
    const char* before = std::getenv("LC_ALL");
    // Copied into a string, as the pointer from getenv may no longer hold the old value after the
    // setenv below.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // LC_ALL overrides the other locale variables, so a console told to follow the locale finds no
    // UTF-8 whatever the machine is set to.
    setenv("LC_ALL", "C", 1);
    {
        // The inner block destroys this console before LC_ALL is put back.
        OnPty t("xterm-256color", 25, 80, false, false);
        EXPECT_FALSE(t.console->Utf8());
        VideoBuffer screen = Filled(' ', 0x07);
        const std::string row = "\xda\xc4\xbf\xba\xcd\xce\xdb\x82\x01";  // ┌─┐║═╬█é☺
        for (std::size_t i = 0; i < row.size(); ++i)
            screen.At(1 + static_cast<int>(i), 1).ch = static_cast<std::uint8_t>(row[i]);
        t.Output();
        t.console->Show(screen::Frame{screen, Hidden, NoView});
        const std::string out = t.Output();
        // The line-drawing set switched in (G0 as DEC special graphics), the
        // box's shapes in it, then back for the look-alikes.
        const std::size_t in = out.find("\x1b(0"), shapes = out.find("lqkxqn"), back = out.find("\x1b(B", shapes),
                          alikes = out.find("#eo");
        // In the line-drawing set l, q and k are the corner, line and corner. The double shapes go
        // out as their single forms: x, q and n. The full block, e acute and the face become #, e
        // and o. A failed find gives npos, the largest value, so the rising order together with
        // the last test proves that all four were found.
        EXPECT_TRUE(in < shapes && shapes < back && back < alikes && alikes != std::string::npos) << out;
        // The cast matters where char is signed: there a byte from 0x80 up is negative and would
        // never compare as large.
        EXPECT_EQ(std::count_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
                  0)
            << "a byte beyond ASCII";
        // Here the corner and the line become + and -, not letters of the line-drawing set: the
        // text of a message carries no switch to that set.
        EXPECT_EQ(t.console->ForTerminal("\xda\xc4 caf\x82"), "+- cafe") << "a message on standard error";
    }
    if (saved)
        setenv("LC_ALL", saved->c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(TerminalConsoleTest, OnlyChangedCellsAreSent) {
    OnPty t;
    VideoBuffer screen = Filled('x', 0x1E);
    t.console->Show(screen::Frame{screen, Hidden, NoView});
    const std::string full = t.Output();
    // The screen has 80 x 25 = 2000 cells and each needs at least its x, so a full frame is longer
    // than that. This gives the later, short outputs something to be measured against.
    ASSERT_GT(full.size(), 2000u);

    t.console->Show(screen::Frame{screen, Hidden, NoView});
    EXPECT_EQ(t.Output(), "") << "nothing changed, nothing sent";

    screen.At(40, 13).ch = 'Q';
    t.console->Show(screen::Frame{screen, Hidden, NoView});
    const std::string one = t.Output();
    EXPECT_NE(one.find('Q'), std::string::npos);
    // One cell: its place, its glyph (in the colours the terminal holds), the
    // hidden cursor home.
    EXPECT_LT(one.size(), 60u) << one;
}

TEST(TerminalConsoleTest, In256ColoursAColourIsNotSentAgainWhileTheTerminalHoldsIt) {
    OnPty t;
    VideoBuffer screen = Filled('x', 0x1E);
    t.console->Show(screen::Frame{screen, Hidden, NoView});
    t.Output();

    // Two cells far apart, both still in 0x1E. Moving the cursor between them must not make the
    // console send the colours again.
    screen.At(10, 5).ch = 'a';
    screen.At(70, 20).ch = 'b';
    t.console->Show(screen::Frame{screen, Hidden, NoView});
    const std::string same = t.Output();
    EXPECT_NE(same.find('b'), std::string::npos);
    EXPECT_EQ(same.find(";5;"), std::string::npos) << "cells in the colours the terminal holds: " << same.substr(1);

    // The high half of an attribute is the background and the low half the foreground: from 0x1E
    // to 0x1C the background stays 1 and the foreground goes from 14 to 12.
    screen.At(10, 5).attr = 0x1C;  // light red on blue: the foreground alone
    t.console->Show(screen::Frame{screen, Hidden, NoView});
    const std::string fore = t.Output();
    EXPECT_NE(fore.find("\x1b[38;5;" + std::to_string(terminal::Vga256[12]) + "m"), std::string::npos) << fore.substr(1);
    EXPECT_EQ(fore.find("48;5;"), std::string::npos) << "the background the terminal holds: " << fore.substr(1);
}

TEST(TerminalConsoleTest, CursorIsPlacedAndShaped) {
    OnPty t;
    VideoBuffer screen = Filled(' ', 0x07);
    t.console->Show(screen::Frame{screen, CursorState{10, 5, CursorShape::Normal}, NoView});
    const std::string normal = t.Output();
    // The sequence has the row first, whereas CursorState has the column first.
    EXPECT_NE(normal.find("\x1b[5;10H"), std::string::npos) << "cursor at column 10, row 5";
    EXPECT_NE(normal.find("\x1b[?25h"), std::string::npos) << "cursor shown";
    // The cells are the same as before, so a frame in which only the cursor differs must still
    // send something.
    t.console->Show(screen::Frame{screen, CursorState{10, 5, CursorShape::Hidden}, NoView});
    EXPECT_NE(t.Output().find("\x1b[?25l"), std::string::npos) << "cursor hidden";
}

struct ColourCase {
    const char* term;
    terminal::ColourChoice colours;
    ColourMode mode;
    std::uint8_t attr;
    std::vector<std::string> sequences;
};

TEST(TerminalConsoleTest, PcColoursBecomeTheTerminalsColours) {
    // The first flag asks for the terminal's own 16 colours, the second for high contrast.
    const terminal::ColourChoice vga{}, theme{true, false}, contrast{false, true};
    // PC and terminal colours have the red and blue bits exchanged: PC 1 (blue) is 4 and PC 4
    // (red) is 1. So foreground 14 = 8 + 6 becomes 8 + 3, sent as 90 + 3 = 93, and background 1 is
    // sent as 40 + 4 = 44. With eight colours, background 14 loses its bright 8 and is sent as 43.
    const std::vector<ColourCase> cases = {
        // 256 colours: the VGA values' indices. Yellow on blue: PC 14 on 1,
        // FFFF55 on 0000AA.
        {"xterm-256color", vga, ColourMode::Colour256, 0x1E, {"\x1b[38;5;227m", "\x1b[48;5;19m"}},
        // Red on light grey: AA0000 on AAAAAA (the grey of the greys' ramp).
        {"xterm-256color", vga, ColourMode::Colour256, 0x74, {"\x1b[38;5;124m", "\x1b[48;5;248m"}},
        // The terminal's own 16: PC 14 on 1 is curses 11 on 4.
        {"xterm-256color", theme, ColourMode::Colour16, 0x1E, {"\x1b[93m", "\x1b[44m"}},
        {"xterm-256color", theme, ColourMode::Colour16, 0x74, {"\x1b[31m", "\x1b[47m"}},
        // High contrast: light blue on cyan (1.78:1) is shown as the map says.
        {"xterm-256color", contrast, ColourMode::Colour256, 0x39,
         {"\x1b[38;5;" + std::to_string(terminal::Vga256[screen::HighContrast(0x39) & 15]) + "m",
          "\x1b[48;5;" + std::to_string(terminal::Vga256[screen::HighContrast(0x39) >> 4]) + "m"}},
        // Eight colours: a bright foreground bold, a bright background dark.
        {"xterm", vga, ColourMode::Colour8, 0x1E, {"\x1b[0;1m", "\x1b[33m", "\x1b[44m"}},
        {"xterm", vga, ColourMode::Colour8, 0xE1, {"\x1b[34m", "\x1b[43m"}},
        // No colours: a light background in reverse video.
        {"xterm-mono", vga, ColourMode::Mono, 0x70, {"\x1b[7m"}},
    };
    for (const ColourCase& c : cases) {
        // A console of its own for each case, since the terminal type and the colour choice are
        // given when it is made.
        OnPty t(c.term, 25, 80, false, true, c.colours);
        EXPECT_EQ(t.console->Colours(), c.mode) << c.term;
        t.Output();
        t.console->Show(screen::Frame{Filled('x', c.attr), Hidden, NoView});
        const std::string out = t.Output();
        // Each sequence is looked for by itself, so their order is left open. The failure message
        // drops the first character, the ESC, so that printing it does not colour the tester's own
        // terminal.
        for (const std::string& sequence : c.sequences)
            EXPECT_NE(out.find(sequence), std::string::npos)
                << c.term << " attr " << int{c.attr} << ": no " << sequence.substr(1);
    }
}

TEST(TerminalConsoleTest, The16PcColoursIn256AreTheFixedColoursNearestTheirVgaValues) {
    // 000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA, then 555555
    // 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF: AA is nearest the
    // cube's 175 and 55 its 95, but AAAAAA and 555555 are nearer greys
    // (168 and 88) of the ramp.
    const std::array<int, 16> expected = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    // The cube's index is 16 + 36r + 6g + b with levels 0 to 5. AA5500 has levels 3, 1, 0 and
    // gives 16 + 108 + 6 = 130. The ramp's grey is 8 + 10(n - 232), so 248 is 168. Black is 16 and
    // not 0, because the first 16 entries follow the terminal's theme.
    EXPECT_EQ(terminal::Vga256, expected);
}

TEST(TerminalConsoleTest, ASmallTerminalAsksForALargerWindowUntilItIsLargeEnough) {
    // Twenty rows of 60 columns, with signals handled, since the console learns of the new size
    // through SIGWINCH.
    OnPty t("xterm-256color", 20, 60, true);
    t.console->Show(screen::Frame{Filled('k', 0x07), Hidden, NoView});
    const std::string small = t.Output();
    EXPECT_NE(small.find("kemi needs a window of at least 80 x 25 (now 60 x 20)"), std::string::npos);
    EXPECT_EQ(small.find("kkkk"), std::string::npos) << "the screen is not drawn into a small window";

    t.pty.Resize(25, 80);
    std::raise(SIGWINCH);
    // This Poll is where the new size takes effect: it returns no event, but draws the last frame
    // again without another Show.
    EXPECT_EQ(t.console->Poll(0), std::nullopt);
    EXPECT_NE(t.Output().find("kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"),
              std::string::npos)
        << "the whole screen again once the window is large enough";
}

// Sends a signal to this thread once the console waits in poll.
class SignalInTheWait {
public:
    // The members are initialised in the order of their declaration, so target_ holds the
    // constructing thread before the new thread reads it. The object must therefore be made on the
    // thread that will wait.
    explicit SignalInTheWait(int sig)
        : target_(pthread_self()), thread_([this, sig] {
              sigset_t all;
              sigfillset(&all);
              // With all signals blocked here, one sent to the whole process is not handled on
              // this helper thread but on one that may be waiting.
              pthread_sigmask(SIG_BLOCK, &all, nullptr);
              while (!terminal::signals::Waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
              // Sent to the one thread, and only after Waiting() has turned true: an ending signal
              // that comes outside a wait ends the whole program in the handler, and the test with
              // it.
              pthread_kill(target_, sig);
          }) {}
    // A std::thread still joinable when destroyed would terminate the program. Users declare this
    // object after the console, so the join is done before the console goes.
    ~SignalInTheWait() { thread_.join(); }

private:
    pthread_t target_;
    std::thread thread_;
};

TEST(TerminalConsoleTest, EveryEndingSignalEndsWaitsAndSleepsWith128AndItsNumber) {
    for (const int sig : terminal::signals::EndingSignals()) {
        OnPty t("xterm-256color", 25, 80, true);
        SignalInTheWait signal(sig);
        // Poll(-1) never times out, so a status here can only come from the signal.
        EXPECT_EQ(EndingOf([&] { t.console->Poll(-1); }).status, 128 + sig) << "signal " << sig;
    }
    OnPty t("xterm-256color", 25, 80, true);
    const std::int64_t start = t.console->NowMs();
    SignalInTheWait signal(SIGTERM);
    // 143 is 128 + 15, the number of SIGTERM. The 10 s asked for are far above the 5 s allowed
    // below, so a sleep that ignored the signal would show.
    EXPECT_EQ(EndingOf([&] { t.console->Sleep(10000); }).status, 143);
    EXPECT_LT(t.console->NowMs() - start, 5000) << "the sleep does not run to its end";
}

TEST(TerminalConsoleTest, RestoreGivesBackTheTerminalsModesAndScreen) {
    OnPty t;
    t.console->Show(screen::Frame{Filled(' ', 0x07), Hidden, NoView});
    t.Output();
    EXPECT_EQ(t.pty.Modes().c_lflag & (ECHO | ICANON), 0u) << "raw while running";

    t.console->Restore();
    // Called twice on purpose: a second Restore must leave the modes and the screen as the first
    // one put them.
    t.console->Restore();
    const termios modes = t.pty.Modes();
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    const std::string out = t.Output();
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "the normal screen again";
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << "the cursor shown";
}

TEST(TerminalConsoleTest, FarewellIsInItsColoursOnlyWhereAsked) {
    {
        OnPty t;
        // The farewell belongs on the terminal as given back, so Restore comes first. Its own
        // bytes are then dropped, which lets the comparison below be exact.
        t.console->Restore();
        t.Output();
        t.console->WriteFarewell("Live long and prosper.", 15, 1);
        // Colours 15 and 1 are indices 231 and 19. The reset stands before the line ends, so the
        // background colour does not run on into the lines that follow.
        EXPECT_EQ(t.Output(), "\x1b[38;5;231m\x1b[48;5;19mLive long and prosper.\x1b(B\x1b[m\r\n\r\n");
    }
    {
        OnPty t("xterm-256color", 25, 80, false, true, {true, false});
        t.console->Restore();
        t.Output();
        t.console->WriteFarewell("Live long and prosper.", 15, 1);
        EXPECT_EQ(t.Output(), "\x1b[97m\x1b[44mLive long and prosper.\x1b(B\x1b[m\r\n\r\n");
    }
    {
        // No alternate screen, so the program's last screen is still there:
        // the farewell on a cleared one (and in bold for a bright colour).
        OnPty t("linux");
        t.console->Restore();
        t.Output();
        t.console->WriteFarewell("Live long and prosper.", 15, 1);
        // Found at 0 means that the output begins with this text; what follows it is left open.
        // Bright white, 15 = 8 + 7, is bold plus colour 7.
        EXPECT_EQ(t.Output().find("\x1b[H\x1b[J\x1b[1m\x1b[37m\x1b[44mLive long and prosper."), 0u);
    }
    // The monochrome farewell, 7 on 0, is light grey on black too, not the
    // terminal's own colours (dark on white under a light theme); plain
    // only where the terminal has no colours.
    struct Case {
        const char* term;
        terminal::ColourChoice colours;
        std::string written;
    };
    // Colour 7 is not bright, so no bold appears here, unlike the farewell above. Black is sent as
    // a background of its own, 48;5;16 or 40. The ends differ because each terminal type has its
    // own reset sequence, and vt100, without colours, needs none.
    const std::vector<Case> cases = {
        {"xterm-256color", {}, "\x1b[38;5;248m\x1b[48;5;16mLive long and prosper.\x1b(B\x1b[m\r\n\r\n"},
        {"xterm-256color", {true, false}, "\x1b[37m\x1b[40mLive long and prosper.\x1b(B\x1b[m\r\n\r\n"},
        {"linux", {}, "\x1b[H\x1b[J\x1b[37m\x1b[40mLive long and prosper.\x1b[m\x0f\r\n\r\n"},
        {"vt100", {}, "\x1b[H\x1b[JLive long and prosper.\r\n\r\n"},
    };
    for (const Case& c : cases) {
        OnPty t(c.term, 25, 80, false, true, c.colours);
        t.console->Restore();
        t.Output();
        t.console->WriteFarewell("Live long and prosper.", 7, 0);
        EXPECT_EQ(t.Output(), c.written) << c.term << (c.colours.themeColours ? " (theme colours)" : "");
    }
}

}  // namespace
}  // namespace kemi::test
