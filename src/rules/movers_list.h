// How the main screen names an impulse ("IMPULSE  7") and where it lists
// the impulse's movers: thirteen to a row, five columns apart from column
// 15, each move number three rows under its speed. The chart draws them so,
// and the command line prints them so.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

namespace kemi::movement {

constexpr int MoversColumn = 15;
constexpr int MoversPerRow = 13;
constexpr int MoverWidth = 5;
constexpr int MoveNumberOffset = 3;  // rows from a speed down to its move number
constexpr std::string_view NobodyMoves = "Nobody moves";

struct MoverPlace {
    int column;  // 15, 20 ... 75
    int row;     // 0, 1 or 2: the row of the list that holds the speed
};

// "IMPULSE " and the impulse right-aligned in 2: "IMPULSE  7", "IMPULSE 32".
inline std::string ImpulseLabel(int impulse) {
    return "IMPULSE " + text::RightJustify(text::IntToStr(impulse), 2, ' ');
}

// The place of the n-th mover (0, 1 ...), the movers taken by ascending speed.
constexpr MoverPlace PlaceOfMover(int n) {
    return {MoversColumn + MoverWidth * (n % MoversPerRow), n / MoversPerRow};
}

}  // namespace kemi::movement
