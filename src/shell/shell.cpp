// Start-up so far: the colour scheme is settled, then the program ends.
// The main loop replaces this.
#include "shell/shell.h"

#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "combat/combat.h"
#include "movement/schedule.h"
#include "screen/screen.h"

namespace kemi::shell {

void InitUnits() {
    screen::InitScreen();
    pagedisp::InitPageDisp();
    msgbox::InitMsgBox();
    movement::InitMovement();
    combat::InitCombat();
}

void Run(const Options& options) {
    using namespace pagedisp;
    screen::SetFirstArgument(options.colourArgument);
    if (screen::UpperCase(options.colourArgument).find('C') != std::string::npos) {
        UseColourScheme();
    } else {
        AskMonitorType();
    }
    screen::EndProgram(0);
}

}  // namespace kemi::shell
