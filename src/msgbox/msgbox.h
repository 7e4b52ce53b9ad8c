// Message boxes: a framed box centred over the screen for a message, lines
// added under it, a wait for a key. The caller removes the box with the
// toolkit's CloseWindow. Also the plain wait for a key, and the error notice.
#pragma once

#include <string_view>

namespace kemi::pagedisp {
struct PageDisplay;
}
namespace kemi::screen {
class Screen;
}

namespace kemi::msgbox {

using screen::Screen;

// The colours of the boxes of a run: the first line, what is to stand out,
// the frame and the closing prompt, the background.
struct BoxColours {
    int MessageColour = 7, HighlightColour = 7, FrameColour = 7, BackgroundColour = 0;
    friend bool operator==(const BoxColours&, const BoxColours&) = default;
};

// One box on the screen: its colours, its left frame's column, the row its
// lines count from (a line stands two rows below it), and the colours of
// the last line written.
struct MessageBox {
    BoxColours colours;
    int BoxColumn = 1;
    int LineRow = 1;
    int LastFore = 7, LastBack = 0;
};

// The four colours given when useGiven; otherwise light grey on black
// (lightOnDark) or black on light grey for every part of the box.
BoxColours SetMessageBoxColours(int message, int highlight, int frame, int background, bool lightOnDark,
                                bool useGiven);
// A box centred on the whole screen, moved right and down by offset; the
// view shows a message box until the caller closes it (Screen::CloseWindow).
MessageBox OpenMessageBox(Screen& screen, const BoxColours& colours, std::string_view message, int offset,
                          int lines);
void AddMessageLine(Screen& screen, MessageBox& box, std::string_view text, int fore, int back);
void AddMessageLineInLastColours(Screen& screen, MessageBox& box, std::string_view text);
void FinishMessageBox(Screen& screen, MessageBox& box);
// One KeyCode from GetKey, ignored.
void WaitForKey(Screen& screen);

// The error notice: the message in yellow on red on a framed red page with
// "Press a key...", then WaitForKey; a line end in the message begins
// another line of it. The caller redraws afterwards.
void ShowNotice(Screen& screen, pagedisp::PageDisplay& pages, std::string_view message);
// The end of a page on red that waits for a key (the notice, the fire
// report): its frame in frameFore, a blank line and "Press a key..." in light
// cyan; the page is shown and WaitForKey follows.
void ShowRedPageAndWait(Screen& screen, pagedisp::PageDisplay& pages, int frameFore);

}  // namespace kemi::msgbox
