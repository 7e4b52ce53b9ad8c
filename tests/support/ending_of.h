// The ending of a call expected to stop the program (screen::Stopped): a
// call that returns instead fails the test with `what`, and gives an ending
// with status -1, which no expected status matches.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "screen/ending.h"

namespace kemi::test {

template <typename F>
screen::Ending EndingOf(F&& call, const char* what = "the call did not end the program") {
    try {
        std::forward<F>(call)();
    } catch (const screen::Stopped& stopped) {
        return stopped.ending;
    }
    ADD_FAILURE() << what;
    screen::Ending none;
    none.status = -1;
    return none;
}

}  // namespace kemi::test
