// Small prompts of the page display: the beep, the one-key answer at the
// cursor, text centred on the cursor's row, the quit question and the fatal
// pause that ends the program.
#include <string>

#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

void Beep(Screen& screen) {
    static constexpr screen::Note beep[] = {{1500, 3}};
    screen.PlaySound(beep);
}

char AskKey(Screen& screen, const PageDisplay& pages, std::string_view allowed) {
    const ColourScheme& s = pages.scheme;
    screen.CursorOn();
    screen.SetTextAttr(s.SchemeGreen, s.SchemeBlack);
    // The answer field: one blank cell under the cursor, which stays on it.
    const int col = screen.cursor.col;
    const int row = screen.cursor.row;
    screen.WriteAt(col, row, s.SchemeGreen, s.SchemeBlack, " ");
    const auto asked = screen.view.question;
    screen.view.question = screen::AskedQuestion{1, std::string(allowed), true, col, row};
    char answer = 0;
    do {
        answer = static_cast<char>(text::UpperCaseKey(screen.ReadCharacter()));
    } while (allowed.find(answer) == std::string_view::npos);
    screen.view.question = asked;
    screen.WriteLn(std::string(1, answer));
    screen.CursorOff();
    screen.SetTextAttr(pages.PageBuffer.LineFore, pages.PageBuffer.LineBack);
    return answer;
}

void WriteCentredAtCursor(Screen& screen, const PageDisplay& pages, std::string_view text) {
    text = text.substr(0, screen::ScreenCols);
    const int length = static_cast<int>(text.size());
    const int col = CentredColumn(length);
    screen.WriteAt(col, screen.cursor.row, pages.PageBuffer.LineFore, pages.PageBuffer.LineBack, text);
    screen.GotoXY(col + length, screen.cursor.row);
}

bool ConfirmQuit(Screen& screen, PageDisplay& pages) {
    // The window stands over the middle of the screen, the question on its
    // middle row.
    constexpr int Left = 20, Top = 10, Right = 62, Bottom = 14;
    const ColourScheme& s = pages.scheme;
    SetTextColours(screen, pages, s.SchemeLightGray, s.SchemeRed);
    screen.OpenWindow(Left, Top, Right, Bottom, s.SchemeLightGray, s.SchemeRed);
    screen.view.showing = screen::Showing::QuitQuestion;
    screen.GotoXY(1, (Top + Bottom) / 2);
    WriteCentredAtCursor(screen, pages, "Do you really want to quit?  (Y/N)  ");
    const bool quit = AskKey(screen, pages, "YN") == 'Y';
    screen.CloseWindow();
    return quit;
}

void FatalPause(Screen& screen, const PageDisplay& pages, std::string_view message) {
    FatalPause(screen, pages, message, message);
}

void FatalPause(Screen& screen, const PageDisplay& pages, std::string_view message, std::string_view errorMessage) {
    screen.view.showing = screen::Showing::FatalStop;
    screen.view.question.reset();
    screen.WriteLn(message);
    screen.WriteLn();
    screen.Write("Press the spacebar to continue... ");
    AskKey(screen, pages, " ");
    screen.RestoreTextMode();
    // The message again on standard error once the terminal is restored, so
    // the person still sees why the program stopped.
    throw screen::Stopped{screen::Ending{screen::EndKind::FatalStop, screen::StatusPageFault,
                                         std::string(errorMessage), {}, 7, 0}};
}

}  // namespace kemi::pagedisp
