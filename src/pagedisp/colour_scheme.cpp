#include "pagedisp/colour_scheme.h"

#include <array>
#include <cstdint>
#include <string>

#include "screen/screen.h"

namespace kemi::pagedisp {

int AlternateColour(const ColourScheme& scheme, int n) {
    return n % 2 == 0 ? scheme.SchemeLightCyan : scheme.SchemeWhite;
}

ColourScheme AskMonitorType(screen::Screen& screen) {
    namespace k = screen::keys;
    constexpr ColourScheme mono = ColourScheme::Mono();
    constexpr int Row = 12, BlockCol = 60, StepMs = 200;
    screen.view.showing = screen::Showing::MonitorQuestion;
    screen.ClrScr();
    screen.CursorOff();
    screen.DrawBox(1, 1, screen::ScreenCols, screen::ScreenRows, mono.SchemeLightCyan, mono.SchemeBlack);
    screen.WriteCentred(Row, mono.SchemeLightGreen, mono.SchemeBlack, "Can your monitor display color?  (Y/N)   ");
    screen.view.question = screen::AskedQuestion{1, "YN", true, BlockCol, Row};

    // Brown, red, green, blue, magenta: fixed colours, not scheme entries.
    static constexpr std::array<int, 5> samples = {6, 4, 2, 1, 5};
    constexpr char block = static_cast<char>(219);
    char answer = 0;
    for (std::size_t step = 0;; step = (step + 1) % samples.size()) {
        const int sample = samples[step];
        screen.WriteAt(BlockCol, Row, sample, mono.SchemeBlack, std::string(1, block));
        // An extended key answers nothing: Right's scan code would read as
        // "M", F1's as ";".
        if (screen.KeyPressed()) {
            if (const screen::KeyCode key = screen.ReadKeyboard(); key < 128) {
                char c = static_cast<char>(text::UpperCaseKey(key));
                if (c == k::Enter || c == k::Space) c = 'Y';
                if (c == k::Esc || c == 'M') c = 'N';
                screen.WriteAt(BlockCol, Row, sample, mono.SchemeBlack, std::string(1, c));
                if (c == 'Y' || c == 'N') {
                    answer = c;
                    break;
                }
            }
        }
        // A new colour every 200 ms while no key comes; a key is seen as soon
        // as it is typed, and another key's character stands until then.
        screen.WaitForKeyPress(StepMs);
    }
    screen.view.question.reset();
    return ColourScheme::For(answer != 'N');
}

}  // namespace kemi::pagedisp
