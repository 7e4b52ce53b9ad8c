// kemi in a browser page: runs the program on the web console with the
// page's options, keeps the turn shown in the page's storage so that the
// page opened again goes on with it, shows the program's end on the page
// and starts it again when the person asks. The functions at the end are
// the page's ways in: a key's code and a tap's key.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "movement/schedule.h"
#include "pagedisp/colour_scheme.h"
#include "screen/cp437.h"
#include "screen/program_end.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "web/page_input.h"
#include "web/web_console.h"

namespace {

using namespace kemi;

// Where the build packs the help file into the page's file system.
constexpr char HelpDirectory[] = "/kemi";
constexpr int InternalErrorStatus = 70;

web::WebConsole console;

// Where the page writes a key's value (UTF-8, ended by a zero) before it
// asks for its code: the page calls in while the program waits, when
// Emscripten's own way of handing over a string would take the waiting
// program for a call of its own.
char keyValue[64];

// The page's options (web/page.js reads them from its address).
EM_JS(int, kemi_page_mono, (), { return Module.kemiPage.options.mono ? 1 : 0; });

// The seed as two 32-bit halves, low first; 0 when the page has none.
EM_JS(int, kemi_page_seed, (std::uint32_t* halves), {
    const seed = Module.kemiPage.options.seed;
    if (seed === null) return 0;
    HEAPU32[halves >> 2] = seed.low;
    HEAPU32[(halves >> 2) + 1] = seed.high;
    return 1;
});

// The turn kept in the page's storage (web/page.js reads and checks it):
// its impulse, and its listed speeds into speeds[1..32]; -1 when there is
// none.
static_assert(sizeof(bool) == 1, "the page writes a listed speed as one byte");
EM_JS(int, kemi_page_kept_turn, (bool* speeds), {
    const turn = Module.kemiPage.keptTurn();
    if (turn === null) return -1;
    for (const speed of turn.speeds) HEAPU8[speeds + speed] = 1;
    return turn.impulse;
});

// The colour choice kept with the turn: 1 colour, 0 monochrome, -1 none.
EM_JS(int, kemi_page_kept_colour, (), { return Module.kemiPage.keptColour(); });

EM_JS(void, kemi_page_keep_turn, (const bool* speeds, int impulse, const std::int16_t* moves, int colour), {
    Module.kemiPage.keepTurn(HEAPU8.subarray(speeds, speeds + 33), impulse,
                             HEAP16.subarray(moves >> 1, (moves >> 1) + 33), colour !== 0);
});

EM_JS(void, kemi_page_forget_turn, (), { Module.kemiPage.forgetTurn(); });

std::optional<movement::Turn> KeptTurn() {
    movement::Turn turn;
    const int impulse = kemi_page_kept_turn(turn.speeds.data());
    if (impulse < 0) return std::nullopt;
    // The program takes it through movement::TurnAt, which clamps the
    // impulse and counts the moves again.
    turn.impulse = impulse;
    return turn;
}

void KeepTurn(const movement::Turn& turn, bool colour) {
    static_assert(sizeof turn.speeds == 33 && sizeof turn.movesMade == 66, "the page reads 33 entries of each");
    kemi_page_keep_turn(turn.speeds.data(), turn.impulse, turn.movesMade.data(), colour ? 1 : 0);
}

shell::Options PageOptions() {
    shell::Options options;
    // The page starts in colour unless the monitor question is wanted.
    if (kemi_page_mono() == 0) options.colourArgument = "C";
    std::uint32_t halves[2] = {0, 0};
    if (kemi_page_seed(halves) != 0) options.seed = (std::uint64_t{halves[1]} << 32) | halves[0];
    options.helpPlaces = {HelpDirectory};
    // A kept turn goes on in the colours it was shown in, without asking.
    options.resume = KeptTurn();
    if (options.resume) {
        const int colour = kemi_page_kept_colour();
        if (colour >= 0) options.colour = colour == 1;
    }
    options.turnShown = KeepTurn;
    return options;
}

struct Ending {
    int status;
    std::string message;  // UTF-8
};

Ending RunOnce() {
    screen::UseConsole(console);
    try {
        const screen::ProgramEnd end = shell::RunToEnd(PageOptions());
        // The screen as the program left it (the farewell line), without
        // a cursor: the page says what comes next.
        console.Show(screen::Video(), screen::CursorState{1, 1, screen::CursorShape::Hidden});
        // After the farewell the page opens afresh; after a fatal stop it
        // goes on with the turn kept.
        if (end.status == 0) kemi_page_forget_turn();
        const std::string& text = end.errorMessage.empty() ? end.farewell : end.errorMessage;
        return {end.status, screen::Cp437ToUtf8(text)};
    } catch (const std::exception& error) {
        return {InternalErrorStatus, std::string("internal error: ") + error.what()};
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* kemi_key_value() { return keyValue; }

// The key whose value stands in kemi_key_value(), with its modifiers (1
// Shift, 2 Ctrl, 4 Alt, 8 Meta): its KeyCode, or -1 for a key the program
// does not take.
extern "C" EMSCRIPTEN_KEEPALIVE int kemi_key(int modifiers) {
    keyValue[sizeof keyValue - 1] = 0;
    const auto code = web::KeyForBrowserKey(
        keyValue, {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0, (modifiers & 8) != 0});
    return code ? *code : -1;
}

// A tap on the cell (col, row): the key it gives, or -1.
extern "C" EMSCRIPTEN_KEEPALIVE int kemi_tap(int col, int row) {
    const auto code = web::TapKey(console.Shown(), col, row);
    return code ? *code : -1;
}

// The page's high-contrast switch: 1 on, 0 off.
extern "C" EMSCRIPTEN_KEEPALIVE void kemi_contrast(int on) { console.SetHighContrast(on != 0); }

// A click of the mouse's left button on the cell (col, row): the key of the
// legend entry there when the main screen shows its legend, or -1 (the
// button keeps its own meaning).
extern "C" EMSCRIPTEN_KEEPALIVE int kemi_legend_key(int col, int row) {
    const auto code = web::LegendKey(console.Shown(), col, row);
    return code ? *code : -1;
}

int main() {
    console.Open();
    for (;;) {
        const Ending ending = RunOnce();
        console.WaitAfterEnd(ending.status, ending.message);
    }
}
