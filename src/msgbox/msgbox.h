// Message boxes: a framed box centred over the screen for a message, lines
// added under it, a wait for a key. The caller removes the box with the
// toolkit's CloseWindow. Also the plain wait for a key, and the error notice.
#pragma once

#include <string_view>

namespace kemi::msgbox {

extern int MessageColour, HighlightColour, FrameColour, BackgroundColour;
extern int BoxColumn, LineRow;
extern int LastFore, LastBack;

// Start values: light grey (7) on black (0) for everything.
void InitMsgBox();
void SetMessageBoxColours(int message, int highlight, int frame, int background, bool lightOnDark,
                          bool useGiven);
void OpenMessageBox(std::string_view message, int offset, int lines);
void AddMessageLine(std::string_view text, int fore, int back);
void AddMessageLineInLastColours(std::string_view text);
void FinishMessageBox();
// One KeyCode from GetKey, ignored.
void WaitForKey();

// The error notice: the message in yellow on red on a framed red page with
// "Press a key...", then WaitForKey. The caller redraws afterwards.
void ShowNotice(std::string_view message);
// The end of a page on red that waits for a key (the notice, the fire
// report): its frame in frameFore, a blank line and "Press a key..." in light
// cyan; the page is shown and WaitForKey follows.
void ShowRedPageAndWait(int frameFore);

}  // namespace kemi::msgbox
