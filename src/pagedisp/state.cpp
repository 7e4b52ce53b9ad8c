#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

void InitPageDisp() {
    // Whatever ends the program, the cursor comes back.
    screen::AddExitHandler([] { screen::CursorOn(); });
}

}  // namespace kemi::pagedisp
