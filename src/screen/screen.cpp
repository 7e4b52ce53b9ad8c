/*
 * Keeps an 80 by 25 buffer of cells with a cursor and a view, and hands them to a Console as a
 * frame only when one of them has changed since the last Show. Drawing alters only the buffer; the
 * frame goes out through Show, which Delay and Pump call before they wait. Pump brings console
 * events into one queue that the key and mouse readers share, and some of those readers throw
 * mouse events away. Misused windows or slots end in ToolkitFatal, which leaves by throwing
 * Stopped.
 */
#include "screen/screen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>


namespace kemi::screen {

namespace {

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

// Keeps only a pointer, so the console must outlive the screen.
Screen::Screen(Console& console) : console_(&console) {
    for (Cell& c : cells.cells) c = Cell{' ', PlainAttr};
}

// Clips cell by cell, so callers may pass positions off the screen. Code that writes to cells
// without Put has to set drawn_ itself, or Show may skip the frame.
void Screen::Put(int col, int row, std::uint8_t ch, std::uint8_t attr) {
    if (col < 1 || col > ScreenCols || row < 1 || row > ScreenRows) return;
    cells.At(col, row) = Cell{ch, attr};
    drawn_ = true;
}

// ---- Drawing ------------------------------------------------------------

void Screen::WriteAt(int col, int row, int fore, int back, std::string_view text) {
    const std::uint8_t attr = Attr(fore, back);
    for (unsigned char c : text) Put(col++, row, c, attr);
}

// Both halves are whole-number divisions: 11 characters start at 40 - 5 = column 35 and end at
// column 45.
void Screen::WriteCentred(int row, int fore, int back, std::string_view text) {
    WriteAt(ScreenCols / 2 - static_cast<int>(text.size()) / 2, row, fore, back, text);
}

void Screen::ClearArea(int x1, int y1, int x2, int y2, int fore, int back) {
    const std::uint8_t attr = Attr(fore, back);
    x1 = Clamp(x1, 1, ScreenCols);
    x2 = Clamp(x2, 1, ScreenCols);
    y1 = Clamp(y1, 1, ScreenRows);
    y2 = Clamp(y2, 1, ScreenRows);
    for (int row = y1; row <= y2; ++row)
        for (int col = x1; col <= x2; ++col) Put(col, row, ' ', attr);
}

// The corners are not clamped: a box partly off the screen loses its outside parts in Put instead
// of having them moved to the edge.
void Screen::DrawBox(int x1, int y1, int x2, int y2, int fore, int back, BoxStyle style) {
    // Corners top-left, top-right, bottom-left, bottom-right; horizontal; vertical.
    struct Lines { std::uint8_t tl, tr, bl, br, h, v; };
    static constexpr Lines single{218, 191, 192, 217, 196, 179};
    static constexpr Lines twin{201, 187, 200, 188, 205, 186};
    const Lines& f = style == BoxStyle::Double ? twin : single;
    const std::uint8_t attr = Attr(fore, back);
    for (int col = x1 + 1; col < x2; ++col) {
        Put(col, y1, f.h, attr);
        Put(col, y2, f.h, attr);
    }
    for (int row = y1 + 1; row < y2; ++row) {
        Put(x1, row, f.v, attr);
        Put(x2, row, f.v, attr);
    }
    Put(x1, y1, f.tl, attr);
    Put(x2, y1, f.tr, attr);
    Put(x1, y2, f.bl, attr);
    Put(x2, y2, f.br, attr);
}

// ---- Windows and screen slots -------------------------------------------

void Screen::OpenWindow(int x1, int y1, int x2, int y2, int fore, int back, BoxStyle style) {
    if (static_cast<int>(windows.size()) >= MaxWindows) ToolkitFatal(ToolkitFault::TooManyWindows);
    // The cells, the cursor and what is showing are saved before the frame is drawn over them. The
    // saved area is clamped because At does no bounds check.
    SavedWindow saved{Clamp(x1, 1, ScreenCols), Clamp(y1, 1, ScreenRows), Clamp(x2, 1, ScreenCols),
                      Clamp(y2, 1, ScreenRows), {}, cursor, view.showing};
    for (int row = saved.y1; row <= saved.y2; ++row)
        for (int col = saved.x1; col <= saved.x2; ++col) saved.cells.push_back(cells.At(col, row));
    windows.push_back(std::move(saved));
    DrawBox(x1, y1, x2, y2, fore, back, style);
    // Clears only when there is an inside. Without the test, a box from column 80 to 81 would pass
    // 81 and 80, both clamped to 80, and blank its own left edge.
    if (x2 - x1 >= 2 && y2 - y1 >= 2) ClearArea(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fore, back);
}

// Windows close in the reverse order of opening; with none open nothing happens. The cells go back
// in the row-by-row order OpenWindow stored them in, and w refers into the stack, so the pop comes
// last.
void Screen::CloseWindow() {
    if (windows.empty()) return;
    const SavedWindow& w = windows.back();
    std::size_t i = 0;
    for (int row = w.y1; row <= w.y2; ++row)
        for (int col = w.x1; col <= w.x2; ++col) cells.At(col, row) = w.cells[i++];
    drawn_ = true;
    cursor = w.cursor;
    view.showing = w.showing;
    windows.pop_back();
}

void Screen::SaveScreen(int slot) {
    if (slot > MaxScreens) ToolkitFatal(ToolkitFault::TooManyScreens);
    if (slot < 1) ToolkitFatal(ToolkitFault::Confused);
    slots[static_cast<std::size_t>(slot)] = SavedScreen{cells, cursor, view.showing};
}

// The slot stays filled, so it can be restored again until DisposeScreen empties it. The question
// is not part of what a slot saves, so it is cleared.
void Screen::RestoreScreen(int slot) {
    if (slot < 1 || slot > MaxScreens || !slots[static_cast<std::size_t>(slot)])
        ToolkitFatal(ToolkitFault::NotSavedToRestore);
    const SavedScreen& saved = *slots[static_cast<std::size_t>(slot)];
    cells = saved.cells;
    drawn_ = true;
    cursor = saved.cursor;
    view.showing = saved.showing;
    view.question.reset();
}

void Screen::DisposeScreen(int slot) {
    if (slot < 1 || slot > MaxScreens || !slots[static_cast<std::size_t>(slot)])
        ToolkitFatal(ToolkitFault::NotSavedToDispose);
    slots[static_cast<std::size_t>(slot)].reset();
}

// ---- The cursor and text at it --------------------------------------------

void Screen::GotoXY(int col, int row) {
    cursor.col = Clamp(col, 1, ScreenCols);
    cursor.row = Clamp(row, 1, ScreenRows);
}

void Screen::ClrScr() {
    for (Cell& c : cells.cells) c = Cell{' ', textAttr};
    drawn_ = true;
    cursor.col = 1;
    cursor.row = 1;
}

// Leaves the column alone. On the bottom row the cursor stays and the text moves up instead,
// losing the top row.
void Screen::LineFeed() {
    if (cursor.row < ScreenRows) {
        ++cursor.row;
        return;
    }
    // Scrolls the screen up by a row.
    std::copy(cells.cells.begin() + ScreenCols, cells.cells.end(), cells.cells.begin());
    drawn_ = true;
    for (int col = 1; col <= ScreenCols; ++col) cells.At(col, ScreenRows) = Cell{' ', textAttr};
}

// Wraps as soon as column 80 is filled, so 80 characters from column 1 already leave the cursor on
// the next row, and WriteLn then moves it one further. Control bytes are drawn as cells, not
// obeyed.
void Screen::Write(std::string_view text) {
    for (unsigned char c : text) {
        Put(cursor.col, cursor.row, c, textAttr);
        if (++cursor.col > ScreenCols) {
            cursor.col = 1;
            LineFeed();
        }
    }
}

void Screen::WriteLn(std::string_view text) {
    Write(text);
    cursor.col = 1;
    LineFeed();
}

void Screen::RestoreTextMode() {
    // Set before ClrScr, which fills the screen with textAttr.
    textAttr = PlainAttr;
    ClrScr();
    cursor.shape = CursorShape::Normal;
}

// ---- Showing, time and sound -----------------------------------------------

void Screen::Show() {
    if (!drawn_ && cursor == shownCursor_ && view == shownView_) return;
    console_->Show(Frame{cells, cursor, view});
    // Noted as shown only after the console returns, so a frame whose Show throws still counts as
    // unshown.
    drawn_ = false;
    shownCursor_ = cursor;
    shownView_ = view;
}

void Screen::Delay(int ms) {
    Show();
    if (ms > 0) console_->Sleep(ms);
}

void Screen::PlaySound(std::span<const Note> notes) {
    // An empty sound is not passed on, so it does not cut one still playing.
    if (!notes.empty()) console_->Play(notes);
}

std::int64_t Screen::NowMs() { return console_->NowMs(); }

// ---- Keys and the mouse ---------------------------------------------------

// Takes one event from the console into the queue; waits at most timeoutMs,
// showing the frame first when it waits.
bool Screen::Pump(int timeoutMs) {
    // A timeout of 0 is no wait, so polling in a loop does not send frames.
    if (timeoutMs != 0) Show();
    std::optional<InputEvent> event = console_->Poll(timeoutMs);
    if (!event) return false;
    input_.push_back(*event);
    return true;
}

void Screen::DropMouseEvents() {
    std::erase_if(input_, [](const InputEvent& e) { return e.mouse; });
}

template <typename Ready>
bool Screen::WaitUntil(int ms, Ready ready) {
    // The deadline is fixed once, so events that do not satisfy ready do not prolong the wait:
    // with 500 ms, one arriving after 200 leaves 300. The test comes before the time check, so
    // ready is tried even when ms is 0.
    const std::int64_t deadline = NowMs() + ms;
    for (;;) {
        if (ready()) return true;
        const std::int64_t left = deadline - NowMs();
        if (left <= 0) return false;
        Pump(static_cast<int>(left));
    }
}

// Leaves the keys queued for the next reader, but drops waiting mouse events, which GetKey will
// then not see.
bool Screen::KeyPressed() {
    while (Pump(0)) {
    }
    DropMouseEvents();
    return !input_.empty();
}

KeyCode Screen::ReadKeyboard() {
    for (;;) {
        DropMouseEvents();
        if (!input_.empty()) break;
        Pump(-1);
    }
    const InputEvent e = input_.front();
    input_.pop_front();
    return e.code;
}

// Skips extended keys: F1, 187, is read and lost, while Enter and Esc are returned.
std::uint8_t Screen::ReadCharacter() {
    for (;;) {
        const KeyCode key = ReadKeyboard();
        if (key < 128) return key;
    }
}

bool Screen::WaitForKeyPress(int ms) {
    return WaitUntil(ms, [this] { return KeyPressed(); });
}

// Mouse events count here, and the event found stays in the queue.
bool Screen::WaitForInput(int ms) {
    return WaitUntil(ms, [this] { return !input_.empty() || Pump(0); });
}

// Each event pumped is cleared on the next pass, until none is left to arrive.
void Screen::DiscardInput() {
    do {
        input_.clear();
    } while (Pump(0));
}

KeyCode Screen::GetKey() {
    while (input_.empty()) Pump(-1);
    const InputEvent e = input_.front();
    input_.pop_front();
    // Only clicks pause; Delay also shows any pending frame. Mouse movements return at once.
    if (e.mouse && (e.code == keys::RightButton || e.code == keys::LeftButton)) Delay(150);
    return e.code;
}

// ---- Files ------------------------------------------------------------------

bool FileExists(const std::string& name) {
    // With an error code, a path that cannot be examined gives false instead of throwing; opening
    // the file then proves it can be read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return false;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

int SoundLength(std::span<const Note> notes) {
    int ms = 0;
    // Rests count towards the length, and a negative duration counts as 0.
    for (const Note& note : notes) ms += std::max(note.ms, 0);
    return ms;
}

// ---- The toolkit's fatal stop ---------------------------------------------

std::string ToolkitFaultMessage(ToolkitFault fault) {
    static constexpr std::array<const char*, 6> reasons = {
        "?) -- Utterly confused",
        "1) -- Max_Screens exceeded.",
        "2) -- Screen not previously saved, cannot Restore.",
        "3) -- Screen not previously saved, cannot Dispose.",
        "4) -- Max_Windows exceeded.",
        "5) -- Insufficient memory to create window.",
    };
    const int number = static_cast<int>(fault);
    // Each reason carries its own number and closing bracket: fault 4 gives "Fatal Error (TextWin
    // No. 4) -- Max_Windows exceeded."
    const char* reason = number >= 1 && number <= 5 ? reasons[static_cast<std::size_t>(number)] : reasons[0];
    return std::string("Fatal Error (TextWin No. ") + reason;
}

// Does not return, and its callers rely on that: they use the slot straight after their checks.
// The message is written at the cursor over the current page, and Delay shows it.
void Screen::ToolkitFatal(ToolkitFault fault) {
    constexpr int HoldMs = 5000;
    const std::string message = ToolkitFaultMessage(fault);
    view.showing = Showing::FatalStop;
    view.question.reset();
    WriteLn(message);
    Delay(HoldMs);
    // A fatal stop is a failure, and its reason stays where the person can
    // still read it once the screen is gone.
    throw Stopped{Ending{EndKind::FatalStop, StatusToolkitFault, message, {}, 7, 0}};
}

}  // namespace kemi::screen
