// The help viewer: builds pages from the page file's text up to each
// page-ending command and shows them one after another, forward only.
#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

namespace {

constexpr std::size_t ShownTextLength = 80;

void AddFileLine(PageDisplay& pages, std::string_view text, int fore, int back, bool coloursOnly) {
    AddPageFileLine(pages, text.substr(0, ShownTextLength), fore, back, coloursOnly);
}

const std::string& PageTextLine(const PageFile& file, int position) {
    return file.PageText.at(static_cast<std::size_t>(position - 1));
}

// The text colour of the coloured lines /T, /E and /B (on black).
int LineColour(const ColourScheme& s, char letter) {
    switch (letter) {
    case 'T': return s.SchemeLightGreen;
    case 'E': return s.SchemeLightCyan;
    default: return s.SchemeYellow;
    }
}

}  // namespace

bool InterpretPageLine(PageDisplay& pages, std::string_view line) {
    const ColourScheme& s = pages.scheme;
    std::string text(line);
    const char letter = CommandLetter(line);
    switch (letter) {
    case 'T':
    case 'E':
    case 'B':
        StripCommand(text);
        AddFileLine(pages, text, LineColour(s, letter), s.SchemeBlack, true);
        return true;
    case 'H':
        StripCommand(text);
        AddFileLine(pages, " " + text + " ", s.SchemeBlack, s.SchemeLightGray, true);
        return true;
    case ' ':
        AddFileLine(pages, text, pages.PageBuffer.LineFore, pages.PageBuffer.LineBack, false);
        return true;
    default:
        return false;  // other commands are kept in the file but show nothing
    }
}

bool ShowPages(Screen& screen, PageDisplay& pages, const PageFile& file, ViewerPosition& at, bool askBeforeQuit) {
    const int count = static_cast<int>(file.PageText.size());
    if (at.TextPosition < 1 || at.TextPosition > count) {
        at.ViewerDone = true;
        return false;
    }
    const int restartPosition = at.TextPosition;
    bool leave = false;
    bool escaped = false;
    do {
        char letter = ' ';
        bool pageReady = false;
        // Whether a line has reached the page being built. A page without
        // one would otherwise show the page before it again; it is shown
        // empty instead.
        bool pageHasLine = false;
        while (!pageReady) {
            const std::string& line = PageTextLine(file, at.TextPosition);
            letter = CommandLetter(line);
            if (letter == 'A') {
                pageReady = true;
                at.TextPosition += NumericParameter(screen, pages, line, 1, MaxAnswerLines);
            } else if (letter == 'P' || letter == 'Q') {
                pageReady = true;
            } else if (InterpretPageLine(pages, line)) {
                pageHasLine = true;
            }
            ++at.TextPosition;
            if (at.TextPosition > count) {
                at.ViewerDone = true;
                pageReady = true;
                leave = true;
            }
        }
        if (!pageHasLine) {
            StartPage(pages, "", pages.PageBuffer.LineFore, pages.PageBuffer.LineBack);
            pages.PendingNewPage = false;
        }
        bool pauseLeft = false;
        if (letter == 'Q') {
            ShowPage(screen, pages);
            leave = true;
            at.ViewerDone = true;
        } else {
            pauseLeft = ShowPageAndWait(screen, pages);
        }
        if (pauseLeft) {
            if (!askBeforeQuit || ConfirmQuit(screen, pages)) {
                leave = true;
                escaped = true;
            } else {
                at.TextPosition = restartPosition;
            }
        }
    } while (!leave);
    return escaped;
}

bool ShowPageFile(Screen& screen, PageDisplay& pages, const PageFilePlaces& places, std::string_view name,
                  bool askBeforeQuit) {
    if (!LocatePageFile(places, name)) return false;
    screen.view.showing = screen::Showing::Help;
    const PageFile file = LoadPageFile(screen, pages, places, name);
    ViewerPosition at;
    return !file.PageText.empty() && ShowPages(screen, pages, file, at, askBeforeQuit);
}

}  // namespace kemi::pagedisp
