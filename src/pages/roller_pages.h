// The steps the dice roller and the internal damage roller have in common.
#pragma once

#include <optional>
#include <string_view>

namespace kemi::pagedisp {
struct PageDisplay;
}
namespace kemi::screen {
class Screen;
}

namespace kemi::combat {

// The question page of a roller, asked again until the answer reads as a
// whole number above 0 (blanks in front allowed); nothing on Esc.
std::optional<int> AskHowMany(screen::Screen& screen, pagedisp::PageDisplay& pages, std::string_view question,
                              int answerWidth);
// The end of a roller's result page: two blank lines, the line that asks for
// a key in its colour, the frame; the page is shown and one key awaited.
void FinishRollerPage(screen::Screen& screen, pagedisp::PageDisplay& pages, std::string_view pressAnyKey,
                      int colour);

}  // namespace kemi::combat
