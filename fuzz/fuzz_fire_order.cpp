// Types arbitrary input as a fire order and fires it on a scripted console
// that answers every box, notice and report with a space. A crash, a hang, an
// exception or a sanitizer report is a failure.
//
// Each byte becomes one printable character (the only ones the answer line
// takes), at most 40 of them, the most the line takes; Enter ends the order.
// The rolls come from the weapons page's die of seed 0, afresh each run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pages/combat_pages.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"
#include "support/program.h"
#include "support/scripted_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kemi;
    std::string order;
    for (std::size_t i = 0; i < size && i < 40; ++i) order += static_cast<char>(' ' + data[i] % 95);

    test::ScriptedConsole console;
    screen::Screen screen(console);
    pagedisp::PageDisplay pages;
    if (size > 40 && (data[40] & 1) != 0) pages.scheme = pagedisp::ColourScheme::Colour();
    const msgbox::BoxColours boxes;
    console.Keys(order).Key('\r');
    console.RepeatKeys(" ");
    combat::DieSource die = combat::DiceFor(0).weapons;
    combat::ResolveFireOrder(screen, pages, boxes, die);
    return 0;
}
