// The message box: a framed box centred in the text window, sized for its
// first line and the number of lines the caller announces; lines added one
// under the other; a wait for a key. The caller closes the box with
// screen::CloseWindow, which puts back the screen beneath it.
#include "msgbox/msgbox.h"

#include <string>

#include "screen/screen.h"

namespace kemi::msgbox {

int MessageColour = 7, HighlightColour = 7, FrameColour = 7, BackgroundColour = 0;
int BoxColumn = 1, LineRow = 1;
int LastFore = 7, LastBack = 0;

void InitMsgBox() {
    MessageColour = HighlightColour = FrameColour = 7;
    BackgroundColour = 0;
    BoxColumn = LineRow = 1;
    LastFore = 7;
    LastBack = 0;
}

void SetMessageBoxColours(int message, int highlight, int frame, int background, bool lightOnDark,
                          bool useGiven) {
    if (useGiven) {
        MessageColour = message;
        HighlightColour = highlight;
        FrameColour = frame;
        BackgroundColour = background;
        return;
    }
    MessageColour = HighlightColour = FrameColour = lightOnDark ? 7 : 0;
    BackgroundColour = lightOnDark ? 0 : 7;
}

void OpenMessageBox(std::string_view message, int offset, int lines) {
    message = message.substr(0, 80);
    const int n = static_cast<int>(message.size());
    const screen::TextWindow w = screen::CurrentWindow();
    const int width = w.x2 - w.x1 + 1;
    const int height = w.y2 - w.y1 + 1;
    BoxColumn = w.x1 + (width - (n + 6)) / 2 + offset;
    const int top = w.y1 + (height - (lines + 4)) / 2 + offset;
    LineRow = top;
    screen::OpenWindow(BoxColumn, top, BoxColumn + n + 5, top + lines + 3, FrameColour, BackgroundColour, 1);
    screen::WriteAt(BoxColumn + 3, top + 2, MessageColour, BackgroundColour, message);
    LastFore = MessageColour;
    LastBack = BackgroundColour;
}

void AddMessageLine(std::string_view text, int fore, int back) {
    ++LineRow;
    screen::WriteAt(BoxColumn + 3, LineRow + 2, fore, back, text);
    LastFore = fore;
    LastBack = back;
}

void AddMessageLineInLastColours(std::string_view text) { AddMessageLine(text, LastFore, LastBack); }

void FinishMessageBox() {
    AddMessageLine({}, FrameColour, BackgroundColour);
    AddMessageLine("Press a key to continue...", FrameColour, BackgroundColour);
    WaitForKey();
}

void WaitForKey() { static_cast<void>(screen::GetKey()); }

}  // namespace kemi::msgbox
