/*
 * Tells a mere blink of the answer cursor from a real change of the screen, through tests that
 * give up at the first mismatch.
 */
#include "web/answer_blink.h"

#include "pagedisp/pagedisp.h"

namespace kemi::web {

namespace {

bool IsCursorGlyph(std::uint8_t ch) {
    return ch == static_cast<unsigned char>(pagedisp::AnswerCursorGlyphOn) ||
           ch == static_cast<unsigned char>(pagedisp::AnswerCursorGlyphOff);
}

}  // namespace

std::optional<CellPlace> AnswerCursorBlink(std::span<const screen::CellRun> changed, const screen::VideoBuffer& before,
                                           const screen::VideoBuffer& after, const screen::View& view) {
    // The order guards the reads: changed[0] needs a run to exist. Equal first and last columns
    // mean a single cell.
    if (!view.question || changed.size() != 1 || changed[0].firstCol != changed[0].lastCol) return std::nullopt;
    const CellPlace place{changed[0].firstCol, changed[0].row};
    if (place.col != view.question->col || place.row != view.question->row) return std::nullopt;
    const screen::Cell& was = before.At(place.col, place.row);
    const screen::Cell& is = after.At(place.col, place.row);
    // Both glyphs must be the cursor's, so a typed letter replacing the cursor counts as a real
    // change.
    if (was.attr != is.attr || !IsCursorGlyph(was.ch) || !IsCursorGlyph(is.ch)) return std::nullopt;
    return place;
}

}  // namespace kemi::web
