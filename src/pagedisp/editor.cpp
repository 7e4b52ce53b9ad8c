// The answer editor: one line typed into a field of fixed width on the
// answer row of an input page. Typewriter rules: characters are only added
// at the end and rubbed out from the end. The editor blinks its own cursor,
// unless the console blinks it by itself.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "pagedisp/pagedisp.h"
#include "text/cp437.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

namespace k = screen::keys;

namespace {

enum class Action { RubOut, Finish, Abandon };

struct KeyAction {
    screen::KeyCode key;
    Action action;
};

// Printable characters (32..126) are typed; every other key does nothing.
constexpr std::array<KeyAction, 9> KeyTable = {{
    {k::Backspace, Action::RubOut},
    {k::Left, Action::RubOut},
    {k::ShiftTab, Action::RubOut},
    {k::MouseLeft, Action::RubOut},
    {k::Enter, Action::Finish},
    {k::RightButton, Action::Finish},
    {k::End, Action::Finish},
    {k::Esc, Action::Abandon},
    {k::LeftButton, Action::Abandon},
}};

// One input: the field, the cursor, which always stands just after the
// text, the text typed, and which cursor glyph was drawn last.
struct Field {
    Screen& screen;
    const ColourScheme& scheme;
    const Question& question;
    int left;
    int last;  // the field's last column
    int row;
    int col;
    std::string text;
    bool blinkPhase = false;
};

bool Contains(std::string_view set, screen::KeyCode key) {
    return set.find(static_cast<char>(key)) != std::string_view::npos;
}

void DrawGlyph(const Field& f) {
    f.screen.WriteAt(f.col, f.row, f.scheme.SchemeLightGray, f.scheme.SchemeBlack,
                     std::string(1, f.blinkPhase ? AnswerCursorGlyphOn : AnswerCursorGlyphOff));
}

// The view's question follows the answer cursor.
void MoveTo(Field& f, int col) {
    f.col = col;
    f.screen.GotoXY(f.col, f.row);
    if (f.screen.view.question) f.screen.view.question->col = f.col;
}

// Waits for a key the answer accepts, blinking the cursor cell while none
// comes (or leaving the blink to a console that blinks it by itself); the
// cell is blank again when the key is returned. The cursor shows at once
// (code 8 first), not a blink after the key before.
screen::KeyCode ReadAcceptedKey(Field& f) {
    f.blinkPhase = true;
    DrawGlyph(f);
    const bool blinkHere = !f.screen.ConsoleBlinksAnswerCursor();
    for (;;) {
        // Keys and mouse events both end the wait, so that a click is acted
        // on at once.
        while (blinkHere && !f.screen.WaitForInput(AnswerCursorBlinkMs)) {
            f.blinkPhase = !f.blinkPhase;
            DrawGlyph(f);
        }
        screen::KeyCode key = f.screen.GetKey();
        if (f.question.upperCase) key = text::UpperCaseKey(key);
        const std::string& allowed = f.question.allowed;
        if (allowed.empty() || Contains(allowed, key) || Contains(EditKeys, key)) {
            f.screen.WriteAt(f.col, f.row, f.scheme.SchemeBlack, f.scheme.SchemeLightGray, " ");
            f.screen.GotoXY(f.col, f.row);
            return key;
        }
    }
}

void RubOut(Field& f) {
    if (f.col <= f.left || f.text.empty()) {
        Beep(f.screen);
        return;
    }
    f.text.pop_back();
    MoveTo(f, f.col - 1);
    // The glyph covers the removed character until the next key.
    f.blinkPhase = true;
    DrawGlyph(f);
}

void Type(Field& f, char c) {
    if (f.col >= f.last) {
        Beep(f.screen);
        return;
    }
    f.screen.Write(std::string(1, c));
    f.text += c;
    MoveTo(f, f.col + 1);
}

}  // namespace

Answer EditAnswer(Screen& screen, const PageDisplay& pages, const Question& question, int row) {
    const ColourScheme& s = pages.scheme;
    const int left = pages.PageBuffer.LeftColumn;
    const int width = pages.PageBuffer.AnswerWidth;
    Field f{screen, s, question, left, std::min(left + width - 1, screen::ScreenCols), row, left, {}};

    screen.SetTextAttr(s.SchemeBlack, s.SchemeLightGray);
    screen.WriteAt(left, f.row, s.SchemeBlack, s.SchemeLightGray, text::LeftJustify("", width, ' '));
    screen.GotoXY(f.col, f.row);

    screen.view.question = screen::AskedQuestion{width, question.allowed, question.upperCase, f.col, f.row};
    bool finished = false;
    bool escaped = false;
    do {
        const screen::KeyCode key = ReadAcceptedKey(f);
        const auto entry = std::find_if(KeyTable.begin(), KeyTable.end(),
                                        [key](const KeyAction& a) { return a.key == key; });
        if (entry != KeyTable.end()) {
            switch (entry->action) {
                case Action::RubOut: RubOut(f); break;
                case Action::Finish: finished = true; break;
                case Action::Abandon: escaped = true; break;
            }
        } else if (text::IsPrintableAscii(key)) {
            Type(f, static_cast<char>(key));
        }
    } while (!finished && !escaped);
    screen.view.question.reset();
    return Answer{std::move(f.text), escaped};
}

}  // namespace kemi::pagedisp
