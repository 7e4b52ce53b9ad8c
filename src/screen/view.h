// What a frame shows, said in words a front end can act on: which screen it
// is, the question it asks, and the turn behind it. A front end reads the
// view to know where the program is; it never reads the glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/schedule.h"

namespace kemi::screen {

// Which screen a frame shows. A page shown over another (a notice, a box,
// the quit window) names itself while it is up.
enum class Showing : std::uint8_t {
    Nothing,          // before the first screen
    MonitorQuestion,  // "Can your monitor display color?"
    Title,            // the banner, at the start and between two turns
    ResumeQuestion,   // whether to go on with the turn kept from before
    Notice,           // a one-message page that waits for a key
    SpeedEntry,       // the speeds of a new turn
    MainChart,        // the chart of the turn, waiting for a command
    AddSpeeds,        // the speed entry during a turn
    RemoveSpeeds,
    Weapons,          // the legend and the fire order
    MessageBox,       // a box over the page under it (a weapon not found)
    VolleyReport,
    Dice,             // the question, then the rolls
    Internals,        // the question, then the totals
    Help,             // a page of the help file, or the page that says it is missing
    QuitQuestion,     // "Do you really want to quit?"
    FatalStop,        // the program stops with a message
    Farewell,
};

// The name a view gives its screen ("main chart", "speed entry" ...), the
// same in every version, for front ends and tests.
std::string_view ShowingName(Showing showing);

// A question being answered: the width of its field (a line answer takes one
// character less; a one-key answer has width 1), the only characters it
// takes besides the edit keys (empty: any), whether letters are upper-cased
// as typed, and where its answer cursor stands.
struct AskedQuestion {
    int width = 1;
    std::string allowed;
    bool upperCase = false;
    int col = 1;
    int row = 1;
    friend bool operator==(const AskedQuestion&, const AskedQuestion&) = default;
};

struct View {
    Showing showing = Showing::Nothing;
    std::optional<AskedQuestion> question;  // while an answer is typed
    movement::Turn turn;                    // the turn behind the screen
    // A turn that an Esc left before its end, which the speed entry may
    // bring back (a front end can offer it); none once a new turn's speeds
    // are entered.
    std::optional<movement::Turn> leftTurn;
    friend bool operator==(const View&, const View&) = default;
};

}  // namespace kemi::screen
