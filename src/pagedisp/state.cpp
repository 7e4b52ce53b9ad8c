#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

PageBufferState PageBuffer;
int CurrentFore = 7, CurrentBack = 0;
bool PendingNewPage = true;
bool EscapePressed = false;
std::string AnswerText;
std::string AnswerCharSet;
bool UpperCaseAnswer = false;
bool AskBeforeQuit = true;
bool BlinkPhase = false;

void InitPageDisp() {
    // Whatever ends the program, the cursor comes back.
    screen::AddExitHandler([] { screen::CursorOn(); });
    AskBeforeQuit = true;
    AnswerCharSet.clear();
    AnswerText.clear();
    BlinkPhase = false;
    PageBuffer = PageBufferState{};
    SchemeMono = true;
    EscapePressed = false;
    PendingNewPage = true;
    UpperCaseAnswer = false;
    UseMonoScheme();
    SetTextColours(7, 0);
    InitPageFile();
}

}  // namespace kemi::pagedisp
