// The message box: a framed box centred in the text window, sized for its
// first line and the number of lines the caller announces; lines added one
// under the other; a wait for a key. The caller closes the box with
// screen::CloseWindow, which puts back the screen beneath it.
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

MessageBox OpenMessageBox(const BoxColours& colours, std::string_view message, int offset, int lines) {
    message = message.substr(0, 80);
    const int n = static_cast<int>(message.size());
    const screen::TextWindow w = screen::CurrentWindow();
    const int width = w.x2 - w.x1 + 1;
    const int height = w.y2 - w.y1 + 1;
    MessageBox box{colours};
    box.BoxColumn = w.x1 + (width - (n + 6)) / 2 + offset;
    const int top = w.y1 + (height - (lines + 4)) / 2 + offset;
    box.LineRow = top;
    screen::OpenWindow(box.BoxColumn, top, box.BoxColumn + n + 5, top + lines + 3, colours.FrameColour,
                       colours.BackgroundColour, 1);
    screen::WriteAt(box.BoxColumn + 3, top + 2, colours.MessageColour, colours.BackgroundColour, message);
    box.LastFore = colours.MessageColour;
    box.LastBack = colours.BackgroundColour;
    return box;
}

void AddMessageLine(MessageBox& box, std::string_view text, int fore, int back) {
    ++box.LineRow;
    screen::WriteAt(box.BoxColumn + 3, box.LineRow + 2, fore, back, text);
    box.LastFore = fore;
    box.LastBack = back;
}

void AddMessageLineInLastColours(MessageBox& box, std::string_view text) {
    AddMessageLine(box, text, box.LastFore, box.LastBack);
}

void FinishMessageBox(MessageBox& box) {
    AddMessageLine(box, {}, box.colours.FrameColour, box.colours.BackgroundColour);
    AddMessageLine(box, "Press a key to continue...", box.colours.FrameColour, box.colours.BackgroundColour);
    WaitForKey();
}

void WaitForKey() { static_cast<void>(screen::GetKey()); }

}  // namespace kemi::msgbox
