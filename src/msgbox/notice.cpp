// The error notice: how the program reports a mistake in what was typed.
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"

namespace kemi::msgbox {

void ShowNotice(std::string_view message) {
    using namespace pagedisp;
    StartPage(message, SchemeYellow, SchemeRed);
    AddTwoBlankLines();
    SetPageFrame(SchemeBlack, SchemeRed);
    SetPageBackground(SchemeRed);
    AddBlankLine();
    AddColouredLine("Press a key...", SchemeLightCyan, SchemeRed);
    ShowPage();
    WaitForKey();
}

}  // namespace kemi::msgbox
