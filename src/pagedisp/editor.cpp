// The answer editor: one line typed into a field of fixed width on the
// answer row of an input page. Typewriter rules: characters are only added
// at the end and rubbed out from the end. The editor draws its own blinking
// cursor.
#include <algorithm>
#include <array>
#include <string>

#include "pagedisp/pagedisp.h"
#include "screen/cp437.h"
#include "screen/screen.h"

namespace kemi::pagedisp {

namespace k = screen::keys;

const std::string EditKeys = {
    static_cast<char>(k::Backspace),   static_cast<char>(k::Enter),      static_cast<char>(k::Esc),
    static_cast<char>(k::RightButton), static_cast<char>(k::LeftButton), static_cast<char>(k::ShiftTab),
    static_cast<char>(k::Left),        static_cast<char>(k::End),
};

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

// One input: the field and the cursor, which always stands just after the
// text.
struct Field {
    int left;
    int last;  // the field's last column
    int row;
    int col;
};

bool Contains(std::string_view set, screen::KeyCode key) {
    return set.find(static_cast<char>(key)) != std::string_view::npos;
}

void DrawGlyph(const Field& f) {
    screen::WriteAt(f.col, f.row, SchemeLightGray, SchemeBlack,
                    std::string(1, BlinkPhase ? AnswerCursorGlyphOn : AnswerCursorGlyphOff));
}

// Waits for a key the answer accepts, blinking the cursor cell while none
// comes; the cell is blank again when the key is returned.
screen::KeyCode ReadAcceptedKey(const Field& f) {
    BlinkPhase = false;
    for (;;) {
        // Keys and mouse events both end the wait, so that a click is acted
        // on at once.
        while (!screen::WaitForInput(AnswerCursorBlinkMs)) {
            BlinkPhase = !BlinkPhase;
            DrawGlyph(f);
        }
        screen::KeyCode key = screen::GetKey();
        if (UpperCaseAnswer) key = screen::UpperCaseKey(key);
        if (AnswerCharSet.empty() || Contains(AnswerCharSet, key) || Contains(EditKeys, key)) {
            screen::WriteAt(f.col, f.row, SchemeBlack, SchemeLightGray, " ");
            screen::GotoXY(f.col, f.row);
            return key;
        }
    }
}

void RubOut(Field& f) {
    if (f.col <= f.left || AnswerText.empty()) {
        Beep();
        return;
    }
    --f.col;
    AnswerText.pop_back();
    screen::GotoXY(f.col, f.row);
    // The glyph covers the removed character until the next key.
    BlinkPhase = true;
    DrawGlyph(f);
}

void Type(Field& f, char c) {
    if (f.col >= f.last) {
        Beep();
        return;
    }
    screen::Write(std::string(1, c));
    AnswerText += c;
    ++f.col;
    screen::GotoXY(f.col, f.row);
}

}  // namespace

void EditAnswer() {
    EscapePressed = false;  // this answer is not left yet
    const int left = PageBuffer.LeftColumn;
    const int width = PageBuffer.AnswerWidth;
    // Callers start every input empty; a text left over is kept as far as
    // the field holds it, with the cursor after it.
    if (static_cast<int>(AnswerText.size()) > std::max(width - 1, 0))
        AnswerText.resize(static_cast<std::size_t>(std::max(width - 1, 0)));
    Field f{left, std::min(left + width - 1, screen::ScreenCols), screen::WhereY(), left + static_cast<int>(AnswerText.size())};

    SetTextColours(SchemeBlack, SchemeLightGray);
    screen::WriteAt(left, f.row, SchemeBlack, SchemeLightGray, screen::LeftJustify(AnswerText, width, ' '));
    screen::GotoXY(f.col, f.row);

    screen::TheConsole().AnswerWanted(true);
    bool finished = false;
    do {
        const screen::KeyCode key = ReadAcceptedKey(f);
        const auto entry = std::find_if(KeyTable.begin(), KeyTable.end(),
                                        [key](const KeyAction& a) { return a.key == key; });
        if (entry != KeyTable.end()) {
            switch (entry->action) {
                case Action::RubOut: RubOut(f); break;
                case Action::Finish: finished = true; break;
                case Action::Abandon: EscapePressed = true; break;
            }
        } else if (screen::IsPrintableAscii(key)) {
            Type(f, static_cast<char>(key));
        }
    } while (!finished && !EscapePressed);
    screen::TheConsole().AnswerWanted(false);

    AnswerCharSet.clear();
    UpperCaseAnswer = false;
}

}  // namespace kemi::pagedisp
