// The error notice: how the program reports a mistake in what was typed;
// and the end of a red page that waits for a key, which the notice shares.
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"

namespace kemi::msgbox {

using namespace pagedisp;

void ShowNotice(PageDisplay& pages, std::string_view message) {
    StartPage(pages, message, pages.scheme.SchemeYellow, pages.scheme.SchemeRed);
    AddTwoBlankLines(pages);
    ShowRedPageAndWait(pages, pages.scheme.SchemeBlack);
}

void ShowRedPageAndWait(PageDisplay& pages, int frameFore) {
    const ColourScheme& s = pages.scheme;
    SetPageFrame(pages, frameFore, s.SchemeRed);
    SetPageBackground(pages, s.SchemeRed);
    AddBlankLine(pages);
    AddColouredLine(pages, "Press a key...", s.SchemeLightCyan, s.SchemeRed);
    ShowPage(pages);
    WaitForKey();
}

}  // namespace kemi::msgbox
