#include "web/web_console.h"

#include <emscripten.h>

#include <string>

#include "pagedisp/pagedisp.h"
#include "rules/kept_turn.h"
#include "screen/contrast.h"
#include "text/cp437.h"
#include "web/page_view.h"

namespace kemi::web {

namespace {

static_assert(sizeof(screen::Cell) == 2, "the page reads a cell as two bytes");
static_assert(sizeof(screen::Note) == 8, "the page reads a note as two 32-bit numbers");

// The page's side of each call is Module.kemiPage in web/page.js.

EM_JS(void, kemi_use_glyphs, (const char32_t* glyphs), {
    Module.kemiPage.useGlyphs(HEAPU32.subarray(glyphs >> 2, (glyphs >> 2) + 256));
});

// The sixteen colours as 0xRRGGBB, in the order of their numbers.
EM_JS(void, kemi_use_palette, (const std::uint32_t* rgb), {
    Module.kemiPage.usePalette(HEAPU32.subarray(rgb >> 2, (rgb >> 2) + 16));
});

// The view counts bytes, so the address needs no shift; 4000 is 80 columns by 25 rows by the 2
// bytes of a cell.
EM_JS(void, kemi_show, (const screen::Cell* cells, int col, int row, int shape), {
    Module.kemiPage.show(HEAPU8.subarray(cells, cells + 4000), col, row, shape);
});

// The answer cursor's two glyphs and how long each stands: the page turns
// the cell at the view's answer cursor from the one to the other while a
// screen that shows one of them there stands.
EM_JS(void, kemi_use_answer_blink, (int first, int second, int phaseMs), {
    Module.kemiPage.useAnswerBlink(first, second, phaseMs);
});

// An event as a number: -1 for none, else the KeyCode plus 256 for the mouse.
EM_JS(int, kemi_take_event, (), { return Module.kemiPage.takeEvent(); });

EM_ASYNC_JS(int, kemi_wait_event, (int timeoutMs), {
    return await Module.kemiPage.waitEvent(timeoutMs);
});

EM_ASYNC_JS(void, kemi_sleep, (int ms), { await Module.kemiPage.sleep(ms); });

// An address counts bytes and HEAP32 counts 4-byte numbers, hence the shift; 3 notes make a view
// of 6 numbers.
EM_JS(void, kemi_play, (const screen::Note* notes, int count), {
    const notesAt = notes >> 2;
    Module.kemiPage.play(HEAP32.subarray(notesAt, notesAt + 2 * count));
});

EM_JS(void, kemi_answer_wanted, (int wanted), { Module.kemiPage.answerWanted(wanted !== 0); });

// The view of the frames from now on (see web/page_view.h).
EM_JS(void, kemi_view, (const char* json), {
    Module.kemiPage.view(JSON.parse(UTF8ToString(json)));
});

// The turn an Esc left, in the kept turn's text, for the page to keep; a
// null pointer when there is none any more.
EM_JS(void, kemi_keep_left, (const char* text), {
    Module.kemiPage.keepLeft(text ? UTF8ToString(text) : null);
});

EM_ASYNC_JS(void, kemi_wait_after_end, (int status, const char* message), {
    await Module.kemiPage.waitAfterEnd(status, UTF8ToString(message));
});

constexpr int MouseFlag = 0x100;

int ShapeNumber(screen::CursorShape shape) { return shape == screen::CursorShape::Hidden ? 0 : 1; }

}  // namespace

void WebConsole::Open() {
    kemi_use_glyphs(text::Cp437Glyphs.data());
    kemi_use_palette(screen::PcColourRgb.data());
    kemi_use_answer_blink(static_cast<unsigned char>(pagedisp::AnswerCursorGlyphOn),
                          static_cast<unsigned char>(pagedisp::AnswerCursorGlyphOff), pagedisp::AnswerCursorBlinkMs);
}

void WebConsole::Show(const screen::Frame& frame) {
    const screen::VideoBuffer& screen = frame.cells;
    const screen::CursorState& cursor = frame.cursor;
    // The page raises a keyboard while an answer is asked.
    const bool wanted = frame.view.question.has_value();
    if (wanted != answerWanted_) {
        answerWanted_ = wanted;
        kemi_answer_wanted(wanted ? 1 : 0);
    }
    const bool sameView = frame.view == view_;
    if (frame.view.leftTurn != view_.leftTurn) {
        if (frame.view.leftTurn) {
            kemi_keep_left(movement::WriteKeptTurn(*frame.view.leftTurn, colour_).c_str());
        } else {
            kemi_keep_left(nullptr);
        }
    }
    if (!sameView || !showing_) kemi_view(PageView(frame.view).c_str());
    shown_ = screen;
    cursor_ = cursor;
    view_ = frame.view;
    showing_ = true;
    kemi_show(Drawn().cells.data(), cursor.col, cursor.row, ShapeNumber(cursor.shape));
}

const screen::VideoBuffer& WebConsole::Drawn() {
    if (!highContrast_) return shown_;
    // Mapping starts from a fresh copy, so a second call does not map colours already mapped.
    drawn_ = shown_;
    for (screen::Cell& cell : drawn_.cells) cell.attr = screen::HighContrast(cell.attr);
    return drawn_;
}

void WebConsole::SetHighContrast(bool on) {
    if (on == highContrast_) return;
    highContrast_ = on;
    if (!showing_) return;  // the first screen comes in the new colours
    kemi_show(Drawn().cells.data(), cursor_.col, cursor_.row, ShapeNumber(cursor_.shape));
}

std::optional<screen::InputEvent> WebConsole::Poll(int timeoutMs) {
    int event = kemi_take_event();
    // An event already there is taken without suspending the program, and a timeout of 0 never
    // suspends it.
    if (event < 0 && timeoutMs != 0) event = kemi_wait_event(timeoutMs);
    if (event < 0) return std::nullopt;
    // An event of 321, for example, is 256 + 65: from the mouse, with code 65.
    return screen::InputEvent{(event & MouseFlag) != 0, static_cast<screen::KeyCode>(event & 0xFF)};
}

void WebConsole::Sleep(int ms) { kemi_sleep(ms); }

void WebConsole::Play(std::span<const screen::Note> notes) {
    kemi_play(notes.data(), static_cast<int>(notes.size()));
}

std::int64_t WebConsole::NowMs() { return static_cast<std::int64_t>(emscripten_get_now()); }

void WebConsole::WaitAfterEnd(int status, std::string_view message) {
    // A view need not end in a zero, which UTF8ToString reads up to; the local copy lives through
    // the wait.
    const std::string text(message);
    kemi_wait_after_end(status, text.c_str());
}

}  // namespace kemi::web
