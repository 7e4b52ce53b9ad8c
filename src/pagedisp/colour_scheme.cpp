#include "pagedisp/colour_scheme.h"

#include <array>
#include <cstdint>

#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

bool SchemeMono = true;
int SchemeBlack = 0, SchemeBlue = 0, SchemeGreen = 0, SchemeCyan = 0, SchemeRed = 0,
    SchemeMagenta = 0, SchemeBrown = 0, SchemeLightGray = 7, SchemeDarkGray = 0,
    SchemeLightBlue = 7, SchemeLightGreen = 7, SchemeLightCyan = 7, SchemeLightRed = 7,
    SchemeLightMagenta = 7, SchemeYellow = 7, SchemeWhite = 7;

namespace {

// The sixteen entries in colour-number order.
constexpr std::array<int*, 16> Entries = {
    &SchemeBlack,     &SchemeBlue,      &SchemeGreen,      &SchemeCyan,
    &SchemeRed,       &SchemeMagenta,   &SchemeBrown,      &SchemeLightGray,
    &SchemeDarkGray,  &SchemeLightBlue, &SchemeLightGreen, &SchemeLightCyan,
    &SchemeLightRed,  &SchemeLightMagenta, &SchemeYellow,  &SchemeWhite,
};

// On a monochrome screen light grey and the bright colours show as light
// grey, everything else as black.
constexpr int MonoColour(int colour) { return colour == 7 || colour >= 9 ? 7 : 0; }

}  // namespace

int AlternateColour(int n) { return n % 2 == 0 ? SchemeLightCyan : SchemeWhite; }

void UseColourScheme() {
    SchemeMono = false;
    for (int c = 0; c < 16; ++c) *Entries[c] = c;
}

void UseMonoScheme() {
    SchemeMono = true;
    for (int c = 0; c < 16; ++c) *Entries[c] = MonoColour(c);
}

void AskMonitorType() {
    using namespace screen;
    UseMonoScheme();
    ClrScr();
    CursorOff();
    DrawBox(1, 1, 80, 25, SchemeLightCyan, SchemeBlack, 1);
    WriteCentred(12, SchemeLightGreen, SchemeBlack, "Can your monitor display color?  (Y/N)   ");

    // Brown, red, green, blue, magenta: fixed colours, not scheme entries.
    static constexpr std::array<int, 5> samples = {6, 4, 2, 1, 5};
    constexpr char block = static_cast<char>(219);
    char answer = 0;
    for (int step = 0;; step = (step + 1) % 5) {
        const int sample = samples[step];
        WriteAt(60, 12, sample, SchemeBlack, std::string(1, block));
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
                WriteAt(60, 12, sample, SchemeBlack, std::string(1, c));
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
    if (answer == 'N') {
        UseMonoScheme();
    } else {
        UseColourScheme();
    }
}

}  // namespace kemi::pagedisp
