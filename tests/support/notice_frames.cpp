/*
 * Picks the notice pages out of the recorded frames and lifts the message from each. Frames are
 * not merged, so a notice shown twice is listed twice.
 */
#include "support/notice_frames.h"

namespace kemi::test {

namespace {

constexpr int MessageRow = 11;
constexpr int PromptRow = 15;
constexpr int Yellow = 14;

bool IsNotice(const screen::VideoBuffer& frame) {
    return RowText(frame, PromptRow).find("Press a key...") != std::string::npos;
}

std::string Message(const screen::VideoBuffer& frame) {
    // Yellow in columns 5 to 9 gives first 5, last 10 and length 5; a row without yellow gives
    // length 0.
    int first = 1;
    while (first <= screen::ScreenCols && ForeAt(frame, first, MessageRow) != Yellow) ++first;
    int last = first;
    while (last <= screen::ScreenCols && ForeAt(frame, last, MessageRow) == Yellow) ++last;
    return TextAt(frame, first, MessageRow, last - first);
}

}  // namespace

std::vector<std::string> NoticesShown(const ScriptedConsole& console) {
    std::vector<std::string> notices;
    for (const auto& frame : console.Frames())
        if (IsNotice(frame.screen)) notices.push_back(Message(frame.screen));
    return notices;
}

}  // namespace kemi::test
