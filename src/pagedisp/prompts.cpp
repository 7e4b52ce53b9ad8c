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

char AskKey(std::string_view allowed) {
    using namespace screen;
    CursorOn();
    SetTextAttr(SchemeGreen, SchemeBlack);
    // The answer field: one blank cell under the cursor, which stays on it.
    WriteAt(WhereX(), WhereY(), SchemeGreen, SchemeBlack, " ");
    char answer = 0;
    TheConsole().AnswerWanted(true);
    do {
        answer = static_cast<char>(UpperCaseKey(ReadCharacter()));
    } while (allowed.find(answer) == std::string_view::npos);
    TheConsole().AnswerWanted(false);
    WriteLn(std::string(1, answer));
    CursorOff();
    SetTextColours(CurrentFore, CurrentBack);
    return answer;
}

void WriteCentredAtCursor(std::string_view text) {
    text = text.substr(0, 80);
    const int length = static_cast<int>(text.size());
    const int col = CentredColumn(length);
    screen::WriteAt(col, screen::WhereY(), CurrentFore, CurrentBack, text);
    screen::GotoXY(col + length, screen::WhereY());
}

void ConfirmQuit() {
    if (!AskBeforeQuit) return;
    SetTextColours(SchemeLightGray, SchemeRed);
    screen::OpenWindow(20, 10, 62, 14, SchemeLightGray, SchemeRed, 1);
    screen::GotoXY(1, 12);
    WriteCentredAtCursor("Do you really want to quit?  (Y/N)  ");
    if (AskKey("YN") == 'N') EscapePressed = false;
    screen::CloseWindow();
}

void FatalPause(std::string_view message) { FatalPause(message, message); }

void FatalPause(std::string_view message, std::string_view errorMessage) {
    screen::WriteLn(message);
    screen::WriteLn();
    screen::Write("Press the spacebar to continue... ");
    AskKey(" ");
    screen::RestoreTextMode();
    // main writes the message again on standard error once the terminal is
    // restored, so the person still sees why the program stopped.
    screen::EndProgram(screen::ProgramEnd{255, std::string(errorMessage), {}, 7, 0});
}

}  // namespace kemi::pagedisp
