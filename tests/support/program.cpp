#include "support/program.h"

#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::test {

void FreshProgram(ScriptedConsole& console) {
    screen::UseConsole(console);
    screen::InitScreen();
    pagedisp::InitPageDisp();
    msgbox::InitMsgBox();
}

}  // namespace kemi::test
