// The page file reader: line kinds, answer blocks, limits, line ends, the
// fatal stops and the file-problem page, and where the file is looked for.
#include <gtest/gtest.h>

#include <fstream>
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
using screen::Ending;

// The checks of reading a page file, from its bytes to the text lines and the count of return
// addresses. Each test writes a file of this name into a scratch directory and reads it with
// LoadPageFile, which finds it by its bare name as in the current directory. Load keeps the result
// in file for the test to compare. Contents that must stop the program go through
// LoadExpectingStop, which catches the ending, and the message is then read from the screen shown
// during the fatal pause.
constexpr const char* FileName = "TEST.PDC";

std::vector<std::string> Repeated(std::size_t n, const std::string& line) { return std::vector<std::string>(n, line); }

// Console, screen and pages live for the whole test, so a test that loads several files does so on
// one screen, unlike the page tests with their Restart.
class PageFileTest : public ::testing::Test {
protected:
    void Load(const std::string& bytes) {
        dir.WriteFile(FileName, bytes);
        file = LoadPageFile(screen, pages, places, FileName);
    }

    // Loads a file that must stop the program; the spacebar answers the
    // fatal pause. Gives the stop; the screen it showed is console.Shown().
    Ending LoadExpectingStop(const std::string& bytes) {
        // The fatal pause waits for the spacebar, so the key has to be scripted before the load
        // begins.
        console.Key(' ');
        return EndingOf([&] { Load(bytes); }, "the file loaded without a fatal stop");
    }

    // Reads the screen as it stood during the wait, because the fatal stop clears the live one
    // when it ends.
    std::string ShownRow(int row) const { return RowText(console.Shown(), row); }
    // A whole row holding this text from column 1.
    static std::string Row(std::string_view text) { return text::LeftJustify(text, 80, ' '); }

    // The screen keeps hold of the console passed to it, so the console must be declared, and
    // thereby built, first.
    ScriptedConsole console;
    screen::Screen screen{console};
    ScratchDirectory dir;
    PageDisplay pages{ColourScheme::Colour()};
    // Left as it is by default, the lookup covers the current directory alone.
    PageFilePlaces places;
    PageFile file;
};

// ---- Line kinds -------------------------------------------------------------------

TEST(PageFileCommands, CommandLetterAndStripCommand) {
    struct Case {
        std::string line;
        char letter;
        std::string stripped;
    };
    // A command needs the slash in column 1, and its letter comes back in upper case; ' ' means no
    // command. Stripping does not look for a slash: it drops the first two characters whatever
    // they are, then one blank if there is one. So "x/T" becomes "T", and "/T  two blanks" keeps
    // the second of its blanks.
    const std::vector<Case> cases = {
        {"/T Title", 'T', "Title"},   {"/t lower case", 'T', "lower case"},
        {"/T  two blanks", 'T', " two blanks"}, {"/Tnone", 'T', "none"},
        {"/T", 'T', ""},              {"//", '/', ""},
        {"/ text", ' ', "text"},      {"/", ' ', ""},
        {"", ' ', ""},                {"x/T", ' ', "T"},
        {"/\x82x", '\x82', "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLetter(c.line), c.letter) << c.line;
        // StripCommand changes the string it is given, so it works on a copy of the table entry.
        std::string line = c.line;
        StripCommand(line);
        EXPECT_EQ(line, c.stripped) << c.line;
    }
}

TEST_F(PageFileTest, TextSectionKeepsEveryLineButCommentsAndCountsReturnAddresses) {
    Load(FileLines({"; a comment", "/T Title", "plain", "", "/", "/ slash text", "/X ignored",
                ";another", "/p", "/Q", "//", "; comment after the separator", "first address",
                "//", "", "/A 3", "/T not text"}));
    // Commands stay in the text as written, in lower case or with an unknown letter too. Only a
    // semicolon in column 1 drops a line, and the first "//" ends the text.
    EXPECT_EQ(file.PageText, (std::vector<std::string>{"/T Title", "plain", "", "/", "/ slash text",
                                                  "/X ignored", "/p", "/Q"}));
    // The empty line, "/A 3" and "/T not text" after the separator are return
    // addresses too; the second separator is not.
    EXPECT_EQ(file.ReturnAddressLines, 4);
}

TEST_F(PageFileTest, EachLoadReadsAfresh) {
    Load(FileLines({"one", "//", "address"}));
    EXPECT_EQ(file.PageText.size(), 1u);
    EXPECT_EQ(file.ReturnAddressLines, 1);
    // Neither the lines nor the address count of the earlier load may add to this one.
    Load(FileLines({"two", "three"}));
    EXPECT_EQ(file.PageText, (std::vector<std::string>{"two", "three"}));
    EXPECT_EQ(file.ReturnAddressLines, 0);
}

TEST_F(PageFileTest, LineEndsAndTheEndOfFileMark) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR followed by LF is one line end, and either of them alone is one as well. So
    // "a\r\n\r\n\n\rb" has three empty lines, ended by CRLF, LF and CR. The literals are split
    // after \x1a because a following b or c would be read as another hex digit, and the lengths 7
    // and 5 are given because a zero byte would otherwise end the string.
    const std::vector<Case> cases = {
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no end on the last line", "a\r\nb", {"a", "b"}},
        {"empty lines", "a\r\n\r\n\n\rb\r\n", {"a", "", "", "", "b"}},
        {"LF then CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"Ctrl-Z ends the file", "a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
        {"Ctrl-Z at a line start", "a\r\n\x1a" "b\r\n", {"a"}},
        {"other control bytes are text", std::string("a\0b\tc\r\n", 7), {std::string("a\0b\tc", 5)}},
    };
    for (const Case& c : cases) {
        Load(c.bytes);
        EXPECT_EQ(file.PageText, c.lines) << c.what;
    }
}

TEST_F(PageFileTest, OnlyTheFirst83CharactersOfALineAreRead) {
    const std::string longLine = "/T " + std::string(87, 'x');  // 90 characters
    Load(FileLines({longLine, "next"}));
    ASSERT_EQ(file.PageText.size(), 2u);
    // The 7 characters past the limit are dropped and do not become a line of their own: the
    // second entry is already "next".
    EXPECT_EQ(file.PageText[0], longLine.substr(0, 83));
    EXPECT_EQ(file.PageText[1], "next");
}

// ---- Answer blocks ---------------------------------------------------------------

TEST_F(PageFileTest, AnswerBlocksReserveTheirEmptyLines) {
    struct Case {
        std::string command;
        int lines;
    };
    // No number means 1. A sign is allowed but ignored, so "-3" reserves 3 lines, and "$"
    // introduces a hexadecimal number in either case: $19 is 16 + 9 = 25.
    const std::vector<Case> cases = {
        {"/A", 1},     {"/a", 1},      {"/A 0", 0},    {"/A25", 25},   {"/A  25", 25},
        {"/A -3", 3},  {"/A +4", 4},   {"/A $A", 10},  {"/A $a", 10},  {"/A$19", 25},
        {"/A -$2", 2}, {"/A 007", 7},
    };
    for (const Case& c : cases) {
        Load(FileLines({"before", c.command, "after"}));
        std::vector<std::string> expected{"before", c.command};
        // The command line itself stays in the text and its empty lines come directly after it, so
        // "/A 0" adds nothing but the command.
        expected.insert(expected.end(), static_cast<std::size_t>(c.lines), "");
        expected.push_back("after");
        EXPECT_EQ(file.PageText, expected) << c.command;
        // The 1 is the value for a command without a number and not a lower limit, as "/A 0" gives
        // 0. The 25 is the highest value taken.
        EXPECT_EQ(NumericParameter(screen, pages, c.command, 1, 25), c.lines) << c.command;
    }
}

TEST_F(PageFileTest, AnAnswerBlockAfterTheSeparatorReservesNothing) {
    Load(FileLines({"text", "//", "/A 3"}));
    EXPECT_EQ(file.PageText, (std::vector<std::string>{"text"}));
    // After the separator the command is not carried out, but its line still counts as an address
    // line.
    EXPECT_EQ(file.ReturnAddressLines, 1);
}

// Makes each bad command a test of its own, with a new console and screen, so the rows checked do
// not depend on an earlier stop.
class BadParameterTest : public PageFileTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BadParameterTest, EndsTheProgramWithTheCommandLine) {
    const std::string command = GetParam();
    const Ending end = LoadExpectingStop(FileLines({"text", command, "more"}));
    EXPECT_EQ(end.status, 255);
    // After the cleared screen: a line end, the message, then the command
    // line as read and the pause of the fatal stop.
    EXPECT_EQ(ShownRow(1), Row(""));
    // The screen splits the message over two rows, the command below the text. Standard error gets
    // both on one line, with a blank between them.
    EXPECT_EQ(ShownRow(2), Row("Invalid numeric parameter for command:"));
    EXPECT_EQ(ShownRow(3), Row(command));
    EXPECT_EQ(ShownRow(5), Row("Press the spacebar to continue... "));
    // Standard error gets the whole message: the screen is gone by then.
    EXPECT_EQ(end.errorMessage, "Invalid numeric parameter for command: " + command);
}

// The limit applies to the number without its sign, so -26 fails like 26, and so does $1A, which
// is 16 + 10 = 26. The others have no digits after the sign or "$", something behind the number (a
// single blank is enough), or four blanks before it where two are accepted.
INSTANTIATE_TEST_SUITE_P(PageFile, BadParameterTest,
                         ::testing::Values("/A 26", "/A -26", "/A x", "/A 2 ", "/A    2", "/A $1A",
                                           "/A $", "/A -", "/A 2x", "/A 1.5", "/A 3 4"));

// ---- Limits ------------------------------------------------------------------------

TEST_F(PageFileTest, FiveHundredAndTwelveLinesLoad) {
    Load(FileLines(Repeated(512, "line")));
    EXPECT_EQ(file.PageText.size(), 512u);

    // Comments and return addresses do not count.
    std::vector<std::string> lines = Repeated(100, "; comment");
    for (const std::string& line : Repeated(512, "line")) lines.push_back(line);
    lines.push_back("//");
    lines.push_back("address");
    Load(FileLines(lines));
    // The file has 614 lines, but only the 512 text lines count towards the limit.
    EXPECT_EQ(file.PageText.size(), 512u);

    // Answer lines count: 506 lines, the /A line and its 5 answer lines.
    lines = Repeated(506, "line");
    lines.push_back("/A 5");
    Load(FileLines(lines));
    EXPECT_EQ(file.PageText.size(), 512u);
}

TEST_F(PageFileTest, TheFiveHundredAndThirteenthLineEndsTheProgram) {
    std::vector<std::vector<std::string>> files = {Repeated(513, "line"), Repeated(507, "line")};
    files[1].push_back("/A 5");  // its answer lines pass 512
    // This file is a list of lines and hides the fixture's member of the same name, which takes no
    // part here.
    for (const auto& file : files) {
        const Ending end = LoadExpectingStop(FileLines(file));
        EXPECT_EQ(end.status, 255);
        // Both files are loaded on the same screen, and the message is on row 1 each time, so
        // nothing of the first stop moves the second one down.
        EXPECT_EQ(ShownRow(1), Row("Maximum of 512 questionnaire lines exceeded."));
        EXPECT_EQ(ShownRow(3), Row("Press the spacebar to continue... "));
    }
}

TEST_F(PageFileTest, TenReturnAddressLinesLoadAndTheEleventhEndsTheProgram) {
    std::vector<std::string> lines{"text", "//"};
    for (const std::string& line : Repeated(10, "address")) lines.push_back(line);
    lines.push_back("; comments do not count");
    lines.push_back("//");
    Load(FileLines(lines));
    // Twelve lines follow the first separator, but the comment and the second separator are not
    // counted.
    EXPECT_EQ(file.ReturnAddressLines, 10);

    lines.push_back("");  // an empty line is an address line too
    const Ending end = LoadExpectingStop(FileLines(lines));
    EXPECT_EQ(end.status, 255);
    EXPECT_EQ(ShownRow(1), Row("Error in TEST.PDC"));
    EXPECT_EQ(ShownRow(2), Row(""));
    EXPECT_EQ(ShownRow(3), Row("Maximum of 10 return address lines exceeded."));
    EXPECT_EQ(ShownRow(5), Row("Press the spacebar to continue... "));
    // The two parts of the message, three rows apart in numbering on the screen with a blank row
    // between, are joined by a colon and a blank here.
    EXPECT_EQ(end.errorMessage, "Error in TEST.PDC: Maximum of 10 return address lines exceeded.");
}

// ---- The file-problem page -----------------------------------------------------------

TEST_F(PageFileTest, AFileWithoutTextLinesShowsTheFileProblemPage) {
    // Four ways to end up with no text line. Return addresses alone do not make a file usable, and
    // text behind the end-of-file mark is not read.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"empty", ""},
        {"comments only", FileLines({"; one", ";two", ";"})},
        {"separator first", FileLines({"//", "address", "address"})},
        {"end-of-file mark first", "\x1atext\r\n"},
    };
    for (const auto& [what, bytes] : files) {
        console.Key(' ');
        // Unlike the fatal stops, this page lets the program go on after a key. Load returns, and
        // the empty PageText is the sign that nothing was read.
        Load(bytes);
        EXPECT_TRUE(file.PageText.empty()) << what;
        EXPECT_EQ(console.Remaining(), 0u) << what << ": the page waits for a key";
        const screen::VideoBuffer& shown = console.Shown();
        const std::string heading = " PageDisp file problem ";
        const std::string message = "The file TEST.PDC can not be found or is unusable.";
        bool headingSeen = false, messageSeen = false;
        // Searches all rows, so the test holds wherever the page places its lines.
        for (int row = 1; row <= screen::ScreenRows; ++row) {
            const std::string text = RowText(shown, row);
            if (const auto col = text.find(heading); col != std::string::npos) {
                headingSeen = true;
                // find counts from 0 and screen columns from 1, hence the + 1.
                EXPECT_EQ(ForeAt(shown, static_cast<int>(col) + 1, row), SchemeLightGray);
                EXPECT_EQ(BackAt(shown, static_cast<int>(col) + 1, row), SchemeRed);
            }
            if (const auto col = text.find(message); col != std::string::npos) {
                messageSeen = true;
                EXPECT_EQ(ForeAt(shown, static_cast<int>(col) + 1, row), SchemeLightGreen);
            }
        }
        EXPECT_TRUE(headingSeen && messageSeen) << what << "\n" << ScreenDump(shown);
    }
}

// ---- Finding the file ------------------------------------------------------------------

TEST_F(PageFileTest, OnlyBareFileNamesAreLookedUp) {
    dir.WriteFile(FileName, "text\r\n");
    std::filesystem::create_directory(dir.Path() / "sub");
    // This file exists, so "sub/TEST.PDC" below is refused for the form of its name and not
    // because nothing is there.
    std::ofstream(dir.Path() / "sub" / FileName) << "text\r\n";
    EXPECT_EQ(LocatePageFile(places, FileName), std::filesystem::path(FileName));
    // Anything with a directory part is refused, even "./TEST.PDC" and the full path, both of
    // which lead to the file written above.
    const std::vector<std::string> names = {"",           ".",           "..",
                                            "sub/TEST.PDC", "./TEST.PDC", "../TEST.PDC",
                                            (dir.Path() / FileName).string()};
    for (const std::string& name : names)
        EXPECT_FALSE(LocatePageFile(places, name)) << name;
    EXPECT_FALSE(LocatePageFile(places, "sub")) << "a directory is no file";
    EXPECT_FALSE(LocatePageFile(places, "MISSING.PDC"));
}

TEST_F(PageFileTest, ThePlacesAreLookedInInTheirOrder) {
    const std::filesystem::path other = dir.Path() / "data";
    std::filesystem::create_directory(other);
    // The empty path stands for the current directory and is looked in first.
    places = {std::filesystem::path(), other};
    std::ofstream(other / FileName) << "in the data directory\r\n";
    // A file found in another place comes back with that directory in front of its name, ready to
    // be opened.
    EXPECT_EQ(LocatePageFile(places, FileName), other / FileName);
    file = LoadPageFile(screen, pages, places, FileName);
    EXPECT_EQ(file.PageText, (std::vector<std::string>{"in the data directory"}));

    dir.WriteFile(FileName, "here\r\n");
    // Both places hold the file now. The first one wins, and its empty path leaves the bare name.
    EXPECT_EQ(LocatePageFile(places, FileName), std::filesystem::path(FileName));
    file = LoadPageFile(screen, pages, places, FileName);
    EXPECT_EQ(file.PageText, (std::vector<std::string>{"here"}));

    places = {};  // the current directory alone
    // The copy in the data directory is still there, but that directory is no longer among the
    // places.
    std::filesystem::remove(dir.Path() / FileName);
    EXPECT_FALSE(LocatePageFile(places, FileName));
}

}  // namespace
}  // namespace kemi::test
