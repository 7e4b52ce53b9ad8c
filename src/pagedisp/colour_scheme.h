// The colour scheme every screen draws in: sixteen entries named after the
// text colours. On a colour screen each holds its own colour; on a
// monochrome screen they collapse to black (0) and light grey (7). The
// program settles one at start-up and hands it to whatever draws.
#pragma once

namespace kemi::screen {
class Screen;
}

namespace kemi::pagedisp {

struct ColourScheme {
    bool SchemeMono = true;
    int SchemeBlack = 0, SchemeBlue = 0, SchemeGreen = 0, SchemeCyan = 0, SchemeRed = 0,
        SchemeMagenta = 0, SchemeBrown = 0, SchemeLightGray = 7, SchemeDarkGray = 0,
        SchemeLightBlue = 7, SchemeLightGreen = 7, SchemeLightCyan = 7, SchemeLightRed = 7,
        SchemeLightMagenta = 7, SchemeYellow = 7, SchemeWhite = 7;

    // Every entry its own colour.
    static constexpr ColourScheme Colour() {
        return {false, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    }
    // Light grey and the bright colours show as light grey, everything else
    // as black (the start value).
    static constexpr ColourScheme Mono() { return {}; }
    static constexpr ColourScheme For(bool colour) { return colour ? Colour() : Mono(); }

    friend bool operator==(const ColourScheme&, const ColourScheme&) = default;
};

// The colour of the n-th entry (from 0) of a list that alternates light cyan
// and white: the movers of the chart, the lines of dice rolls.
int AlternateColour(const ColourScheme& scheme, int n);

// Asks "Can your monitor display color?" (drawn in the monochrome scheme)
// with a block cycling through five colours until Y/N (Enter, space, Esc, M
// also answer); gives the scheme chosen.
ColourScheme AskMonitorType(screen::Screen& screen);

}  // namespace kemi::pagedisp
