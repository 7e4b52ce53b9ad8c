// The frame writer on an xterm's sequences: a colour goes out only when it
// changes, the cursor takes the shortest way, blanks are erased where that
// is shorter and the terminal erases in the colour set.
#include <gtest/gtest.h>

#include <string>

#include "screen/console.h"
#include "terminal/frame_writer.h"

namespace kemi::test {
namespace {

using screen::VideoBuffer;
using terminal::FrameWriter;

terminal::TerminalStrings Xterm(bool erasesInColour = true) {
    terminal::TerminalStrings s;
    s.cursorAddress = [](int row, int col) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H"; };
    s.columnAddress = [](int col) { return "\x1b[" + std::to_string(col + 1) + "G"; };
    s.rowAddress = [](int row) { return "\x1b[" + std::to_string(row + 1) + "d"; };
    s.cursorRight = [](int n) { return "\x1b[" + std::to_string(n) + "C"; };
    s.home = "\x1b[H";
    s.carriageReturn = "\r";
    s.cursorDown = "\n";
    // PC colour c as "F<c>" and "B<c>": easy to find and to count.
    s.fore = [](int pc) { return "\x1b[F" + std::to_string(pc) + "m"; };
    s.back = [](int pc) { return "\x1b[B" + std::to_string(pc) + "m"; };
    s.lineDrawingOn = "\x1b(0";
    s.lineDrawingOff = "\x1b(B";
    s.plain = "\x1b[m";
    s.erasesInColour = erasesInColour;
    s.eraseChars = [](int n) { return "\x1b[" + std::to_string(n) + "X"; };
    s.eraseToLineEnd = "\x1b[K";
    return s;
}

FrameWriter Writer(int terminalCols = 80, bool erasesInColour = true) {
    std::array<terminal::GlyphBytes, 256> glyphs;
    for (int b = 0; b < 256; ++b) glyphs[b].bytes = std::string(1, static_cast<char>(b < 32 || b > 126 ? '?' : b));
    glyphs[0xC4] = {"q", true};  // a line, from the line-drawing set
    std::array<std::uint8_t, 256> shown{};
    for (int a = 0; a < 256; ++a) shown[a] = static_cast<std::uint8_t>(a);
    FrameWriter writer(Xterm(erasesInColour), glyphs, shown, terminalCols);
    writer.Cleared();
    return writer;
}

VideoBuffer Filled(std::uint8_t ch, std::uint8_t attr) {
    VideoBuffer screen;
    for (screen::Cell& cell : screen.cells) cell = screen::Cell{ch, attr};
    return screen;
}

// The frame from before to after, the cursor left at the top left.
std::string Step(FrameWriter& writer, const VideoBuffer& before, const VideoBuffer& after) {
    std::string out;
    writer.Frame(before, after, false, 1, 1, out);
    return out;
}

TEST(FrameWriterTest, AColourIsSentOnlyWhenItChanges) {
    FrameWriter writer = Writer();
    const VideoBuffer blank = Filled('.', 0x1E);
    std::string whole;
    writer.Frame(blank, blank, true, 1, 1, whole);
    EXPECT_EQ(whole.find("\x1b[F14m\x1b[B1m"), 0u) << "both colours first";
    EXPECT_EQ(whole.find("\x1b[F", 1), std::string::npos) << "and never again on one colour: " << whole;

    VideoBuffer letters = blank;
    letters.At(10, 5).ch = 'a';
    letters.At(60, 20).ch = 'b';
    EXPECT_EQ(Step(writer, blank, letters), "\x1b[5;10Ha\x1b[20;60Hb\x1b[H") << "the colours the terminal holds";

    VideoBuffer fore = letters;
    fore.At(10, 5).attr = 0x1C;  // red on blue: the foreground alone
    EXPECT_EQ(Step(writer, letters, fore), "\x1b[5;10H\x1b[F12ma\x1b[H");
    VideoBuffer back = fore;
    back.At(11, 5).attr = 0x4C;  // red on red: the background alone
    EXPECT_EQ(Step(writer, fore, back), "\x1b[5;11H\x1b[B4m.\x1b[H");
    // The terminal holds red on red now: yellow on blue again is both.
    VideoBuffer again = back;
    again.At(30, 9).ch = 'c';
    EXPECT_EQ(Step(writer, back, again), "\x1b[9;30H\x1b[F14m\x1b[B1mc\x1b[H");
}

TEST(FrameWriterTest, TheCursorTakesTheShortestWay) {
    struct Case {
        const char* name;
        int col, row;  // the cell that changes after one at column 10, row 5
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"on the row, far: the column address", 40, 5, "\x1b[5;10Hx\x1b[40Gx"},
        {"on the row, a cell between: written again", 12, 5, "\x1b[5;10Hx.x"},
        {"next row's start: carriage return and line feed", 1, 6, "\x1b[5;10Hx\r\nx"},
        {"same column below: the row address", 11, 20, "\x1b[5;10Hx\x1b[20dx"},
        {"elsewhere: the address", 3, 9, "\x1b[5;10Hx\x1b[9;3Hx"},
    };
    for (const Case& c : cases) {
        FrameWriter writer = Writer();
        const VideoBuffer before = Filled('.', 0x07);
        std::string out;
        writer.Frame(before, before, true, 1, 1, out);
        VideoBuffer after = before;
        after.At(10, 5).ch = 'x';
        after.At(c.col, c.row).ch = 'x';
        out.clear();
        writer.Frame(before, after, false, c.col + 1, c.row, out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(FrameWriterTest, TheLastColumnIsLeftByACarriageReturn) {
    // At the last column of an 80-column terminal the cursor waits to wrap:
    // the next row is reached from the row's start, never counted from it.
    FrameWriter writer = Writer(80);
    const VideoBuffer before = Filled('.', 0x07);
    std::string out;
    writer.Frame(before, before, true, 1, 1, out);
    VideoBuffer after = before;
    after.At(80, 3).ch = 'x';
    after.At(1, 4).ch = 'y';
    out.clear();
    writer.Frame(before, after, false, 2, 4, out);
    EXPECT_EQ(out, "\x1b[3;80Hx\r\ny");
}

TEST(FrameWriterTest, BlanksAreErasedInTheirColoursWhereThatIsShorter) {
    VideoBuffer before = Filled('#', 0x1E);
    VideoBuffer after = before;
    for (int col = 21; col <= 80; ++col) after.At(col, 7) = {' ', 0x1E};  // to the row's end
    for (int col = 3; col <= 20; ++col) after.At(col, 9) = {' ', 0x1E};   // in a row
    after.At(21, 9).ch = 'z';
    after.At(5, 11) = {' ', 0x1E};  // one blank: written
    const auto frame = [&](int terminalCols, bool erasesInColour) {
        FrameWriter writer = Writer(terminalCols, erasesInColour);
        std::string out;
        writer.Frame(before, before, true, 1, 1, out);
        out.clear();
        writer.Frame(before, after, false, 1, 1, out);
        return out;
    };
    EXPECT_EQ(frame(80, true), "\x1b[7;21H\x1b[K\x1b[9;3H\x1b[18X\x1b[21Gz\x1b[11;5H \x1b[H")
        << "to the line's end on a terminal as wide as the screen";
    EXPECT_EQ(frame(100, true), "\x1b[7;21H\x1b[60X\x1b[9;3H\x1b[18X\x1b[21Gz\x1b[11;5H \x1b[H")
        << "never past the screen on a wider one";
    EXPECT_EQ(frame(80, false).find("\x1b[K"), std::string::npos) << "no erasing where it would not keep the colour";
}

TEST(FrameWriterTest, LineDrawingIsSwitchedInAndOutAndHandedBackPlain) {
    FrameWriter writer = Writer();
    const VideoBuffer before = Filled('.', 0x07);
    std::string out;
    writer.Frame(before, before, true, 1, 1, out);
    VideoBuffer after = before;
    after.At(2, 2).ch = 0xC4;
    after.At(3, 2).ch = 0xC4;
    after.At(4, 2).ch = 'k';
    out.clear();
    writer.Frame(before, after, false, 10, 10, out);
    EXPECT_EQ(out, "\x1b[2;2H\x1b(0qq\x1b(Bk\x1b[10;10H");

    out.clear();
    writer.HandBack(out);
    EXPECT_EQ(out, "\x1b[m\x1b[H") << "the terminal's own colours, the cursor where curses left it";
    out.clear();
    writer.HandBack(out);
    EXPECT_EQ(out, "") << "nothing when it is so already";
}

}  // namespace
}  // namespace kemi::test
