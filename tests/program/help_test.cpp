// The help viewer on the scripted console: pages, their colours, the pause,
// Esc with and without the quit question, and the shipped help file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "screen/screen.h"
#include "support/ending_of.h"
#include "support/program.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

using namespace pagedisp;
using screen::VideoBuffer;

const std::string Pause = "Press the spacebar to continue...";

// Keeps the screen as it stood each time a scripted key was taken.
class PagingConsole : public ScriptedConsole {
public:
    // A poll with a timeout of 0 does not wait, so it is not taken for a pause. The screen is
    // copied before the key is handed on, which makes each entry the page the key was typed at. A
    // wait with no key left is not recorded.
    std::optional<screen::InputEvent> Poll(int timeoutMs) override {
        if (timeoutMs != 0 && Remaining() > 0) screens.push_back(Shown());
        return ScriptedConsole::Poll(timeoutMs);
    }
    std::vector<VideoBuffer> screens;
};

struct Found {
    int col = 0;  // 0: not on the screen
    int row = 0;
};

Found Find(const VideoBuffer& screen, const std::string& text) {
    for (int row = 1; row <= screen::ScreenRows; ++row) {
        // The offset counts bytes from 0 and the result counts columns from 1. The two agree only
        // while every character to the left takes one byte, as in plain help text.
        const auto at = RowText(screen, row).find(text);
        if (at != std::string::npos) return {static_cast<int>(at) + 1, row};
    }
    return {};
}

bool Shows(const VideoBuffer& screen, const std::string& text) { return Find(screen, text).row != 0; }

// Counts rows with something other than blanks on them; a row of coloured blanks counts as unused.
// The pause prompt counts as a row too.
int RowsInUse(const VideoBuffer& screen) {
    int rows = 0;
    for (int row = 1; row <= screen::ScreenRows; ++row)
        if (RowText(screen, row) != std::string(80, ' ')) ++rows;
    return rows;
}

// Fixture for the help viewer. View writes a file, loads it and pages through it with the keys
// queued beforehand. Tests then compare the screens saved at each key with the final contents of
// screen.cells, and read at and escaped for the way the viewer ended.
class HelpViewerTest : public ::testing::Test {
protected:
    // Loads the file and pages through it as ShowPageFile does, keeping
    // what was read, where the viewer ended and whether Esc left it.
    void View(const std::string& bytes, bool askBeforeQuit) {
        dir.WriteFile("HELP.PDC", bytes);
        file = LoadPageFile(screen, pages, {}, "HELP.PDC");
        // Starts from a fresh position, so a test may call View repeatedly without inheriting the
        // place where the last run ended.
        at = ViewerPosition{};
        // ShowPages runs only if loading left some text; otherwise escaped is false, whatever it
        // was before.
        escaped = !file.PageText.empty() && ShowPages(screen, pages, file, at, askBeforeQuit);
    }

    // Expects the text on the screen in these colours.
    void ExpectLine(const VideoBuffer& shown, const std::string& text, int fore, int back) {
        const Found at = Find(shown, text);
        // ASSERT leaves this helper but not the test that called it. It keeps the colour checks
        // below from reading column 0 and row 0, which are not on the screen.
        ASSERT_NE(at.row, 0) << "missing: " << text << "\n" << ScreenDump(shown);
        // Only the first character of the text is checked for colour, so a heading has to be
        // sought with its leading blank if that blank matters.
        EXPECT_EQ(ForeAt(shown, at.col, at.row), fore) << text;
        EXPECT_EQ(BackAt(shown, at.col, at.row), back) << text;
    }

    // Must be declared before screen, which is built on it.
    PagingConsole console;
    screen::Screen screen{console};
    ScratchDirectory dir;
    PageDisplay pages{ColourScheme::Colour()};
    PageFile file;
    ViewerPosition at;
    bool escaped = false;
};

// Of these 16 lines the comment at the top is not stored, which leaves the 15 that the test
// expects. The two lines after "//" are counted as return-address lines and are never shown.
const std::string SampleFile = FileLines({
    "; main screen help",
    "/T Moving through a turn",
    "/E Space shows the next impulse on which a listed speed moves.",
    "This plain line takes the colours of the line above it.",
    "/P",
    "This plain line opens the second page in light grey.",
    "/H Weapons",
    "/B",
    "Type the range first, then the weapons with their counts.",
    "Which weapons do you use most?",
    "/A 3",
    "/T End of help",
    "/Q",
    "//",
    "First return-address line",
    "Second return-address line",
});

TEST_F(HelpViewerTest, TheSampleFileMakesThreePages) {
    // Three pages need two keys, because the page closed by /Q has no pause.
    console.Keys("  ");
    View(SampleFile, false);
    EXPECT_EQ(file.PageText.size(), 15u);
    EXPECT_EQ(file.ReturnAddressLines, 2);
    ASSERT_EQ(console.screens.size(), 2u) << "two pauses, the last page has none";
    EXPECT_EQ(console.Remaining(), 0u);

    const VideoBuffer& first = console.screens[0];
    ExpectLine(first, "Moving through a turn", SchemeLightGreen, SchemeBlack);
    ExpectLine(first, "Space shows the next impulse on which a listed speed moves.", SchemeLightCyan,
               SchemeBlack);
    ExpectLine(first, "This plain line takes the colours of the line above it.", SchemeLightCyan,
               SchemeBlack);
    EXPECT_TRUE(Shows(first, Pause));
    // Three lines of text and the pause prompt.
    EXPECT_EQ(RowsInUse(first), 4);

    const VideoBuffer& second = console.screens[1];
    ExpectLine(second, "This plain line opens the second page in light grey.", SchemeLightGray,
               SchemeBlack);
    // A heading is shown with a blank on either side and with the colours reversed: black on light
    // grey.
    ExpectLine(second, " Weapons ", SchemeBlack, SchemeLightGray);
    ExpectLine(second, "Type the range first, then the weapons with their counts.", SchemeYellow,
               SchemeBlack);
    ExpectLine(second, "Which weapons do you use most?", SchemeYellow, SchemeBlack);
    // The answer block ends the page like /P: its three answer lines take no
    // rows, and the pause follows the last line of text.
    EXPECT_EQ(RowsInUse(second), 5);
    // A difference of 3 means two blank rows between the last line of text and the prompt.
    EXPECT_EQ(Find(second, Pause).row, Find(second, "Which weapons").row + 3);
    EXPECT_FALSE(Shows(second, "End of help"));

    // The last page stays on the screen without a pause.
    const VideoBuffer& last = screen.cells;
    ExpectLine(last, "End of help", SchemeLightGreen, SchemeBlack);
    EXPECT_EQ(RowsInUse(last), 1);
    EXPECT_FALSE(Shows(last, "return-address"));
    EXPECT_TRUE(at.ViewerDone);
    EXPECT_FALSE(escaped);
}

TEST_F(HelpViewerTest, ColoursCarryFromLineToLineAndPagesAfterTheFirstBeginInLightGrey) {
    // The first page begins in whatever colours are set when the viewer starts. Yellow on blue
    // differs from every command colour here, so the test can tell the two apart.
    SetTextColours(screen, pages, SchemeYellow, SchemeBlue);
    // One key more than the single pause needs: a second pause, if there were one, would be saved
    // as a second screen and fail the count.
    console.Keys("  ");
    View(FileLines({"plain before any colour", "/T green", "plain after green", "/E", "plain after /E",
                "/P", "second page plain", "/Q"}),
         false);
    ASSERT_EQ(console.screens.size(), 1u);
    const VideoBuffer& first = console.screens[0];
    ExpectLine(first, "plain before any colour", SchemeYellow, SchemeBlue);
    ExpectLine(first, "green", SchemeLightGreen, SchemeBlack);
    ExpectLine(first, "plain after green", SchemeLightGreen, SchemeBlack);
    ExpectLine(first, "plain after /E", SchemeLightCyan, SchemeBlack);
    // Four lines of text and the prompt. A command with no text after it changes the colours for
    // the next lines and takes no row.
    EXPECT_EQ(RowsInUse(first), 5) << "/E alone adds no line";
    ExpectLine(screen.cells, "second page plain", SchemeLightGray, SchemeBlack);
}

TEST_F(HelpViewerTest, LineKindsOnThePage) {
    const std::string longLine = std::string(40, 'a') + std::string(50, 'b');  // 90 characters
    console.Keys(" ");
    // Command letters work in lower case too. An unknown letter hides its line, while a slash
    // followed by a blank is no command and is shown whole, in the colours of the line before.
    View(FileLines({"/t lower case title", "/X hidden command", "/ slash text", longLine, "/Q"}), false);
    const VideoBuffer& page = screen.cells;
    ExpectLine(page, "lower case title", SchemeLightGreen, SchemeBlack);
    EXPECT_FALSE(Shows(page, "hidden"));
    EXPECT_EQ(file.PageText[1], "/X hidden command") << "stored, though not shown";
    ExpectLine(page, "/ slash text", SchemeLightGreen, SchemeBlack);
    // Stored as its first 83 characters, shown as its first 80.
    EXPECT_EQ(file.PageText[3], longLine.substr(0, 83));
    EXPECT_EQ(RowText(page, Find(page, "aaaa").row), longLine.substr(0, 80));
    // The title, the slash text and the long line. The cut line does not run on into a further
    // row, and /Q leaves no prompt.
    EXPECT_EQ(RowsInUse(page), 3);
}

TEST_F(HelpViewerTest, APageWithoutTextIsShownEmptyWithItsPause) {
    console.Keys("    ");
    // The leading /P closes an empty first page, and /A 2 closes the third, which holds only an
    // ignored command. There is no /Q, so the last page pauses as well, which makes four pauses
    // for four keys.
    View(FileLines({"/P", "one", "/P", "/X only an ignored command", "/A 2", "two"}), false);
    ASSERT_EQ(console.screens.size(), 4u);
    const std::vector<std::string> pages = {"", "one", "", "two"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const VideoBuffer& shown = console.screens[i];
        EXPECT_TRUE(Shows(shown, Pause)) << i;
        // An empty page has the prompt alone; the others have one line of text and the prompt.
        EXPECT_EQ(RowsInUse(shown), pages[i].empty() ? 1 : 2) << i << "\n" << ScreenDump(shown);
        if (!pages[i].empty()) {
            EXPECT_TRUE(Shows(shown, pages[i])) << i;
        }
    }
    EXPECT_TRUE(at.ViewerDone);
}

TEST_F(HelpViewerTest, LinesAfterTheLastPageAreNeverShown) {
    // /Q ends the viewer where it stands, even with another /P after it, and still sets
    // ViewerDone.
    View(FileLines({"one", "/Q", "two", "/P", "three"}), false);
    EXPECT_TRUE(console.screens.empty()) << "no pause";
    EXPECT_TRUE(Shows(screen.cells, "one"));
    EXPECT_TRUE(at.ViewerDone);
}

TEST_F(HelpViewerTest, AFileThatDoesNotExistShowsNothing) {
    // Something must be on the screen beforehand, or a viewer that cleared it would go unnoticed.
    screen.WriteAt(1, 1, 7, 0, "the chart");
    const VideoBuffer before = screen.cells;
    for (const bool ask : {false, true}) {
        EXPECT_FALSE(ShowPageFile(screen, pages, {}, "MISSING.PDC", ask));
        EXPECT_EQ(screen.cells, before);
    }
}

TEST_F(HelpViewerTest, AnUnusableFileShowsTheFileProblemPageAndEnds) {
    console.Keys(" ");
    // A comment is not stored, so this file has no text to show. The problem page takes the one
    // key, and no quit question follows although it is switched on.
    View(FileLines({"; only a comment"}), true);
    ASSERT_EQ(console.screens.size(), 1u);
    EXPECT_TRUE(Shows(console.screens[0], "The file HELP.PDC can not be found or is unusable."));
    EXPECT_EQ(console.Remaining(), 0u);
}

TEST_F(HelpViewerTest, ABadParameterStopsTheProgramBeforeAnyPage) {
    console.Keys(" ");
    // The bad parameter is in the last line, behind a page that would have paused first. The one
    // saved screen is the error and not "one", so the parameters are checked before paging begins.
    EXPECT_EQ(EndingOf([&] { View(FileLines({"one", "/P", "two", "/A 26"}), false); }, "the viewer returned").status,
              255);
    ASSERT_EQ(console.screens.size(), 1u);
    EXPECT_FALSE(Shows(console.screens[0], "one"));
    EXPECT_TRUE(Shows(console.screens[0], "Invalid numeric parameter for command:"));
}

// Esc at a pause: with the quit question off the viewer leaves at once; with
// it on, Y leaves and N starts again at the first page, except on the last
// page, after which the viewer ends all the same.
TEST_F(HelpViewerTest, EscapeAtAPause) {
    struct Case {
        const char* what;
        bool ask;
        // One key for each entry of seen. The letter after \x1b must not be a hexadecimal digit,
        // as C++ would read it as part of the escape; n and y are not.
        std::string keys;
        std::vector<std::string> seen;  // what each key was typed at
        bool escapeAfter;
    };
    const std::string quit = "Do you really want to quit?";
    // For "first, N" the keys are Esc at "one", n at the question, then a blank at each of "one",
    // "two" and "three": five keys, five screens. On the last page N does not go back to the
    // start, so "last, N" ends after four, with escaped false.
    const std::vector<Case> cases = {
        {"first, no question", false, "\x1b", {"one"}, true},
        {"second, no question", false, " \x1b", {"one", "two"}, true},
        {"last, no question", false, "\r \x1b", {"one", "two", "three"}, true},
        {"first, Y", true, "\x1by", {"one", quit}, true},
        {"first, N", true, "\x1bn   ", {"one", quit, "one", "two", "three"}, false},
        {"second, N", true, " \x1bN\r  ", {"one", "two", quit, "one", "two", "three"}, false},
        {"second, Y", true, " \x1bY", {"one", "two", quit}, true},
        {"last, N", true, "  \x1bN", {"one", "two", "three", quit}, false},
        {"last, Y", true, "  \x1bY", {"one", "two", "three", quit}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a blank screen, default colours and no saved screens; otherwise
        // the count below would include those of the cases before it.
        screen = screen::Screen(console);
        pages = PageDisplay{ColourScheme::Colour()};
        console.screens.clear();
        console.Keys(c.keys);
        // Without /Q the third page pauses too, which is what allows Esc to be tried on the last
        // page.
        View(FileLines({"one", "/P", "two", "/A", "three"}), c.ask);
        EXPECT_EQ(console.Remaining(), 0u);
        ASSERT_EQ(console.screens.size(), c.seen.size());
        for (std::size_t i = 0; i < c.seen.size(); ++i)
            EXPECT_TRUE(Shows(console.screens[i], c.seen[i])) << i << "\n" << ScreenDump(console.screens[i]);
        EXPECT_EQ(escaped, c.escapeAfter);
    }
}

// ---- The shipped help file -----------------------------------------------------------

std::string ShippedHelp() {
    // Binary mode keeps the carriage returns on every platform, which the line-ending test depends
    // on. A file that can not be opened gives an empty string, and that test refuses it.
    std::ifstream file(std::string(KEMI_SOURCE_DIR) + "/data/KEMIHELP.PDC", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ShippedHelpFile, IsACrlfFileWhoseLinesFitTheScreen) {
    const std::string bytes = ShippedHelp();
    ASSERT_FALSE(bytes.empty());
    std::istringstream in(bytes);
    std::string line;
    int number = 0;
    // getline removes the line feed only, so a proper line still ends in the carriage return
    // checked below.
    while (std::getline(in, line)) {
        ++number;
        ASSERT_FALSE(line.empty()) << "line " << number << " does not end with CRLF";
        ASSERT_EQ(line.back(), '\r') << "line " << number << " does not end with CRLF";
        line.pop_back();
        // No carriage return may be left inside the line, nor the byte 1A, the old DOS end-of-file
        // mark.
        EXPECT_EQ(line.find_first_of(std::string("\r\x1a", 2)), std::string::npos) << number;
        std::string shown = line;
        const char letter = CommandLetter(line);
        // Measures the line as it is displayed: the command in front of T, E and B text takes no
        // columns, while a heading gains two blanks, so its text may have 78 characters at most.
        if (letter == 'T' || letter == 'E' || letter == 'B') StripCommand(shown);
        if (letter == 'H') {
            StripCommand(shown);
            shown = " " + shown + " ";
        }
        EXPECT_LE(shown.size(), 80u) << "line " << number << " is cut on the screen";
    }
    // getline also returns a last line that has no line feed, so the loop alone would not notice
    // that it is missing.
    EXPECT_EQ(bytes.back(), '\n');
}

TEST_F(HelpViewerTest, TheShippedHelpFilePagesThroughWithEveryPageInFull) {
    dir.WriteFile("KEMIHELP.PDC", ShippedHelp());
    // Far more keys than pauses. The check below that some remain proves that the viewer ended by
    // itself and not for want of keys.
    console.Keys(std::string(200, ' '));
    try {
        file = LoadPageFile(screen, pages, {}, "KEMIHELP.PDC");
        ShowPages(screen, pages, file, at, false);
    } catch (const screen::Stopped& stopped) {
            // A fatal stop arrives as an exception. Catching it here adds the exit status and the
            // error page to the failure message.
            const screen::Ending& end = stopped.ending;
        FAIL() << "fatal stop " << end.status << "\n" << ScreenDump(screen.cells);
    }
    EXPECT_TRUE(at.ViewerDone);
    EXPECT_GT(console.screens.size(), 5u);
    EXPECT_GT(console.Remaining(), 0u) << "more pages than keys";
    // Every pause shows its prompt on the screen with text above it.
    for (std::size_t i = 0; i < console.screens.size(); ++i) {
        const VideoBuffer& page = console.screens[i];
        EXPECT_TRUE(Shows(page, Pause)) << "page " << i + 1 << "\n" << ScreenDump(page);
        // The prompt takes one row itself, so more than one means that the page has text.
        EXPECT_GT(RowsInUse(page), 1) << "page " << i + 1;
    }
    // The last page stays up for the key that takes the help away.
    EXPECT_GT(RowsInUse(screen.cells), 1);
}

}  // namespace
}  // namespace kemi::test
