/*
 * Turns a Showing value into its fixed name by using its number as an index, so the table must
 * keep the enum's order.
 */
#include "screen/view.h"

#include <array>

namespace kemi::screen {

namespace {

constexpr std::array<std::string_view, 18> Names = {
    "nothing",       "monitor question", "title",        "resume question", "notice",      "speed entry",
    "main chart",    "add speeds",       "remove speeds", "weapons",        "message box", "volley report",
    "dice",          "internals",        "help",          "quit question",  "fatal stop",  "farewell",
};
// Checks the count only: two names swapped would still compile.
static_assert(Names.size() == static_cast<std::size_t>(Showing::Farewell) + 1);

}  // namespace

std::string_view ShowingName(Showing showing) { return Names[static_cast<std::size_t>(showing)]; }

}  // namespace kemi::screen
