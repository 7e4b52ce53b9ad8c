// Reading fire orders: words, leading numbers, the range, the entries and
// the problems.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "rules/fire_order.h"
#include "rules/weapons.h"

namespace kemi::test {
namespace {

using namespace combat;

// NextWord shortens the string it is given, so repeated calls walk along an order word by word. In
// the second case three blanks follow "10": one goes with the word, two stay, and the blanks at
// the end of the line are dropped, which leaves "  P1".
TEST(FireOrderWords, NextWordTakesTheFirstWordAndOneBlankAfterIt) {
    struct Case {
        std::string line, word, rest;
    };
    const Case cases[] = {
        {"10 2P1 P2", "10", "2P1 P2"},
        {"  10   P1  ", "10", "  P1"},  // the later blanks stay for the next call
        {"P1", "P1", ""},
        {"  P1  ", "P1", ""},
        {"", "", ""},
        {"     ", "", ""},
    };
    for (const Case& c : cases) {
        // The call changes its argument, so it gets a copy and the case's own line stays whole for
        // the failure text.
        std::string line = c.line;
        EXPECT_EQ(NextWord(line), c.word) << '"' << c.line << '"';
        EXPECT_EQ(line, c.rest) << '"' << c.line << '"';
    }
}

// Unlike NextWord, this leaves the blank after what it took: "  4 DI  " gives 4 and leaves " DI".
// The number may also run straight into the code, as in "2P1", and leading zeros are digits like
// the others.
TEST(FireOrderWords, LeadingNumberTakesTheDigitsAtTheFront) {
    constexpr auto max32 = std::numeric_limits<std::uint32_t>::max();
    struct Case {
        std::string line;
        std::uint32_t defaultValue, number;
        std::string rest;
    };
    // The defaults differ between cases so that a returned default can't be mistaken for a digit
    // read from the line. The last two cases overflow, and still all their digits are consumed:
    // forty nines give 4294967295 and leave nothing.
    const Case cases[] = {
        {"2P1 P2", 1, 2, "P1 P2"},
        {"  4 DI  ", 1, 4, " DI"},
        {"007P1", 1, 7, "P1"},
        {"P1", 1, 1, "P1"},
        {"  P1  ", 9, 9, "P1"},  // no digits: the default, the line trimmed
        {"", 5, 5, ""},
        {"4294967295", 1, max32, ""},
        {"4294967296X", 1, max32, "X"},  // held at the 32-bit limit, never wrapped
        {std::string(40, '9'), 1, max32, ""},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(LeadingNumber(line, c.defaultValue), c.number) << '"' << c.line << '"';
        EXPECT_EQ(line, c.rest) << '"' << c.line << '"';
    }
}

// Nothing is trimmed or left over here: a single blank or letter anywhere makes the whole text no
// number. Too many digits are still a number, held at 2147483647, so a caller that sets an upper
// bound sees a large value and not a missing one.
TEST(FireOrderWords, WholeNumberReadsSignAndDigitsInFull) {
    const std::pair<std::string, std::optional<std::int32_t>> cases[] = {
        {"10", 10}, {"+10", 10}, {"-5", -5}, {"007", 7}, {"0", 0},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"", std::nullopt}, {"+", std::nullopt}, {"10P1", std::nullopt}, {"1 0", std::nullopt},
        {" 7", std::nullopt}, {"7 ", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(WholeNumber(text), number) << '"' << text << '"';
}

// The whole order as ParseFireOrder reads it: the range, each entry fired as
// "count code", and each problem as "?code" (unknown) or "!as typed" (count
// too large); or the notice that refuses the range.
struct Reading {
    // Empty when the range was refused, and also for an empty order.
    std::optional<int> range;
    // Stays empty unless the range was refused, so comparing it with "" proves that the range was
    // accepted.
    std::string notice;
    std::vector<std::string> fired;
    std::vector<std::string> problems;
};

// Flattens a parsed order into strings that a table of cases can spell out. It also makes checks
// of its own on the way, and those failures carry the trace set by the calling test.
Reading Read(const std::string& order) {
    const FireOrder parsed = ParseFireOrder(order);
    Reading reading;
    reading.range = parsed.range;
    for (const FireEntry& entry : parsed.entries) {
        reading.fired.push_back(std::to_string(entry.count) + " " + entry.code);
        // The code and the weapon of an entry must agree: looking up the code again has to give
        // the same weapon.
        EXPECT_EQ(FindWeapon(entry.code), entry.weapon) << entry.code;
    }
    // There is no default branch, so a kind added later would pass through unrecorded until it
    // gets a case here.
    for (const OrderProblem& problem : parsed.problems) {
        switch (problem.kind) {
            case OrderProblem::Kind::InvalidRange:
            case OrderProblem::Kind::RangeTooLarge:
                EXPECT_TRUE(problem.AboutTheRange());
                reading.notice = problem.message;
                break;
            // For an unknown code the typed text is the code without its count: "2 3" is reported
            // as "?3".
            case OrderProblem::Kind::UnknownCode:
                EXPECT_EQ(problem.message, "Unrecognized weapon in firing list:");
                reading.problems.push_back("?" + problem.asTyped);
                break;
            // Here the typed text keeps the count, with its leading zeros and inner blanks, as in
            // "!0065536P1".
            case OrderProblem::Kind::CountTooLarge:
                EXPECT_EQ(problem.message, "Count too large in firing list:");
                reading.problems.push_back("!" + problem.asTyped);
                break;
        }
    }
    return reading;
}

using Entries = std::vector<std::string>;

TEST(FireOrderReading, EntriesAreReadOneByOne) {
    struct Case {
        std::string order;
        int range;
        Entries fired;
        Entries problems;
    };
    // In "10 2 3 P1" the range takes 10, then 2 is read as a count and the next word, "3", as its
    // code; P1 is left with the default count of 1. In the last two cases "0 P1" fills 4
    // characters: with 36 blanks the 40 are used up and P2P2 is lost, while with 34 blanks two
    // characters remain and the first P2 is read.
    const Case cases[] = {
        {"10 2P1 P2 4 DI", 10, {"2 P1", "1 P2", "4 DI"}, {}},
        {"   10    P1   ", 10, {"1 P1"}, {}},
        {"2 3 P1", 2, {"3 P1"}, {}},
        {"10 2 3 P1", 10, {"1 P1"}, {"?3"}},  // count 2 with the code "3"
        {"10 P1 3", 10, {"1 P1"}, {"?"}},     // a trailing number leaves an empty code
        {"10 PHASER DIOX P1P2", 10, {"1 DIO"}, {"?PHA", "?P1P"}},
        {"10 P1 P1", 10, {"1 P1", "1 P1"}, {}},  // the same weapon twice is two entries
        {"+10 P1", 10, {"1 P1"}, {}},
        {"0 007P1", 0, {"7 P1"}, {}},
        {"10 0P1 0 P1", 10, {"0 P1", "0 P1"}, {}},
        {"100 HB", 100, {"1 HB"}, {}},
        {"10", 10, {}, {}},
        {"10 10000P1 65535P2", 10, {"10000 P1", "65535 P2"}, {}},  // the 16-bit count's whole span
        {"10 65536P1 P2", 10, {"1 P2"}, {"!65536P1"}},  // the rest is still read
        {"10 99999  HBOX", 10, {}, {"!99999  HBO"}},     // shown as typed, the code cut to 3
        {"10 0065536P1", 10, {}, {"!0065536P1"}},
        {"10 0065535P1", 10, {"65535 P1"}, {}},
        {"10 " + std::string(37, '9'), 10, {}, {"?"}},   // no code: unknown before too large
        {"10 " + std::string(35, '9') + "P1", 10, {}, {"!" + std::string(35, '9') + "P1"}},
        {"10 2p1 add hbo", 10, {"2 P1", "1 ADD", "1 HBO"}, {}},  // read in upper case
        {"0 P1" + std::string(36, ' ') + "P2P2", 0, {"1 P1"}, {}},  // only 40 characters count
        {"0 P1" + std::string(34, ' ') + "P2P2", 0, {"1 P1", "1 P2"}, {}},
    };
    for (const Case& c : cases) {
        // Read makes checks too, and this trace names the order for them as well as for those
        // below.
        SCOPED_TRACE('"' + c.order + '"');
        const Reading reading = Read(c.order);
        EXPECT_EQ(reading.range, c.range);
        EXPECT_EQ(reading.notice, "");
        EXPECT_EQ(reading.fired, c.fired);
        EXPECT_EQ(reading.problems, c.problems);
    }
}

// The first word is cut to 6 characters and put in upper case before it is judged, so 1000000 is
// refused as 100000. A negative range counts as invalid, not as too large. In "abc xyz" the second
// word is no weapon either, yet only the range is reported.
TEST(FireOrderReading, ABadRangeIsRefusedWithItsNoticeAndNothingElseIsRead) {
    const std::pair<std::string, std::string> cases[] = {
        {"10P1 P2", "Invalid range value:  10P1"},
        {"-5 P1", "Invalid range value:  -5"},
        {"   ", "Invalid range value:  "},
        {"+ P1", "Invalid range value:  +"},
        {"1234567 P1", "This program has a maximum range of 100 hexes"},  // read as 123456
        {"1000000 P1", "This program has a maximum range of 100 hexes"},
        {"ABCDEFGH P1", "Invalid range value:  ABCDEF"},                 // the word cut to 6
        {"abc xyz", "Invalid range value:  ABC"},
        {"101 P1", "This program has a maximum range of 100 hexes"},
    };
    for (const auto& [order, notice] : cases) {
        const FireOrder parsed = ParseFireOrder(order);
        EXPECT_EQ(parsed.range, std::nullopt) << order;
        EXPECT_TRUE(parsed.entries.empty()) << order;
        // This must stop the test on failure, since the next lines read the first problem.
        ASSERT_EQ(parsed.problems.size(), 1u) << order;
        EXPECT_EQ(parsed.problems[0].message, notice) << order;
        EXPECT_TRUE(parsed.problems[0].AboutTheRange()) << order;
    }
    // The problem is copied because the order it belongs to is a temporary that is gone after this
    // statement; a reference would dangle.
    const OrderProblem tooFar = ParseFireOrder("1000000 P1").problems.at(0);
    EXPECT_EQ(tooFar.kind, OrderProblem::Kind::RangeTooLarge);
    EXPECT_EQ(tooFar.asTyped, "100000");
    EXPECT_EQ(ParseFireOrder("x1 P1").problems.at(0).kind, OrderProblem::Kind::InvalidRange);
}

// An empty order has no range and yet no problem, whereas blanks alone are an invalid range. A
// missing range by itself therefore does not mean that the order was refused.
TEST(FireOrderReading, AnEmptyOrderIsNothingAtAll) {
    const FireOrder parsed = ParseFireOrder("");
    EXPECT_EQ(parsed.range, std::nullopt);
    EXPECT_TRUE(parsed.entries.empty());
    EXPECT_TRUE(parsed.problems.empty());
}

}  // namespace
}  // namespace kemi::test
