// The help viewer: builds pages from PageText up to each page-ending
// command and shows them one after another, forward only.
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"

namespace kemi::pagedisp {

namespace {

constexpr std::size_t ShownTextLength = 80;

// Whether a line has reached the page being built. A page without one would
// otherwise show the page before it again; it is shown empty instead.
bool pageHasLine = false;

void AddFileLine(std::string_view text, int fore, int back, bool coloursOnly) {
    AddPageFileLine(text.substr(0, ShownTextLength), fore, back, coloursOnly);
    pageHasLine = true;
}

const std::string& PageTextLine(int position) {
    return PageText.at(static_cast<std::size_t>(position - 1));
}

// The text colour of the coloured lines /T, /E and /B (on black).
int LineColour(char letter) {
    switch (letter) {
    case 'T': return SchemeLightGreen;
    case 'E': return SchemeLightCyan;
    default: return SchemeYellow;
    }
}

}  // namespace

void InterpretPageLine(std::string_view line) {
    std::string text(line);
    const char letter = CommandLetter(line);
    switch (letter) {
    case 'T':
    case 'E':
    case 'B':
        StripCommand(text);
        AddFileLine(text, LineColour(letter), SchemeBlack, true);
        break;
    case 'H':
        StripCommand(text);
        AddFileLine(" " + text + " ", SchemeBlack, SchemeLightGray, true);
        break;
    case ' ':
        AddFileLine(text, CurrentFore, CurrentBack, false);
        break;
    default:
        break;  // other commands are kept in the file but show nothing
    }
}

void ShowPages() {
    const int count = static_cast<int>(PageText.size());
    if (TextPosition < 1 || TextPosition > count) {
        ViewerDone = true;
        return;
    }
    const int restartPosition = TextPosition;
    bool leave = false;
    do {
        char letter = ' ';
        bool pageReady = false;
        pageHasLine = false;
        while (!pageReady) {
            const std::string& line = PageTextLine(TextPosition);
            letter = CommandLetter(line);
            if (letter == 'A') {
                pageReady = true;
                TextPosition += NumericParameter(line, 1, MaxAnswerLines);
            } else if (letter == 'P' || letter == 'Q') {
                pageReady = true;
            } else {
                InterpretPageLine(line);
            }
            ++TextPosition;
            if (TextPosition > count) {
                ViewerDone = true;
                pageReady = true;
                leave = true;
            }
        }
        if (!pageHasLine) {
            StartPage("", CurrentFore, CurrentBack);
            PendingNewPage = false;
        }
        if (letter == 'Q') {
            ShowPage();
            leave = true;
            ViewerDone = true;
        } else {
            ShowPageAndWait();
        }
        if (EscapePressed) {
            ConfirmQuit();
            if (EscapePressed) {
                leave = true;
            } else {
                TextPosition = restartPosition;
            }
        }
    } while (!leave);
}

void ShowPageFile(std::string_view name, bool askBeforeQuit) {
    AskBeforeQuit = askBeforeQuit;
    if (!LocatePageFile(name)) return;
    LoadPageFile(name);
    if (!PageText.empty()) ShowPages();
}

}  // namespace kemi::pagedisp
