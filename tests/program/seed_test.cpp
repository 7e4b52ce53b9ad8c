// The same seed rolls the same on each page whatever came before it: the
// n-th volley of the weapons page, the n-th roll of the dice roller and of
// the internal damage roller, after other keys, other pages' rolls, sounds or
// none; and the first of each is what the command line's answer prints for
// that seed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/answers.h"
#include "cli/command_line.h"
#include "rules/die.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "support/program.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

namespace k = screen::keys;
using Rows = std::vector<std::string>;

// A row without the blanks and the page frame's sides round it.
std::string Trimmed(std::string text) {
    static const std::string side = "│";
    for (;;) {
        const std::size_t before = text.size();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        while (!text.empty() && text.front() == ' ') text.erase(0, 1);
        if (text.ends_with(side)) text.erase(text.size() - side.size());
        if (text.starts_with(side)) text.erase(0, side.size());
        if (text.size() == before) return text;
    }
}

Rows Lines(const std::string& text) {
    Rows lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The rows from the first that begins with `from` to the one before the
// first after it that begins with `to` (to the end when there is none),
// trimmed, blank rows left out.
Rows Between(const Rows& rows, const std::string& from, const std::string& to) {
    Rows out;
    bool in = false;
    for (const std::string& row : rows) {
        const std::string t = Trimmed(row);
        if (!in && t.starts_with(from)) in = true;
        if (in && !out.empty() && !to.empty() && t.starts_with(to)) break;
        if (in && !t.empty()) out.push_back(t);
    }
    return out;
}

struct Page {
    const char* name;
    std::string command;   // the key, the answer typed and the key for the result
    std::string from, to;  // the result's rows on the page: from the one, up to the other
    cli::Question question;
    std::vector<std::string> words;
    // The command line's answer text, rolled from this die.
    std::function<int(const combat::DieSource&, std::ostream&, std::ostream&)> answer;
    // The rows of the answer that the page shows.
    std::function<Rows(const std::string&)> answerRows;
};

const std::string FireOrder = "1 9P1 9DI 9P2";
const std::vector<Page> Pages = {
    {"weapons", "W" + FireOrder + "\r ", "WEAPONRY", "\\/", cli::Question::Fire,
     {"1", "9P1", "9DI", "9P2"},
     [](const combat::DieSource& die, std::ostream& out, std::ostream& err) {
         return cli::AnswerFire(FireOrder, die, cli::Format::Text, out, err);
     },
     // The report's lines without the dice written after them.
     [](const std::string& text) {
         Rows rows;
         for (std::string line : Between(Lines(text), "WEAPONRY", "")) {
             if (!line.starts_with("─")) line = Trimmed(line.substr(0, 24));
             rows.push_back(line);
             if (line.starts_with("TOTAL")) break;
         }
         return rows;
     }},
    {"dice", "D50\r ", "50 Die Rolls", "Press any key", cli::Question::Dice, {"50"},
     [](const combat::DieSource& die, std::ostream& out, std::ostream& err) {
         return cli::AnswerDice("50", die, cli::Format::Text, out, err);
     },
     [](const std::string& text) { return Between(Lines(text), "50 Die Rolls", ""); }},
    {"internals", "I40\r ", "Die Rolls for Internal Damage", "Press any key",
     cli::Question::Internals, {"40"},
     [](const combat::DieSource& die, std::ostream& out, std::ostream& err) {
         return cli::AnswerInternals("40", die, cli::Format::Text, out, err);
     },
     // The tally; the dice of each point are not on the page.
     [](const std::string& text) { return Between(Lines(text), "Die Rolls for Internal Damage", "The two dice"); }},
};

// What came before a page's roll (and between its first and second).
struct Before {
    const char* what;
    std::function<std::string(const Page&)> keys;
};

std::string OtherPages(const Page& page) {
    std::string keys;
    for (const Page& other : Pages)
        if (other.name != std::string(page.name)) keys += other.command;
    return keys;
}

const std::vector<Before> Befores = {
    {"nothing", [](const Page&) { return std::string(); }},
    {"the other pages' rolls", OtherPages},
    {"impulse keys and their noise",
     [](const Page&) { return std::string("xx") + char(k::Left) + " " + char(k::Home) + "59"; }},
    {"a finished turn, its title's fanfare and a new one",
     [](const Page&) { return std::string(1, char(k::End)) + "x" + "5 7\r" + char(k::Esc) + "8\r"; }},
    {"everything at once",
     [](const Page& page) { return OtherPages(page) + "x" + char(k::End) + "x" + "4\r" + OtherPages(page); }},
};

// Each showing of the page's result, as trimmed rows.
std::vector<Rows> Showings(const ScriptedConsole& console, const Page& page) {
    std::vector<Rows> showings;
    bool onIt = false;
    for (const auto& frame : console.Frames()) {
        Rows rows;
        for (int row = 1; row <= screen::ScreenRows; ++row) rows.push_back(RowText(frame.screen, row));
        const Rows result = Between(rows, page.from, page.to);
        const bool shows = !result.empty();
        if (shows && !onIt) showings.push_back(result);
        onIt = shows;
    }
    return showings;
}

TEST(SameSeed, EachPageRollsTheSameWhateverCameBeforeAndAsTheCommandLine) {
    for (const std::uint64_t seed : {1ULL, 20261224ULL}) {
        for (const Page& page : Pages) {
            // The page's first and second rolls as the command line rolls
            // them: the first is `kemi --<page> ... --seed N`, the second the
            // same die rolled on.
            std::ostringstream first, second, err;
            const combat::Dice dice = combat::DiceFor(seed);
            const combat::DieSource& pageDie = page.question == cli::Question::Fire   ? dice.weapons
                                               : page.question == cli::Question::Dice ? dice.dice
                                                                                      : dice.internals;
            page.answer(pageDie, first, err);
            page.answer(pageDie, second, err);
            std::ostringstream commandLine;
            cli::Answer(cli::Request{page.question, page.words, std::nullopt, false, {}, {}}, seed, commandLine, err);
            ASSERT_EQ(commandLine.str(), first.str()) << page.name;
            const Rows expectedFirst = page.answerRows(first.str());
            const Rows expectedSecond = page.answerRows(second.str());
            ASSERT_GE(expectedFirst.size(), 3u) << page.name << "\n" << first.str();
            ASSERT_NE(expectedFirst, expectedSecond) << page.name;

            for (const Before& before : Befores) {
                SCOPED_TRACE(std::string(page.name) + " after " + before.what + ", seed " + std::to_string(seed));
                ScriptedConsole console;
                console.RecordFrames(true);
                console.Keys("3 16\r")
                    .Keys(before.keys(page))
                    .Keys(page.command)
                    .Keys(before.keys(page))
                    .Keys(page.command);
                shell::Options options;
                options.colourArgument = "C";
                options.seed = seed;
                try {
                    shell::Run(options, console);
                } catch (const ScriptExhausted&) {
                }
                EXPECT_EQ(console.Remaining(), 0u);
                const std::vector<Rows> shown = Showings(console, page);
                ASSERT_EQ(shown.size(), 2u);
                EXPECT_EQ(shown[0], expectedFirst);
                EXPECT_EQ(shown[1], expectedSecond);
            }
        }
    }
}

}  // namespace
}  // namespace kemi::test
