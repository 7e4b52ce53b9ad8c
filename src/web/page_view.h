// What the page is told of each frame: its view, as a small JSON text the
// page's script reads (which screen it is, the question asked, the turn
// behind it, the turn an Esc left), and whether a key asks a question at
// once. Pure functions, with no browser in them, so that the tests share
// them.
#pragma once

#include <string>

#include "screen/console.h"
#include "screen/view.h"

namespace kemi::web {

// {"showing":"speed entry","question":{"width":64,"allowed":"1234567890 ",
//  "upperCase":false,"col":9,"row":14},"turn":{"impulse":0,"speeds":[],
//  "ended":false},"leftTurn":{"impulse":7,"speeds":[5,10]}}; "question" and
// "leftTurn" are null when there is none.
std::string PageView(const screen::View& view);

// Whether the key, given on this view, runs a command that asks a question
// at once (so that a page on a touch screen raises its keyboard inside the
// tap that gives it).
bool KeyAsks(const screen::View& view, screen::KeyCode key);

}  // namespace kemi::web
