/*
 * Writes a view as the JSON text the page parses, and tells whether a key would ask a question at
 * once. PageView joins the pieces by hand, so commas and braces are shared out between it and
 * TurnObject.
 */
#include "web/page_view.h"

#include "pages/command_keys.h"
#include "text/json_text.h"

namespace kemi::web {

namespace {

// A JSON string of ASCII text; any other byte as \u00XX.
std::string Quoted(std::string_view text) {
    std::string out;
    text::AppendJsonString(out, text, text::BeyondAscii::Escaped);
    return out;
}

std::string TurnObject(const movement::Turn& turn) {
    std::string out = "{\"impulse\":" + std::to_string(turn.impulse) + ",\"speeds\":[";
    bool first = true;
    for (int s = 1; s <= movement::MaxSpeed; ++s) {
        if (!turn.speeds[s]) continue;
        if (!first) out += ',';
        first = false;
        out += std::to_string(s);
    }
    // The object is left open for the caller: PageView adds "ended" to the current turn before the
    // brace, but closes the left turn straight away.
    return out + "]";
}

}  // namespace

std::string PageView(const screen::View& view) {
    std::string out = "{\"showing\":" + Quoted(screen::ShowingName(view.showing)) + ",\"question\":";
    if (const auto& q = view.question) {
        out += "{\"width\":" + std::to_string(q->width) + ",\"allowed\":" + Quoted(q->allowed) +
               ",\"upperCase\":" + (q->upperCase ? "true" : "false") + ",\"col\":" + std::to_string(q->col) +
               ",\"row\":" + std::to_string(q->row) + "}";
    } else {
        out += "null";
    }
    out += ",\"turn\":" + TurnObject(view.turn) + ",\"ended\":" + (movement::TurnOver(view.turn) ? "true" : "false") +
           "}";
    out += ",\"leftTurn\":" + (view.leftTurn ? TurnObject(*view.leftTurn) + "}" : std::string("null"));
    return out + "}";
}

bool KeyAsks(const screen::View& view, screen::KeyCode key) {
    // On other screens the answer is false even for a key that has a command on the main chart.
    if (view.showing != screen::Showing::MainChart) return false;
    const auto command = shell::CommandOf(key);
    return command && shell::CommandAsks(*command);
}

}  // namespace kemi::web
