// Types arbitrary input as a fire order and fires it on a scripted console
// that answers every box, notice and report with a space. A crash, a hang, an
// exception or a sanitizer report is a failure.
//
// Each byte becomes one printable character (the only ones the answer line
// takes), at most 44 of them, the most the line holds; Enter ends the order.
// The rolls come from the program's own generator, seeded afresh each run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "combat/combat.h"
#include "pagedisp/colour_scheme.h"
#include "support/program.h"
#include "support/scripted_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kemi;
    std::string order;
    for (std::size_t i = 0; i < size && i < 44; ++i) order += static_cast<char>(' ' + data[i] % 95);

    test::ScriptedConsole console;
    test::FreshProgram(console);
    if (size > 44 && (data[44] & 1) != 0) pagedisp::UseColourScheme();
    console.Keys(order).Key('\r');
    console.RepeatKeys(" ");
    combat::ResolveFireOrder();
    return 0;
}
