// The colour scheme every screen draws in: sixteen entries named after the
// text colours. On a colour screen each holds its own colour; on a
// monochrome screen they collapse to black (0) and light grey (7).
#pragma once

namespace kemi::pagedisp {

extern bool SchemeMono;
extern int SchemeBlack, SchemeBlue, SchemeGreen, SchemeCyan, SchemeRed, SchemeMagenta,
    SchemeBrown, SchemeLightGray, SchemeDarkGray, SchemeLightBlue, SchemeLightGreen,
    SchemeLightCyan, SchemeLightRed, SchemeLightMagenta, SchemeYellow, SchemeWhite;

// The colour of the n-th entry (from 0) of a list that alternates light cyan
// and white: the movers of the chart, the lines of dice rolls.
int AlternateColour(int n);

void UseColourScheme();
void UseMonoScheme();
// Asks "Can your monitor display color?" with a block cycling through five
// colours until Y/N (Enter, space, Esc, M also answer); then one of the two.
void AskMonitorType();

}  // namespace kemi::pagedisp
