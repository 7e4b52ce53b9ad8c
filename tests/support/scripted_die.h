// The die of the tests: it gives the faces a test scripts, in order, and
// counts its rolls. Given: a roll beyond the faces is a fault of the test
// (std::logic_error). Cycling: the faces over and over.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "rules/die.h"

namespace kemi::test {

class ScriptedDie {
public:
    static ScriptedDie Given(std::vector<int> faces);
    static ScriptedDie Cycling(std::vector<int> faces);

    // New faces from the next roll on, in the same mode; the count goes on.
    void Give(std::vector<int> faces);
    // A source that rolls this die; it stays usable when the die is gone.
    combat::DieSource Source() const;
    int Rolls() const;
    // The given faces not rolled yet (0 for a cycling die).
    std::size_t Left() const;

private:
    struct Faces;
    ScriptedDie(std::vector<int> faces, bool cycling);
    std::shared_ptr<Faces> faces_;
};

}  // namespace kemi::test
