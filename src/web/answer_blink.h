// The answer editor's blinking cursor, as the page shows it: the page blinks
// that cell by itself (by its style sheet), so that the program's blink,
// a new frame every AnswerCursorBlinkMs, costs the browser no frame at all.
// A pure function, with no browser in it, so that the tests share it.
#pragma once

#include <optional>
#include <span>

#include "screen/console.h"
#include "screen/frame_diff.h"

namespace kemi::web {

struct CellPlace {
    int col;
    int row;
    friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// The answer cursor's cell, when the only change from `before` to `after` is
// that cell turning from one of the cursor's glyphs to the other in the same
// colours while the view asks a question whose answer cursor stands there;
// nothing otherwise.
std::optional<CellPlace> AnswerCursorBlink(std::span<const screen::CellRun> changed, const screen::VideoBuffer& before,
                                           const screen::VideoBuffer& after, const screen::View& view);

}  // namespace kemi::web
