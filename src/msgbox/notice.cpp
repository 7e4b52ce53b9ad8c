// The error notice: how the program reports a mistake in what was typed;
// and the end of a red page that waits for a key, which the notice shares.
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"

namespace kemi::msgbox {

using namespace pagedisp;

void ShowNotice(std::string_view message) {
    StartPage(message, SchemeYellow, SchemeRed);
    AddTwoBlankLines();
    ShowRedPageAndWait(SchemeBlack);
}

void ShowRedPageAndWait(int frameFore) {
    SetPageFrame(frameFore, SchemeRed);
    SetPageBackground(SchemeRed);
    AddBlankLine();
    AddColouredLine("Press a key...", SchemeLightCyan, SchemeRed);
    ShowPage();
    WaitForKey();
}

}  // namespace kemi::msgbox
