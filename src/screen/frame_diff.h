// What changed from one frame of the screen to the next, as runs of cells:
// a front end sends only these (the terminal).
#pragma once

#include <vector>

#include "screen/console.h"

namespace kemi::screen {

// Cells firstCol..lastCol of one row, every one of them changed.
struct CellRun {
    int row;
    int firstCol;
    int lastCol;
    friend bool operator==(const CellRun&, const CellRun&) = default;
};

// The cells of `after` that differ from `before`, as the longest runs of
// changed cells, row by row from the top, each row from the left.
std::vector<CellRun> ChangedRuns(const VideoBuffer& before, const VideoBuffer& after);

}  // namespace kemi::screen
