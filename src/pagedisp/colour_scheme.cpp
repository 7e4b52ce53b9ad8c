#include "pagedisp/colour_scheme.h"

#include <array>
#include <cstdint>
#include <string>

#include "screen/screen.h"

namespace kemi::pagedisp {

int AlternateColour(const ColourScheme& scheme, int n) {
    return n % 2 == 0 ? scheme.SchemeLightCyan : scheme.SchemeWhite;
}

ColourScheme AskMonitorType() {
    using namespace screen;
    constexpr ColourScheme mono = ColourScheme::Mono();
    ClrScr();
    CursorOff();
    DrawBox(1, 1, 80, 25, mono.SchemeLightCyan, mono.SchemeBlack, 1);
    WriteCentred(12, mono.SchemeLightGreen, mono.SchemeBlack, "Can your monitor display color?  (Y/N)   ");

    // Brown, red, green, blue, magenta: fixed colours, not scheme entries.
    static constexpr std::array<int, 5> samples = {6, 4, 2, 1, 5};
    constexpr char block = static_cast<char>(219);
    char answer = 0;
    for (int step = 0;; step = (step + 1) % 5) {
        const int sample = samples[step];
        WriteAt(60, 12, sample, mono.SchemeBlack, std::string(1, block));
        if (KeyPressed()) {
            const std::uint8_t key = ReadKey();
            if (key == 0) {
                // An extended key (a zero, then its scan code) answers
                // nothing: Right's scan code would read as "M", F1's as ";".
                ReadKey();
            } else {
                char c = static_cast<char>(UpperCaseKey(key));
                if (c == 13 || c == ' ') c = 'Y';
                if (c == 27 || c == 'M') c = 'N';
                WriteAt(60, 12, sample, mono.SchemeBlack, std::string(1, c));
                if (c == 'Y' || c == 'N') {
                    answer = c;
                    break;
                }
            }
        }
        // A new colour every 200 ms while no key comes; a key is seen as soon
        // as it is typed, and another key's character stands until then.
        WaitForKeyPress(200);
    }
    return ColourScheme::For(answer != 'N');
}

}  // namespace kemi::pagedisp
