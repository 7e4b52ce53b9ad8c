#include "web/answer_blink.h"

#include "pagedisp/pagedisp.h"

namespace kemi::web {

namespace {

bool IsCursorGlyph(std::uint8_t ch) {
    return ch == static_cast<unsigned char>(pagedisp::AnswerCursorGlyphOn) ||
           ch == static_cast<unsigned char>(pagedisp::AnswerCursorGlyphOff);
}

}  // namespace

std::optional<CellPlace> AnswerCursorBlink(const screen::VideoBuffer& before, const screen::VideoBuffer& after) {
    std::optional<CellPlace> blinked;
    for (int row = 1; row <= screen::ScreenRows; ++row) {
        for (int col = 1; col <= screen::ScreenCols; ++col) {
            const screen::Cell& was = before.At(col, row);
            const screen::Cell& is = after.At(col, row);
            if (was == is) continue;
            if (blinked || was.attr != is.attr || !IsCursorGlyph(was.ch) || !IsCursorGlyph(is.ch)) return std::nullopt;
            blinked = CellPlace{col, row};
        }
    }
    return blinked;
}

}  // namespace kemi::web
