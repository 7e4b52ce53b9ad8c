// Loads arbitrary bytes as a help file and pages through all of it on a
// scripted console that answers every wait. A fatal stop of the page display
// is a fine outcome; a crash, a hang or a sanitizer report is not.
//
// The first byte picks the keys: the spacebar only with the quit question
// off, or Space, Enter, Space, Esc, Y with it on (Y always ends the viewer,
// so paging can never start over for ever). The rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pagedisp/pagedisp.h"
#include "pagedisp/pagefile.h"
#include "screen/ending.h"
#include "screen/screen.h"
#include "support/program.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kemi;
    static const test::ScratchDirectory dir;  // the current directory for the whole run
    const bool askBeforeQuit = size > 0 && (data[0] & 1) != 0;
    const std::string_view file =
        size > 0 ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string_view();

    test::ScriptedConsole console;
    console.RepeatKeys(askBeforeQuit ? " \r \x1bY" : " ");
    screen::Screen screen(console);
    dir.WriteFile("FUZZ.PDC", file);
    try {
        pagedisp::PageDisplay pages;
        pagedisp::ShowPageFile(screen, pages, {}, "FUZZ.PDC", askBeforeQuit);
    } catch (const screen::Stopped&) {
        // a fatal stop: the file broke a limit
    }
    return 0;
}
