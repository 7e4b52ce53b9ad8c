// The answering options of the command line: --charts, --schedule, --fire,
// --dice, --internals and --odds, with --impulse and --json. Each takes the
// words after it, up to the next option that begins with "--", joined by
// single blanks: the line a person would type on the matching page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kemi::cli {

enum class Question { Charts, Schedule, Fire, Dice, Internals, Odds };

struct Request {
    std::optional<Question> question;
    std::vector<std::string> words;  // the words after its option
    std::optional<int> impulse;      // --impulse N, 1..32
    bool json = false;

    std::string Line() const;  // the words joined by single blanks
};

enum class Read {
    NotOurs,  // not one of the answering options
    Taken,    // read, with its words
    Refused,  // a usage error: the problem says what
};

// Reads args[i] if it is one of the answering options (or --impulse or
// --json) and moves i to the last word it takes.
Read ReadAnswerOption(const std::vector<std::string>& args, std::size_t& i, Request& request,
                      std::string& problem);

// Once every argument is read: what makes the request unusable, if anything
// (--impulse or --json without a question that takes it, a question without
// its words, a number of dice that does not read).
std::optional<std::string> RequestProblem(const Request& request);

// Answers the request (it has a question and no problem); the rolls come
// from seed. Returns the exit status: 0, or 1 when a part of the line was
// refused (2 for --charts with an unknown code).
int Answer(const Request& request, std::uint64_t seed, std::ostream& out, std::ostream& err);

}  // namespace kemi::cli
