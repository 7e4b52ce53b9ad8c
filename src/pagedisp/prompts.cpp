// Small prompts of the page display: the beep, the one-key answer at the
// cursor, text centred on the cursor's row, the quit question and the fatal
// pause that ends the program.
#include <string>

#include "pagedisp/pagedisp.h"
#include "pagedisp/read_character.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

std::uint8_t ReadCharacter() {
    for (;;) {
        const std::uint8_t c = screen::ReadKey();
        if (c != 0) return c;
        screen::ReadKey();
    }
}

void Beep() {
    static constexpr screen::Note beep[] = {{1500, 3}};
    screen::PlaySound(beep);
}

char AskKey(const ColourScheme& scheme, std::string_view allowed) {
    using namespace screen;
    const int before = TextAttr();
    CursorOn();
    SetTextAttr(scheme.SchemeGreen, scheme.SchemeBlack);
    // The answer field: one blank cell under the cursor, which stays on it.
    WriteAt(WhereX(), WhereY(), scheme.SchemeGreen, scheme.SchemeBlack, " ");
    char answer = 0;
    TheConsole().AnswerWanted(true);
    do {
        answer = static_cast<char>(UpperCaseKey(ReadCharacter()));
    } while (allowed.find(answer) == std::string_view::npos);
    TheConsole().AnswerWanted(false);
    WriteLn(std::string(1, answer));
    CursorOff();
    // The colours of text at the cursor come back.
    SetTextAttr(before % 16, before / 16);
    return answer;
}

void WriteCentredAtCursor(std::string_view text) {
    text = text.substr(0, 80);
    const int length = static_cast<int>(text.size());
    const int col = CentredColumn(length);
    const int attr = screen::TextAttr();
    screen::WriteAt(col, screen::WhereY(), attr % 16, attr / 16, text);
    screen::GotoXY(col + length, screen::WhereY());
}

bool ConfirmQuit(PageDisplay& pages) {
    const ColourScheme& s = pages.scheme;
    SetTextColours(pages, s.SchemeLightGray, s.SchemeRed);
    screen::OpenWindow(20, 10, 62, 14, s.SchemeLightGray, s.SchemeRed, 1);
    screen::GotoXY(1, 12);
    WriteCentredAtCursor("Do you really want to quit?  (Y/N)  ");
    const bool quit = AskKey(s, "YN") == 'Y';
    screen::CloseWindow();
    return quit;
}

void FatalPause(const ColourScheme& scheme, std::string_view message) { FatalPause(scheme, message, message); }

void FatalPause(const ColourScheme& scheme, std::string_view message, std::string_view errorMessage) {
    screen::WriteLn(message);
    screen::WriteLn();
    screen::Write("Press the spacebar to continue... ");
    AskKey(scheme, " ");
    screen::RestoreTextMode();
    // main writes the message again on standard error once the terminal is
    // restored, so the person still sees why the program stopped.
    screen::EndProgram(screen::ProgramEnd{255, std::string(errorMessage), {}, 7, 0});
}

}  // namespace kemi::pagedisp
