// Reading a typed line of speeds, such as "5 10 31 24": the speeds it names
// and, for each token that names none, the notice the speed pages show. The
// pages and the command line read a line with these same functions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kemi::movement {

// A token that names no speed, with the notice that says so.
struct SpeedProblem {
    std::string notice;  // "Given speed (33) exceeds 32 -- ignored."
    std::string token;   // as typed (cut as the reader cuts it)
};

struct SpeedLine {
    std::vector<int> speeds;             // 1..32, in the order typed (a repeat stays)
    std::vector<SpeedProblem> problems;  // in the order typed
};

// The speed pages' answer fields are this wide: a token typed there is cut
// to its first 3 characters.
constexpr std::size_t SpeedFieldWidth = 3;

// Tokens are the texts between single blanks (two blanks in a row, or one
// in front, make an empty token; one at the end makes none), each cut to its
// first cutTo characters, and read as digits.
//
// As the speed entry reads a line: 0 and speeds above 32 have notices of
// their own (a token of more digits than the field holds is above 32), and
// any other token that is not all digits is an invalid number.
SpeedLine ReadSpeedsToList(std::string_view line, std::size_t cutTo = SpeedFieldWidth);
// As the page that removes speeds reads it: every token but 1..32 is an
// invalid number.
SpeedLine ReadSpeedsToRemove(std::string_view line);

}  // namespace kemi::movement
