#include "msgbox/msgbox.h"
namespace kemi::msgbox {
int MessageColour = 7, HighlightColour = 7, FrameColour = 7, BackgroundColour = 0;
int BoxColumn = 1, LineRow = 1;
int LastFore = 7, LastBack = 0;
void InitMsgBox() {}
}
