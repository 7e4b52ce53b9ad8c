// The feed's messages: the turn as the core's schedule gives it (who moves,
// each speed's next move, the chart), the host's screen whole or as its
// changes, and the little a follower may say.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "rules/schedule.h"
#include "table/feed.h"

namespace kemi::test {
namespace {

using namespace movement;

Turn TurnOf(std::initializer_list<int> speeds, int impulse) {
    SpeedList list{};
    for (int s : speeds) list[static_cast<std::size_t>(s)] = true;
    return TurnAt(list, impulse);
}

// The text of one field: from its name to the next field at the same depth.
std::string Field(const std::string& message, const std::string& name) {
    const std::size_t at = message.find("\"" + name + "\":");
    if (at == std::string::npos) return "(none)";
    std::size_t i = at + name.size() + 3;
    int depth = 0;
    std::size_t end = i;
    for (; end < message.size(); ++end) {
        const char c = message[end];
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        }
        if (c == ',' && depth == 0) break;
    }
    return message.substr(i, end - i);
}

TEST(Feed, TheTurnAsTheScheduleGivesIt) {
    struct Case {
        Turn turn;
        std::string impulse, phase, speeds, moving, next;
    };
    const std::vector<Case> cases = {
        // On impulse 7 speed 5 makes its first move, 10 its second, 31 its
        // sixth; 5 moves next on 13, 10 on 10, 31 on 8.
        {TurnOf({5, 10, 31}, 7), "7", "\"turn\"", "[5,10,31]", "[[5,1],[10,2],[31,6]]",
         "[[5,13,2],[10,10,3],[31,8,7]]"},
        // Impulse 32: everyone moves its last; nothing is left in the turn.
        {TurnOf({5, 32}, 32), "32", "\"last\"", "[5,32]", "[[5,5],[32,32]]", "[[5,null,null],[32,null,null]]"},
        // Between turns: no one moves yet; the first moves are next.
        {TurnOf({16}, 0), "0", "\"between\"", "[16]", "[]", "[[16,2,1]]"},
        {Turn{}, "0", "\"between\"", "[]", "[]", "[]"},
    };
    for (const Case& c : cases) {
        const std::string message = table::TurnMessage(c.turn);
        EXPECT_EQ(message.rfind("{\"type\":\"turn\",", 0), 0u) << message;
        EXPECT_EQ(Field(message, "impulse"), c.impulse) << message;
        EXPECT_EQ(Field(message, "phase"), c.phase) << message;
        EXPECT_EQ(Field(message, "speeds"), c.speeds) << message;
        EXPECT_EQ(Field(message, "moving"), c.moving) << message;
        EXPECT_EQ(Field(message, "next"), c.next) << message;
    }
}

TEST(Feed, TheChartHoldsEveryMoveOfTheTurn) {
    const Turn turn = TurnOf({5, 10, 31}, 7);
    std::string expected = "[";
    for (int i = 1; i <= Impulses; ++i) {
        expected += i > 1 ? ",[" : "[";
        bool first = true;
        for (const Mover& m : Movers(turn.speeds, i)) {
            expected += (first ? "[" : ",[") + std::to_string(m.speed) + "," + std::to_string(m.move) + "]";
            first = false;
        }
        expected += "]";
    }
    expected += "]";
    const std::string chart = Field(table::TurnMessage(turn), "chart");
    EXPECT_EQ(chart, expected);
    // Each speed's moves, 1 to s, all there: 5 + 10 + 31.
    std::size_t pairs = 0;
    for (std::size_t at = chart.find("[", 1); at != std::string::npos; at = chart.find("[", at + 1))
        if (std::isdigit(static_cast<unsigned char>(chart[at + 1]))) ++pairs;
    EXPECT_EQ(pairs, 46u);
}

TEST(Feed, TheScreenWholeOrItsChanges) {
    screen::VideoBuffer before{};
    screen::VideoBuffer after = before;
    after.At(1, 1) = {'A', 0x1e};
    after.At(3, 1) = {'B', 0x1e};
    after.At(80, 25) = {'C', 0x07};
    const screen::CursorState cursor{12, 3, screen::CursorShape::Hidden};

    const std::string whole = table::WholeScreenMessage(after, cursor);
    // 4000 bytes: 5336 characters of base64; "QR4g" is 'A' 0x1e ' '.
    EXPECT_EQ(Field(whole, "cells").size(), 5336u + 2);
    EXPECT_EQ(Field(whole, "cells").substr(0, 5), "\"QR4g");
    EXPECT_EQ(Field(whole, "cursor"), "[12,3,0]");

    const std::string changes = table::ScreenChangesMessage(before, after, {1, 1, screen::CursorShape::Normal});
    // Runs: cells 0 and 2 of the first row, the last cell of all.
    EXPECT_EQ(Field(changes, "runs"), "[[0,\"QR4=\"],[2,\"Qh4=\"],[1999,\"Qwc=\"]]");
    EXPECT_EQ(Field(changes, "cursor"), "[1,1,1]");
    EXPECT_EQ(Field(table::ScreenChangesMessage(after, after, cursor), "runs"), "[]");
}

TEST(Feed, AFollowerSaysWhatItWantsAndNoMore) {
    EXPECT_EQ(table::ReadFollowerMessage("turn"), table::FollowerWish::Turn);
    EXPECT_EQ(table::ReadFollowerMessage("screen"), table::FollowerWish::Screen);
    for (const char* other : {"", "Screen", "screen ", "step", "{\"type\":\"key\"}", "turn\n"})
        EXPECT_FALSE(table::ReadFollowerMessage(other)) << other;
}

TEST(Feed, TheHelloCarriesTheGlyphsAndTheHostsCharts) {
    const std::string hello = table::HelloMessage();
    EXPECT_EQ(Field(hello, "feed"), "1");
    EXPECT_EQ(Field(hello, "charts"), "null");
    // 32 is the blank, 9786 the smiling face of byte 1, 9472 the box's line of 196.
    EXPECT_EQ(Field(hello, "glyphs").substr(0, 11), "[32,9786,97");
    EXPECT_NE(hello.find(",9472,"), std::string::npos);
    // The colours as the core defines them: black, blue 0x0000aa, green 0x00aa00 ...
    EXPECT_EQ(Field(hello, "palette").substr(0, 13), "[0,170,43520,");

    // A chart file's text as one JSON string, whatever bytes it holds.
    const std::string charts = "XP   Ray \"gun\": one die\\x\n\tend\x01\xc3\xa9";
    const nlohmann::json parsed = nlohmann::json::parse(table::HelloMessage(charts));
    // Each byte outside printable ASCII is its own escape: é's two bytes come
    // back as two characters.
    EXPECT_EQ(parsed["charts"], "XP   Ray \"gun\": one die\\x\n\tend\x01\xc3\x83\xc2\xa9");
    EXPECT_EQ(parsed["feed"], 1);
}

}  // namespace
}  // namespace kemi::test
