// The error notice: how the program reports a mistake in what was typed;
// and the end of a red page that waits for a key, which the notice shares.
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::msgbox {

using namespace pagedisp;

void ShowNotice(Screen& screen, PageDisplay& pages, std::string_view message) {
    screen.view.showing = screen::Showing::Notice;
    // A message of several lines has a page line for each.
    std::size_t end = message.find('\n');
    StartPage(pages, message.substr(0, end), pages.scheme.SchemeYellow, pages.scheme.SchemeRed);
    while (end != std::string_view::npos) {
        message.remove_prefix(end + 1);
        end = message.find('\n');
        AddLine(pages, message.substr(0, end));
    }
    AddTwoBlankLines(pages);
    ShowRedPageAndWait(screen, pages, pages.scheme.SchemeBlack);
}

void ShowRedPageAndWait(Screen& screen, PageDisplay& pages, int frameFore) {
    const ColourScheme& s = pages.scheme;
    SetPageFrame(pages, frameFore, s.SchemeRed);
    SetPageBackground(pages, s.SchemeRed);
    AddBlankLine(pages);
    AddColouredLine(pages, "Press a key...", s.SchemeLightCyan, s.SchemeRed);
    ShowPage(screen, pages);
    WaitForKey(screen);
}

}  // namespace kemi::msgbox
