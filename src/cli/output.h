// What every answer on the command line shares: the problems of a request,
// written to standard error one line each and into the JSON answer, and the
// JSON answer itself, one object on one line.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kemi::cli {

using Json = nlohmann::ordered_json;  // keys in the order written

// How text may show on the stream it is written to.
enum class Charset { Ascii, Utf8 };

// Text from outside (an argument, a word typed) as a message shows it:
// printable characters as themselves, each control character (C0, DEL and
// C1, a line end among them) and each byte that is no part of a
// well-formed UTF-8 sequence as '?'; in Ascii, every character outside
// printable ASCII as one '?' too.
std::string ShownText(std::string_view text, Charset charset);

// Text from outside named in a message: its first 80 characters in double
// quotes (ShownText, UTF-8), then " and N more characters" when there were
// more.
std::string QuotedEcho(std::string_view text);

// A part of a request that was refused, as the pages say it.
struct Problem {
    std::string message;  // a notice's text, or the first line of a box
    std::string text;     // what it is about, as typed
    bool quoted = false;  // a box's problem: the text follows in double quotes
};

// One line each on err: "kemi: " and the message, then the quoted text for
// a box's problem, as ShownText shows them in UTF-8 (a front end whose
// stream takes ASCII only turns each line into ASCII with ShownText). A long
// text is named by its first 80 characters and how many more there were.
void WriteProblems(std::ostream& err, const std::vector<Problem>& problems);
// [{"message": .., "text": .., "left_out": 0}, ...]: text is the first 80
// characters, left_out counts the rest.
Json ProblemsJson(const std::vector<Problem>& problems);
// The object on one line; text that is not UTF-8 shows the replacement
// character.
void WriteJson(std::ostream& out, const Json& answer);

// 0 when nothing was refused, 1 when something was.
int StatusOf(const std::vector<Problem>& problems);

// A chance as a percentage with two decimals, "50.00%"; one that is above 0
// but reads as 0.00% shows "<0.01%", one below 1 that reads as 100.00%
// shows ">99.99%".
std::string Percent(double chance);
// A text without the blanks at its end.
std::string TrimRight(std::string text);

}  // namespace kemi::cli
