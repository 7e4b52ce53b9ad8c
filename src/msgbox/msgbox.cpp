// The message box: a framed box centred on the screen, sized for its first
// line and the number of lines the caller announces; lines added one under
// the other; a wait for a key. The caller closes the box with the screen's
// CloseWindow, which puts back the screen beneath it.
#include "msgbox/msgbox.h"

#include <string>

#include "screen/screen.h"

namespace kemi::msgbox {

BoxColours SetMessageBoxColours(int message, int highlight, int frame, int background, bool lightOnDark,
                                bool useGiven) {
    if (useGiven) return BoxColours{message, highlight, frame, background};
    const int fore = lightOnDark ? 7 : 0;
    return BoxColours{fore, fore, fore, lightOnDark ? 0 : 7};
}

// The frame, two blank columns and the text, two blank columns, the frame;
// the frame, a blank row, the lines, a blank row, the frame.
constexpr int Margin = 3;

MessageBox OpenMessageBox(Screen& screen, const BoxColours& colours, std::string_view message, int offset,
                          int lines) {
    message = message.substr(0, screen::ScreenCols);
    const int n = static_cast<int>(message.size());
    MessageBox box{colours};
    box.BoxColumn = 1 + (screen::ScreenCols - (n + 2 * Margin)) / 2 + offset;
    const int top = 1 + (screen::ScreenRows - (lines + 4)) / 2 + offset;
    box.LineRow = top;
    screen.OpenWindow(box.BoxColumn, top, box.BoxColumn + n + 2 * Margin - 1, top + lines + 3, colours.FrameColour,
                      colours.BackgroundColour);
    screen.view.showing = screen::Showing::MessageBox;
    screen.WriteAt(box.BoxColumn + Margin, top + 2, colours.MessageColour, colours.BackgroundColour, message);
    box.LastFore = colours.MessageColour;
    box.LastBack = colours.BackgroundColour;
    return box;
}

void AddMessageLine(Screen& screen, MessageBox& box, std::string_view text, int fore, int back) {
    ++box.LineRow;
    screen.WriteAt(box.BoxColumn + Margin, box.LineRow + 2, fore, back, text);
    box.LastFore = fore;
    box.LastBack = back;
}

void AddMessageLineInLastColours(Screen& screen, MessageBox& box, std::string_view text) {
    AddMessageLine(screen, box, text, box.LastFore, box.LastBack);
}

void FinishMessageBox(Screen& screen, MessageBox& box) {
    AddMessageLine(screen, box, {}, box.colours.FrameColour, box.colours.BackgroundColour);
    AddMessageLine(screen, box, "Press a key to continue...", box.colours.FrameColour,
                   box.colours.BackgroundColour);
    WaitForKey(screen);
}

void WaitForKey(Screen& screen) { static_cast<void>(screen.GetKey()); }

}  // namespace kemi::msgbox
