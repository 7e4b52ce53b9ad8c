/*
 * Compares two frames cell by cell and gathers neighbouring changed cells of a row into runs.
 */
#include "screen/frame_diff.h"

namespace kemi::screen {

std::vector<CellRun> ChangedRuns(const VideoBuffer& before, const VideoBuffer& after) {
    std::vector<CellRun> runs;
    for (int row = 1; row <= ScreenRows; ++row) {
        int col = 1;
        while (col <= ScreenCols) {
            if (before.At(col, row) == after.At(col, row)) {
                ++col;
                continue;
            }
            const int first = col;
            while (col <= ScreenCols && !(before.At(col, row) == after.At(col, row))) ++col;
            // col already stands one past the run: changes in columns 3 to 5 leave it at 6.
            runs.push_back({row, first, col - 1});
        }
    }
    return runs;
}

}  // namespace kemi::screen
