// Page files (the help text) and the viewer that pages through them.
//
// A page file is a text file of plain lines, command lines ("/" and a
// letter: /T /H /E /B coloured lines, /P page break, /Q last page, /A n an
// answer block of n lines), comments (";") and, after a "//" separator line,
// return-address lines. The reader loads the text section into PageText; the
// viewer builds pages from it up to each page-ending command.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kemi::screen {
class Screen;
}

namespace kemi::pagedisp {

struct PageDisplay;
using screen::Screen;

// The directories a page file is looked for in, in order; the front end
// hands them over at start-up (a terminal: the current directory, beside the
// executable, the installed data directory). Empty: the current directory
// alone. An empty path stands for the current directory.
using PageFilePlaces = std::vector<std::filesystem::path>;

// Shows the page file page by page. Esc at a pause leaves at once, or, when
// askBeforeQuit, after the quit question (N starts again at the first page).
// A file that does not exist shows nothing. True when the person left with
// Esc.
bool ShowPageFile(Screen& screen, PageDisplay& pages, const PageFilePlaces& places, std::string_view name,
                  bool askBeforeQuit);

// ---- Limits ------------------------------------------------------------------

constexpr std::size_t PageFileLineLength = 83;  // characters read of each line
constexpr std::size_t MaxPageTextLines = 512;
constexpr int MaxReturnAddressLines = 10;
constexpr int MaxAnswerLines = 25;  // the largest /A count

// ---- A page file read ------------------------------------------------------------

struct PageFile {
    // The text section in file order (comments left out), with the empty
    // answer lines inserted after each /A line; line i of the file's text is
    // PageText[i - 1].
    std::vector<std::string> PageText;
    int ReturnAddressLines = 0;
};

// Where the viewer is in a page file.
struct ViewerPosition {
    int TextPosition = 1;     // the 1-based index in PageText of the next line to take
    bool ViewerDone = false;  // the page being built is the last one
};

// ---- Finding the file ----------------------------------------------------------

// Where a page file of this name is read from: the first of the places that
// holds a readable file of that name. Only a bare file name is looked up (no
// directory part), so a name can never lead anywhere else. Nothing when no
// readable file is found.
std::optional<std::filesystem::path> LocatePageFile(const PageFilePlaces& places, std::string_view name);

// ---- The reader ------------------------------------------------------------------

// Reads the whole file (see the top of this file). Shows the
// file-problem page when the file cannot be read to its end, is larger than
// a megabyte, or has no text line; ends the program
// through FatalPause on a broken limit or a bad /A parameter. Lines may end
// with CR, CRLF or LF; character 26 ends the file.
PageFile LoadPageFile(Screen& screen, PageDisplay& pages, const PageFilePlaces& places, std::string_view name);
// The upper-cased second character of a line that begins with "/" and is at
// least two characters long; otherwise a blank.
char CommandLetter(std::string_view line);
// Removes the first two characters, then one more when it is a blank.
void StripCommand(std::string& line);
// The count of a command line: `defaultValue` for a bare two-character
// command, otherwise the magnitude of the one whole number after it (decimal
// or "$" hexadecimal, with an optional sign), at most `maximum`. Anything
// else ends the program with "Invalid numeric parameter for command:".
int NumericParameter(Screen& screen, const PageDisplay& pages, std::string_view line, int defaultValue,
                     int maximum);
// Appends a line (cut to 83 characters) to the text; a 513th line ends the
// program.
void StorePageLine(Screen& screen, const PageDisplay& pages, PageFile& file, std::string_view line);

// ---- The viewer ----------------------------------------------------------------

// Builds and shows pages from the position on until the viewer ends; true
// when the person left with Esc.
bool ShowPages(Screen& screen, PageDisplay& pages, const PageFile& file, ViewerPosition& position,
               bool askBeforeQuit);
// Adds one line of the text that does not end a page to the page being
// built; true when a line reached the page.
bool InterpretPageLine(PageDisplay& pages, std::string_view line);

}  // namespace kemi::pagedisp
