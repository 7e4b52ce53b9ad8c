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

// The cell where `after` differs from `before` by the editor's cursor turning
// from one of its glyphs to the other, in the same colours, when that is the
// only difference between the two screens; nothing otherwise.
std::optional<CellPlace> AnswerCursorBlink(const screen::VideoBuffer& before, const screen::VideoBuffer& after);
// The same, given what changed between them (screen::ChangedRuns).
std::optional<CellPlace> AnswerCursorBlink(std::span<const screen::CellRun> changed, const screen::VideoBuffer& before,
                                           const screen::VideoBuffer& after);

}  // namespace kemi::web
