/*
 * Supplies die rolls from a list set by the test. The list, position and roll count live in one
 * shared Faces object, so sources handed out earlier see what Give and other sources do to it.
 */
#include "support/scripted_die.h"

#include <stdexcept>
#include <utility>

namespace kemi::test {

struct ScriptedDie::Faces {
    std::vector<int> faces;
    bool cycling = false;
    std::size_t next = 0;  // index of the next face of faces
    int rolls = 0;
};

ScriptedDie::ScriptedDie(std::vector<int> faces, bool cycling)
    : faces_(std::make_shared<Faces>(Faces{std::move(faces), cycling})) {}

ScriptedDie ScriptedDie::Given(std::vector<int> faces) { return ScriptedDie(std::move(faces), false); }

ScriptedDie ScriptedDie::Cycling(std::vector<int> faces) { return ScriptedDie(std::move(faces), true); }

void ScriptedDie::Give(std::vector<int> faces) {
    // Replaces the faces and starts at the first, but keeps the roll count and the cycling
    // setting.
    faces_->faces = std::move(faces);
    faces_->next = 0;
}

combat::DieSource ScriptedDie::Source() const {
    // The captured pointer keeps the faces alive even after the ScriptedDie is gone.
    return [faces = faces_] {
        Faces& f = *faces;
        if (f.next >= f.faces.size()) {
            // An empty list throws even when cycling, as there is no face to return to.
            if (!f.cycling || f.faces.empty()) throw std::logic_error("a roll that the test did not give");
            f.next = 0;
        }
        ++f.rolls;
        return f.faces[f.next++];
    };
}

int ScriptedDie::Rolls() const { return faces_->rolls; }

std::size_t ScriptedDie::Left() const {
    return faces_->cycling ? 0 : faces_->faces.size() - faces_->next;
}

}  // namespace kemi::test
