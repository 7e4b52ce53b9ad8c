/*
 * Keeps the text screen in memory and drives one Console with it. Drawing alters the buffer and
 * cursor in the single shared state, and the person sees the result when ShowScreen runs, which
 * Delay and every wait for input do first. Input goes the other way: Pump moves events from the
 * console into a queue, from which ReadKey and GetKey take them. UseConsole must come before
 * anything that shows, reads, keeps time or plays. The program ends by an exception, and the exit
 * handlers run when RunExitHandlers is called.
 */
#include "screen/screen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "screen/random.h"

namespace kemi::screen {

namespace {

struct SavedWindow {
    int x1, y1, x2, y2;
    std::vector<Cell> cells;  // the rectangle under the window, row by row
    CursorState cursor;
};

struct SavedScreen {
    VideoBuffer video;
    CursorState cursor;
};

struct ToolkitState {
    Console* console = nullptr;
    VideoBuffer video;
    CursorState cursor;
    bool dirty = true;
    // Column 0 is no real position, so this matches no cursor on the screen.
    CursorState shownCursor{0, 0, CursorShape::Hidden};
    int textAttr = 0x07;
    std::vector<SavedWindow> windows;
    std::array<std::optional<SavedScreen>, MaxScreens + 1> slots;  // 1..10
    std::deque<InputEvent> input;
    // The second half of an extended key whose leading zero ReadKey has already returned. It comes
    // before anything in the queue.
    std::optional<std::uint8_t> pendingScan;
    std::vector<std::function<void()>> exitHandlers;
};

ToolkitState state;

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

std::uint8_t Attr(int fore, int back) {
    return static_cast<std::uint8_t>(((back & 0x0F) << 4) | (fore & 0x0F));
}

void Put(int col, int row, std::uint8_t ch, std::uint8_t attr) {
    // Cells off the screen are dropped here, so text and boxes that stick out are clipped and At
    // gets no index outside the buffer.
    if (col < 1 || col > ScreenCols || row < 1 || row > ScreenRows) return;
    state.video.At(col, row) = Cell{ch, attr};
    state.dirty = true;
}

void ScrollWindowUp() {
    const TextWindow w = CurrentWindow();
    // Rows are copied from the top down, so each one is read before it is overwritten.
    for (int row = w.y1; row < w.y2; ++row)
        for (int col = w.x1; col <= w.x2; ++col) state.video.At(col, row) = state.video.At(col, row + 1);
    for (int col = w.x1; col <= w.x2; ++col)
        state.video.At(col, w.y2) = Cell{' ', static_cast<std::uint8_t>(state.textAttr)};
    state.dirty = true;
}

void LineFeed() {
    const TextWindow w = CurrentWindow();
    // On the last row the text moves up instead of the cursor, which stays on that row.
    if (state.cursor.row >= w.y2) {
        ScrollWindowUp();
        state.cursor.row = w.y2;
    } else {
        ++state.cursor.row;
    }
}

// Takes one event from the console into the queue; waits at most timeoutMs.
bool Pump(int timeoutMs) {
    // A call that may wait shows the screen first, so the person sees what is being asked; a mere
    // look at what has arrived draws nothing.
    if (timeoutMs != 0) ShowScreen();
    std::optional<InputEvent> event = TheConsole().Poll(timeoutMs);
    if (!event) return false;
    state.input.push_back(*event);
    return true;
}

// Keyboard-only reads: mouse events mean nothing there and are dropped, so
// that a click at a pause does not turn up later as a command.
void DropMouseEvents() {
    std::erase_if(state.input, [](const InputEvent& e) { return e.mouse; });
}

// Waits at most ms for the console to deliver what makes ready() true.
bool WaitUntil(int ms, bool (*ready)()) {
    const std::int64_t deadline = NowMs() + ms;
    for (;;) {
        // Readiness is tested before the time, so even a wait of 0 ms looks once, and an event
        // that comes at the last moment still counts.
        if (ready()) return true;
        const std::int64_t left = deadline - NowMs();
        // Zero or less must not reach Pump, where a negative time would mean waiting without end.
        // The deadline is fixed once, so events that don't satisfy ready() never lengthen the
        // wait.
        if (left <= 0) return false;
        Pump(static_cast<int>(left));
    }
}

}  // namespace

// ---- Set-up -------------------------------------------------------------

void UseConsole(Console& console) { state.console = &console; }

Console& TheConsole() {
    if (state.console == nullptr) throw std::logic_error("kemi: no console in use");
    return *state.console;
}

void InitScreen() {
    // The console alone survives the reset. Open windows, saved screens, queued input and exit
    // handlers are all forgotten, so handlers must be added after this call.
    Console* console = state.console;
    state = ToolkitState{};
    state.console = console;
    for (Cell& c : state.video.cells) c = Cell{' ', 0x07};
}

// ---- The video buffer ---------------------------------------------------

VideoBuffer& Video() {
    // ShowScreen clears this mark again, so a caller that keeps the reference must call Video()
    // anew for changes made after a showing.
    state.dirty = true;  // the caller may change it
    return state.video;
}

const CursorState& Cursor() { return state.cursor; }

void ShowScreen() {
    // Cursor moves don't set dirty, which is why the cursor is compared on its own.
    if (!state.dirty && state.cursor == state.shownCursor) return;
    TheConsole().Show(state.video, state.cursor);
    state.dirty = false;
    state.shownCursor = state.cursor;
}

void WriteAt(int col, int row, int fore, int back, std::string_view text) {
    const std::uint8_t attr = Attr(fore, back);
    // There is no wrapping and the toolkit's cursor stays put: what runs past column 80 is lost.
    for (unsigned char c : text) Put(col++, row, c, attr);
}

void WriteCentred(int row, int fore, int back, std::string_view text) {
    WriteAt(40 - static_cast<int>(text.size()) / 2, row, fore, back, text);
}

void ClearArea(int x1, int y1, int x2, int y2, int fore, int back) {
    const std::uint8_t attr = Attr(fore, back);
    x1 = Clamp(x1, 1, ScreenCols);
    x2 = Clamp(x2, 1, ScreenCols);
    y1 = Clamp(y1, 1, ScreenRows);
    y2 = Clamp(y2, 1, ScreenRows);
    for (int row = y1; row <= y2; ++row)
        for (int col = x1; col <= x2; ++col) Put(col, row, ' ', attr);
}

void DrawBox(int x1, int y1, int x2, int y2, int fore, int back, int style) {
    // Corners top-left, top-right, bottom-left, bottom-right; horizontal; vertical.
    struct Frame { std::uint8_t tl, tr, bl, br, h, v; };
    static constexpr Frame single{218, 191, 192, 217, 196, 179};
    static constexpr Frame twin{201, 187, 200, 188, 205, 186};
    // Any style but 2 gets single lines.
    const Frame& f = style == 2 ? twin : single;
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

void OpenWindow(int x1, int y1, int x2, int y2, int fore, int back, int style) {
    // ToolkitFatal throws, so a window too many leaves the stack and the screen under it as they
    // were.
    if (static_cast<int>(state.windows.size()) >= MaxWindows) ToolkitFatal(4);
    // The rectangle is stored already clipped, so that CloseWindow can walk the same cells in the
    // same order.
    SavedWindow saved{Clamp(x1, 1, ScreenCols), Clamp(y1, 1, ScreenRows), Clamp(x2, 1, ScreenCols),
                      Clamp(y2, 1, ScreenRows), {}, state.cursor};
    for (int row = saved.y1; row <= saved.y2; ++row)
        for (int col = saved.x1; col <= saved.x2; ++col) saved.cells.push_back(state.video.At(col, row));
    state.windows.push_back(std::move(saved));
    DrawBox(x1, y1, x2, y2, fore, back, style);
    // A box has an inside only from three cells up: columns 1 to 3 leave column 2 to clear.
    if (x2 - x1 >= 2 && y2 - y1 >= 2) ClearArea(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fore, back);
}

void CloseWindow() {
    if (state.windows.empty()) return;
    // w refers into the stack, so the window may be popped only after its cells and cursor are
    // back. Windows close in the reverse order of opening, and whatever was drawn over the
    // rectangle meanwhile is lost.
    const SavedWindow& w = state.windows.back();
    std::size_t i = 0;
    for (int row = w.y1; row <= w.y2; ++row)
        for (int col = w.x1; col <= w.x2; ++col) state.video.At(col, row) = w.cells[i++];
    state.cursor = w.cursor;
    state.dirty = true;
    state.windows.pop_back();
}

int OpenWindowCount() { return static_cast<int>(state.windows.size()); }

void SaveScreen(int slot) {
    if (slot > MaxScreens) ToolkitFatal(1);
    if (slot < 1) ToolkitFatal(0);
    // Saving to a slot in use replaces what it held. The stack of open windows is not part of the
    // saved screen.
    state.slots[slot] = SavedScreen{state.video, state.cursor};
}

void RestoreScreen(int slot) {
    if (!ScreenSaved(slot)) ToolkitFatal(2);
    // The slot stays filled, so the same screen can be restored again until DisposeScreen empties
    // it.
    state.video = state.slots[slot]->video;
    state.cursor = state.slots[slot]->cursor;
    state.dirty = true;
}

void DisposeScreen(int slot) {
    if (!ScreenSaved(slot)) ToolkitFatal(3);
    state.slots[slot].reset();
}

bool ScreenSaved(int slot) {
    // The range is tested before the array is indexed, so RestoreScreen and DisposeScreen can pass
    // any number and stop with their own message.
    return slot >= 1 && slot <= MaxScreens && state.slots[slot].has_value();
}

int SavedScreenCount() {
    return static_cast<int>(std::count_if(state.slots.begin(), state.slots.end(),
                                          [](const auto& s) { return s.has_value(); }));
}

// ---- The cursor ---------------------------------------------------------

void CursorOn() { state.cursor.shape = CursorShape::Normal; }
void CursorOff() { state.cursor.shape = CursorShape::Hidden; }

void GotoXY(int col, int row) {
    const TextWindow w = CurrentWindow();
    // Positions outside the window are pulled to its nearest edge, not refused.
    state.cursor.col = Clamp(col, w.x1, w.x2);
    state.cursor.row = Clamp(row, w.y1, w.y2);
}

int WhereX() { return state.cursor.col; }
int WhereY() { return state.cursor.row; }

// ---- Text at the cursor -------------------------------------------------

TextWindow CurrentWindow() { return TextWindow{}; }

void SetTextAttr(int fore, int back) { state.textAttr = Attr(fore, back); }
int TextAttr() { return state.textAttr; }

void ClrScr() {
    const TextWindow w = CurrentWindow();
    for (int row = w.y1; row <= w.y2; ++row)
        for (int col = w.x1; col <= w.x2; ++col) Put(col, row, ' ', static_cast<std::uint8_t>(state.textAttr));
    state.cursor.col = w.x1;
    state.cursor.row = w.y1;
}

void Write(std::string_view text) {
    const TextWindow w = CurrentWindow();
    for (unsigned char c : text) {
        // Control codes have no effect here: bytes 10 and 13 are drawn as their glyphs.
        Put(state.cursor.col, state.cursor.row, c, static_cast<std::uint8_t>(state.textAttr));
        // The wrap comes as soon as the last column is filled, not with the next character. A text
        // of exactly 80 from column 1 already moves to the next row, so WriteLn then leaves an
        // empty row below it.
        if (++state.cursor.col > w.x2) {
            state.cursor.col = w.x1;
            LineFeed();
        }
    }
}

void WriteLn(std::string_view text) {
    Write(text);
    state.cursor.col = CurrentWindow().x1;
    LineFeed();
}

void RestoreTextMode() {
    // The colour must be set first, because ClrScr fills the screen with the current one.
    state.textAttr = 0x07;
    ClrScr();
    state.cursor.shape = CursorShape::Normal;
}

// ---- Time and sound -----------------------------------------------------

void Delay(int ms) {
    // The screen is shown even when ms is zero or negative and no sleep follows.
    ShowScreen();
    if (ms > 0) TheConsole().Sleep(ms);
}

void PlaySound(std::span<const Note> notes) {
    // An empty sound is not passed on, since a new sound would cut off one still playing.
    if (!notes.empty()) TheConsole().Play(notes);
}

int SoundLength(std::span<const Note> notes) {
    int ms = 0;
    for (const Note& note : notes) ms += std::max(note.ms, 0);
    return ms;
}

std::int64_t NowMs() { return TheConsole().NowMs(); }

// ---- Keys and the mouse ---------------------------------------------------

bool KeyPressed() {
    if (state.pendingScan) return true;
    // Everything that has arrived is taken in, so a key behind several mouse events is found.
    // Those mouse events are then lost to later reads as well.
    while (Pump(0)) {
    }
    DropMouseEvents();
    return !state.input.empty();
}

std::uint8_t ReadKey() {
    // An extended key takes two calls: F1, code 187, gives 0 and then 59. Until the second call
    // the scan code waits here.
    if (state.pendingScan) {
        const std::uint8_t scan = *state.pendingScan;
        state.pendingScan.reset();
        return scan;
    }
    for (;;) {
        DropMouseEvents();
        if (!state.input.empty()) break;
        // Pump may return with a mouse event, which the next round drops before waiting again.
        Pump(-1);
    }
    const InputEvent e = state.input.front();
    state.input.pop_front();
    if (e.code >= 128) {
        state.pendingScan = static_cast<std::uint8_t>(e.code - 128);
        return 0;
    }
    return e.code;
}

bool WaitForKeyPress(int ms) { return WaitUntil(ms, KeyPressed); }

bool InputWaiting() {
    // Unlike KeyPressed, this counts mouse events as input and drops nothing.
    if (state.pendingScan || !state.input.empty()) return true;
    return Pump(0);
}

bool WaitForInput(int ms) { return WaitUntil(ms, InputWaiting); }

void DiscardInput() {
    do {
        // Each turn also throws away the event Pump has just queued, so the loop ends with both
        // the queue and the console empty.
        state.pendingScan.reset();
        state.input.clear();
    } while (Pump(0));
}

KeyCode GetKey() {
    if (state.pendingScan) {
        const std::uint8_t scan = *state.pendingScan;
        state.pendingScan.reset();
        // If ReadKey took the zero of an extended key, its scan code is made whole again: 59
        // becomes 187.
        return static_cast<KeyCode>(128 + scan);
    }
    while (state.input.empty()) Pump(-1);
    const InputEvent e = state.input.front();
    state.input.pop_front();
    if (e.mouse && (e.code == keys::RightButton || e.code == keys::LeftButton)) Delay(150);
    return e.code;
}

// ---- Random numbers -------------------------------------------------------

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// ---- Files ------------------------------------------------------------------

bool FileExists(const std::string& name) {
    // With an error code, a path that can't be examined counts as no file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) return false;
    // Opening it shows that the file can be read, not just that it is there.
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// ---- Strings ------------------------------------------------------------------

std::string LeftJustify(std::string_view text, int n, char ch) {
    if (n <= 0) return {};
    const auto width = static_cast<std::size_t>(n);
    if (text.size() >= width) return std::string(text.substr(0, width));
    return std::string(text) + std::string(width - text.size(), ch);
}

std::string RightJustify(std::string_view text, int n, char ch) {
    if (n <= 0) return {};
    const auto width = static_cast<std::size_t>(n);
    // Too long a text loses its right end here too: "12345" in width 3 gives "123".
    if (text.size() >= width) return std::string(text.substr(0, width));
    return std::string(width - text.size(), ch) + std::string(text);
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(UpperCaseKey(static_cast<std::uint8_t>(c)));
    return out;
}

std::string StripChar(std::string_view text, char mode, char ch) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // Any mode other than B, L or R returns the text unchanged. If every character is ch, the
    // first loop that runs uses them all up and the result is empty.
    if (mode == 'B' || mode == 'L')
        while (first < last && text[first] == ch) ++first;
    if (mode == 'B' || mode == 'R')
        while (last > first && text[last - 1] == ch) --last;
    return std::string(text.substr(first, last - first));
}

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

namespace {

int DigitOf(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Every character is checked, also once the value has passed most.
std::optional<std::uint64_t> ReadDigits(std::string_view text, std::uint64_t most, int base, bool holdAtMost) {
    if (text.empty()) return std::nullopt;
    const auto b = static_cast<std::uint64_t>(base);
    std::uint64_t value = 0;
    bool above = false;
    for (char c : text) {
        const int digit = DigitOf(c, base);
        if (digit < 0) return std::nullopt;
        const auto d = static_cast<std::uint64_t>(digit);
        if (above) continue;
        // Tests whether value * b + d would pass most without computing it, so nothing overflows.
        // With most 255 in base 10, the 6 of "256" finds 25 > 24 and is above, while the last 5 of
        // "255" finds 25 > 25 false and fits. d > most comes first because most - d would wrap.
        if (d > most || value > (most - d) / b) {
            above = true;
        } else {
            value = value * b + d;
        }
    }
    // The two callers part here: for "300" with most 255, DigitsValueAtMost gives 255, whereas
    // DigitsValue has no value for a number too large for 64 bits.
    if (above && !holdAtMost) return std::nullopt;
    return above ? most : value;
}

}  // namespace

std::optional<std::uint64_t> DigitsValue(std::string_view text, int base) {
    return ReadDigits(text, std::numeric_limits<std::uint64_t>::max(), base, false);
}

std::optional<std::uint64_t> DigitsValueAtMost(std::string_view text, std::uint64_t most, int base) {
    return ReadDigits(text, most, base, true);
}

std::string TakeWord(std::string& text) {
    const std::size_t blank = text.find(' ');
    std::string word;
    if (blank == std::string::npos) {
        word = std::move(text);
        // A string that has been moved from may hold anything, so it is emptied explicitly.
        text.clear();
    } else {
        word = text.substr(0, blank);
        // Just one blank goes with the word. From "a  b" the first call takes "a" and leaves " b",
        // and the next returns an empty word.
        text.erase(0, blank + 1);
    }
    return word;
}

// ---- Ending -----------------------------------------------------------------

void EndProgram(int status) { throw ProgramEnd{status, {}, {}, 7, 0}; }
void EndProgram(ProgramEnd end) { throw std::move(end); }

void AddExitHandler(std::function<void()> handler) { state.exitHandlers.push_back(std::move(handler)); }

void RunExitHandlers() {
    while (!state.exitHandlers.empty()) {
        // The handler leaves the list before it runs, so one that throws is not run a second time.
        // The last added runs first, and one added by a running handler still gets its turn.
        auto handler = std::move(state.exitHandlers.back());
        state.exitHandlers.pop_back();
        handler();
    }
}

std::string ToolkitFatalMessage(int number) {
    static constexpr std::array<const char*, 6> reasons = {
        "?) -- Utterly confused",
        "1) -- Max_Screens exceeded.",
        "2) -- Screen not previously saved, cannot Restore.",
        "3) -- Screen not previously saved, cannot Dispose.",
        "4) -- Max_Windows exceeded.",
        "5) -- Insufficient memory to create window.",
    };
    // Numbers outside 1 to 5 share the first reason. Each reason closes the bracket that the text
    // below opens.
    const char* reason = number >= 1 && number <= 5 ? reasons[number] : reasons[0];
    return std::string("Fatal Error (TextWin No. ") + reason;
}

// This never returns, and callers such as SaveScreen rely on that to keep a bad slot number away
// from the array. The message is only in the buffer until Delay shows it.
void ToolkitFatal(int number) {
    const std::string message = ToolkitFatalMessage(number);
    WriteLn(message);
    Delay(5000);
    // A fatal stop is a failure: status 1, and the reason where the person
    // can still read it once the screen is gone.
    EndProgram(ProgramEnd{1, message, {}, 7, 0});
}

}  // namespace kemi::screen
