// kemi in a browser page: runs the program on the web console with the
// page's options, keeps the turn shown in the page's storage so that the
// page opened again goes on with it, shows the program's end on the page
// and starts it again when the person asks. The functions at the end are
// the page's ways in: a key's code and a tap's key.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "rules/chart_file.h"
#include "rules/kept_turn.h"
#include "rules/schedule.h"
#include "text/cp437.h"
#include "screen/ending.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "web/help_file.h"
#include "web/odds_panel.h"
#include "web/page_charts.h"
#include "web/page_input.h"
#include "web/page_view.h"
#include "web/web_console.h"

namespace {

using namespace kemi;

// A chart file's name as the page hands it over, at most.
constexpr int MaxChartNameBytes = 128;

// Everything the page's front end keeps for the page's life, in one place.
struct PageState {
    web::WebConsole console;
    // Where the page writes a key's value (UTF-8, ended by a zero) before it
    // asks for its code: the page calls in while the program waits, when
    // Emscripten's own way of handing over a string would take the waiting
    // program for a call of its own.
    char keyValue[64] = {};
    // The Odds panel's last answer, which the page reads from memory after
    // kemi_odds returns.
    web::OddsPanelAnswer lastOdds;
    // The charts the Odds panel was last handed (a chart file's text, empty
    // for the built-in charts), read.
    std::string oddsChartText;
    combat::ChartTable oddsCharts;
    // What was said of the chart file the page last checked (kemi_charts).
    std::string chartsChecked;
};

PageState page;
web::WebConsole& console = page.console;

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

// A turn kept in the page's storage (the turn shown when which is 0, the
// turn an Esc left when 1), as its text (ASCII; another character cannot
// stand in a kept turn and is read as '?'): its length, or -1 when none is
// kept, or more than size when it is longer than buffer.
EM_JS(int, kemi_page_kept_turn, (int which, char* buffer, int size), {
    const text = which === 0 ? Module.kemiPage.keptTurn() : Module.kemiPage.leftTurn();
    if (text === null) return -1;
    if (text.length > size) return size + 1;
    for (let i = 0; i < text.length; ++i) {
        const c = text.charCodeAt(i);
        HEAPU8[buffer + i] = c < 128 ? c : 63;
    }
    return text.length;
});

EM_JS(void, kemi_page_kept_turn_unreadable, (), { Module.kemiPage.keptTurnUnreadable(); });

// The colour choice kept beside a turn kept before the turn held it: 1
// colour, 0 monochrome, -1 none.
EM_JS(int, kemi_page_kept_colour, (), { return Module.kemiPage.keptColour(); });

EM_JS(void, kemi_page_keep_turn, (const char* text), { Module.kemiPage.keepTurn(UTF8ToString(text)); });

EM_JS(void, kemi_page_forget_turn, (), { Module.kemiPage.forgetTurn(); });

// The chart file the page keeps for the program (web/charts.js), unless the
// person chose the built-in charts alone: its name into name (printable
// ASCII, another character as '?', cut to nameSize - 1, ended by a zero) and
// its text into text (the file's bytes, one a character of the page's
// string, cut to size). The text's whole length, or -1 for no file.
EM_JS(int, kemi_page_chart_file, (char* name, int nameSize, char* text, int size), {
    const file = Module.kemiPage.chartFile();
    if (file === null) return -1;
    const n = Math.min(file.name.length, nameSize - 1);
    for (let i = 0; i < n; ++i) {
        const c = file.name.charCodeAt(i);
        HEAPU8[name + i] = c >= 32 && c < 127 ? c : 63;
    }
    HEAPU8[name + n] = 0;
    const length = Math.min(file.text.length, size);
    for (let i = 0; i < length; ++i) HEAPU8[text + i] = file.text.charCodeAt(i) & 255;
    return file.text.length;
});

// What the program says of the chart file it was handed (web/page_charts.h).
EM_JS(void, kemi_page_charts_said, (const char* json), { Module.kemiPage.chartsSaid(UTF8ToString(json)); });

// A turn kept in the page's storage (which as kemi_page_kept_turn takes it):
// whether there is one, and the turn when it reads.
struct PageKeptTurn {
    bool there = false;
    std::optional<movement::KeptTurn> kept;
};

PageKeptTurn ReadPageKeptTurn(int which) {
    std::string text(movement::MaxKeptTurnBytes, '\0');
    const int length = kemi_page_kept_turn(which, text.data(), static_cast<int>(text.size()));
    if (length < 0) return {};
    if (length > static_cast<int>(text.size())) return {true, std::nullopt};
    text.resize(static_cast<std::size_t>(length));
    return {true, movement::ReadKeptTurn(text)};
}

// A turn an Esc left, as the page kept it; nothing when none is, or it does
// not read.
std::optional<movement::Turn> LeftTurn() {
    const PageKeptTurn left = ReadPageKeptTurn(1);
    if (!left.kept || left.kept->turn.impulse < 1) return std::nullopt;
    return left.kept->turn;
}

std::optional<movement::KeptTurn> KeptTurn() {
    PageKeptTurn read = ReadPageKeptTurn(0);
    if (!read.there) return std::nullopt;
    std::optional<movement::KeptTurn>& kept = read.kept;
    if (!kept) {
        kemi_page_kept_turn_unreadable();
        return std::nullopt;
    }
    if (!kept->colour) {
        const int colour = kemi_page_kept_colour();
        if (colour >= 0) kept->colour = colour == 1;
    }
    return kept;
}

void KeepTurn(const movement::Turn& turn, bool colour) {
    console.SetColour(colour);
    kemi_page_keep_turn(movement::WriteKeptTurn(turn, colour).c_str());
}

// The charts in force for this run: the built-in ones with those of the
// chart file the page keeps, or alone when it keeps none or the file does
// not read; the page is told what is said of them.
combat::ChartTable ChartsForThePage() {
    char name[MaxChartNameBytes] = {};
    std::string text(combat::MaxChartFileBytes + 1, '\0');
    const int length = kemi_page_chart_file(name, sizeof name, text.data(), static_cast<int>(text.size()));
    if (length < 0) return {};
    // A text past the bound stays one byte too long, which the reader refuses.
    text.resize(std::min(static_cast<std::size_t>(length), text.size()));
    combat::ChartsInForce charts = combat::ChartsFromFile(name, text);
    kemi_page_charts_said(web::PageCharts(charts).c_str());
    return std::move(charts.table);
}

shell::Options PageOptions() {
    shell::Options options;
    options.charts = ChartsForThePage();
    // The page starts in colour unless the monitor question is wanted.
    if (kemi_page_mono() == 0) options.colourArgument = "C";
    std::uint32_t halves[2] = {0, 0};
    if (kemi_page_seed(halves) != 0) options.seed = (std::uint64_t{halves[1]} << 32) | halves[0];
    options.helpPlaces = {web::HelpFolder};
    // A kept turn goes on in the colours it was shown in, without asking.
    if (const std::optional<movement::KeptTurn> kept = KeptTurn()) {
        options.resume = kept->turn;
        options.colour = kept->colour;
        if (kept->colour) console.SetColour(*kept->colour);
    }
    options.leftTurn = LeftTurn();
    options.turnShown = KeepTurn;
    return options;
}

struct Ending {
    int status;
    std::string message;  // UTF-8
};

Ending RunOnce() {
    try {
        shell::Program program(console);
        const screen::Ending end = shell::Run(PageOptions(), program);
        // The screen as the program left it (the farewell line), without
        // a cursor: the page says what comes next.
        console.Show(screen::Frame{program.screen.cells, screen::CursorState{1, 1, screen::CursorShape::Hidden},
                                   program.screen.view});
        // After the farewell the page opens afresh; after a fatal stop it
        // goes on with the turn kept.
        if (end.kind == screen::EndKind::Farewell) kemi_page_forget_turn();
        const std::string& text = end.errorMessage.empty() ? end.farewell : end.errorMessage;
        return {end.status, text::Cp437ToUtf8(text)};
    } catch (const std::exception& error) {
        return {screen::StatusInternalError, std::string("internal error: ") + error.what()};
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* kemi_key_value() { return page.keyValue; }

// The key whose value stands in kemi_key_value(), with its modifiers (1
// Shift, 2 Ctrl, 4 Alt, 8 Meta): its KeyCode, or -1 for a key the program
// does not take.
extern "C" EMSCRIPTEN_KEEPALIVE int kemi_key(int modifiers) {
    page.keyValue[sizeof page.keyValue - 1] = 0;
    const auto code = web::KeyForBrowserKey(
        page.keyValue, {(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0, (modifiers & 8) != 0});
    return code ? *code : -1;
}

// A tap on the cell (col, row): the key it gives, or -1.
extern "C" EMSCRIPTEN_KEEPALIVE int kemi_tap(int col, int row) {
    const auto code = web::TapKey(console.ShownView(), col, row);
    return code ? *code : -1;
}

// Whether the key, given now, runs a command that asks a question at once.
extern "C" EMSCRIPTEN_KEEPALIVE int kemi_asks(int code) {
    return code >= 0 && code <= 255 && web::KeyAsks(console.ShownView(), static_cast<screen::KeyCode>(code)) ? 1 : 0;
}

// The page's high-contrast switch: 1 on, 0 off.
extern "C" EMSCRIPTEN_KEEPALIVE void kemi_contrast(int on) { console.SetHighContrast(on != 0); }

// A click of the mouse's left button on the cell (col, row): the key of the
// legend entry there when the main screen shows its legend, or -1 (the
// button keeps its own meaning).
extern "C" EMSCRIPTEN_KEEPALIVE int kemi_legend_key(int col, int row) {
    const auto code = web::LegendKey(console.ShownView(), col, row);
    return code ? *code : -1;
}

namespace {

// The charts of the chart file whose text the page hands over (empty for the
// built-in charts), read again only when the text changes.
const combat::ChartTable& OddsCharts(const char* charts) {
    const std::string_view chartText = charts ? std::string_view(charts) : std::string_view();
    if (chartText != page.oddsChartText) {
        page.oddsCharts = combat::ChartsFromFile("", chartText).table;
        page.oddsChartText = chartText;
    }
    return page.oddsCharts;
}

}  // namespace

// The panel's odds: weapons is UTF-8 text the page put in memory, charts
// the text of the chart file in force (empty for the built-in charts). The
// answer stays until the next call: its JSON text, kemi_odds_length() bytes
// long, and its figures, kemi_odds_figure_count() doubles at
// kemi_odds_figures().
extern "C" EMSCRIPTEN_KEEPALIVE const char* kemi_odds(const char* weapons, int from, int to, const char* charts) {
    page.lastOdds = web::OddsPanel(weapons ? weapons : "", from, to, OddsCharts(charts));
    return page.lastOdds.json.c_str();
}

// A chart file's text, length bytes the page put in memory (name the file's
// name, ASCII), read as the program reads it at its start but not taken:
// what is said of it, as JSON ended by a zero (web/page_charts.h), which
// stays until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kemi_charts(const char* name, const char* text, int length) {
    const std::string_view given = text && length > 0 ? std::string_view(text, static_cast<std::size_t>(length))
                                                       : std::string_view();
    page.chartsChecked = web::PageCharts(combat::ChartsFromFile(name ? name : "", given));
    return page.chartsChecked.c_str();
}

// The shots of the weapons, as kemi_odds would read them with the same
// charts, without working them out.
extern "C" EMSCRIPTEN_KEEPALIVE double kemi_odds_shots(const char* weapons, const char* charts) {
    return static_cast<double>(web::OddsPanelShots(weapons ? weapons : "", OddsCharts(charts)));
}

extern "C" EMSCRIPTEN_KEEPALIVE int kemi_odds_length() { return static_cast<int>(page.lastOdds.json.size()); }
extern "C" EMSCRIPTEN_KEEPALIVE const double* kemi_odds_figures() { return page.lastOdds.figures.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE int kemi_odds_figure_count() {
    return static_cast<int>(page.lastOdds.figures.size());
}

int main() {
    console.Open();
    for (;;) {
        const Ending ending = RunOnce();
        console.WaitAfterEnd(ending.status, ending.message);
    }
}
