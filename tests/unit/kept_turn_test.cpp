// The kept turn's text: what is written reads back as the same turn, the
// earlier versions still read, and nothing else does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/kept_turn.h"
#include "shell/resume_question.h"

namespace kemi::test {
namespace {

using namespace movement;

// The index is the speed itself, not the speed less one. Nothing here checks it, so callers must
// keep to speeds the list has room for.
SpeedList List(std::initializer_list<int> speeds) {
    SpeedList list{};
    for (int s : speeds) list[static_cast<std::size_t>(s)] = true;
    return list;
}

// The moves of speeds 6 and 16 on impulse 3, as the page wrote them.
const std::string Moves3 = "[0,0,0,0,0,0,0,0,0,0,1,1,1,1,1,1,1,1,1,1,1,2,2,2,2,2,2,2,2,2,2,3]";

// Adds the braces only; the commas between joined fields are the caller's, which lets a case leave
// one trailing on purpose.
std::string Kept(const std::string& fields) { return "{" + fields + "}"; }

// Five lists, 33 impulses and two colours make 330 round trips. Each also checks the size: the
// longest table code with a five-digit port and all 32 speeds come together in one of them, so the
// bound meets a long text and not just short ones.
TEST(KeptTurn, EveryTurnWrittenReadsBackTheSame) {
    const std::vector<SpeedList> lists = {List({}), List({5, 10, 31}), List({1}), List({32}),
                                          [] { SpeedList all{}; for (int s = 1; s <= 32; ++s) all[s] = true; return all; }()};
    for (const SpeedList& speeds : lists) {
        // Impulse 0, the state between turns, has to survive being kept as well as the 32 impulses
        // of a turn.
        for (int impulse = 0; impulse <= Impulses; ++impulse) {
            for (const bool colour : {true, false}) {
                const Turn turn = TurnAt(speeds, impulse);
                // The table goes with one colour and its absence with the other, so both forms are
                // written for each turn. The first arm is made an optional by hand because a
                // TableKey and nullopt have no common type.
                const std::optional<TableKey> table =
                    colour ? std::optional<TableKey>(TableKey{std::string(MaxTableCodeLength, 'z'), 65535})
                           : std::nullopt;
                const std::string text = WriteKeptTurn(turn, colour, table);
                // A written turn may fill at most a quarter of what the reader accepts, which
                // leaves room before a longer format would be refused on reading.
                EXPECT_LE(text.size(), MaxKeptTurnBytes / 4) << text;
                const std::optional<KeptTurn> kept = ReadKeptTurn(text);
                // The checks below look inside the optional, so an empty one has to end the test
                // here.
                ASSERT_TRUE(kept) << text;
                EXPECT_EQ(kept->turn, turn) << text;
                EXPECT_EQ(kept->colour, colour) << text;
                EXPECT_EQ(kept->table, table) << text;
            }
        }
    }
}

// Only the speeds and the impulse are needed for the turn, since the moves follow from them: by
// impulse 3 speed 16 has made 16 * 3 / 32 = 1 move and speed 6 none. The comparison is of exact
// text, so the order of the keys and the lack of blanks are part of what is held fixed.
TEST(KeptTurn, TheFormatKeepsWhatCannotBeWorkedOut) {
    const Turn turn = TurnAt(List({6, 16}), 3);
    EXPECT_EQ(WriteKeptTurn(turn, true), "{\"version\":2,\"speeds\":[6,16],\"impulse\":3,\"colour\":\"colour\"}");
    // The two table keys are written together or not at all, because the reader refuses one
    // without the other.
    EXPECT_EQ(WriteKeptTurn(turn, false, TableKey{"0123456789abcdef", 8032}),
              "{\"version\":2,\"speeds\":[6,16],\"impulse\":3,\"colour\":\"mono\","
              "\"tableCode\":\"0123456789abcdef\",\"tablePort\":8032}");
    // A table that could not be read back is not written.
    for (const TableKey& bad : {TableKey{"0123456789abcde", 8032}, TableKey{"0123456789ABCDEF", 8032},
                                TableKey{"0123456789abcdef", 0}, TableKey{"0123456789abcdef", 65536}})
        EXPECT_EQ(WriteKeptTurn(turn, true, bad), WriteKeptTurn(turn, true)) << bad.code << " " << bad.port;
}

// Version 1 lists a move count for each of the 32 speeds, where version 2 has none. The count at
// place s is s * 3 / 32 without the remainder, so it turns from 0 to 1 at speed 11 and reaches 3
// at speed 32.
TEST(KeptTurn, VersionOneStillReads) {
    const std::optional<KeptTurn> kept = ReadKeptTurn(
        "{\"version\":1,\"speeds\":[6,16],\"impulse\":3,\"movesMade\":" + Moves3 + ",\"colour\":\"mono\"}");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->turn, TurnAt(List({6, 16}), 3));
    // The colour is an optional, so this asks for a stored false; a missing colour would fail.
    EXPECT_EQ(kept->colour, false);
    EXPECT_EQ(kept->table, std::nullopt);
}

// This shape has no version key and can't name a colour, so the colour comes back empty and not as
// mono. A caller can then tell a turn that says nothing about colour from one kept in mono.
TEST(KeptTurn, TheWebPagesEarlierShapeStillReads) {
    const std::optional<KeptTurn> kept = ReadKeptTurn("{\"speeds\":[6,16],\"impulse\":3,\"movesMade\":" + Moves3 + "}");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->turn, TurnAt(List({6, 16}), 3));
    EXPECT_EQ(kept->colour, std::nullopt);
    // Spaces, another order, a key it does not know, unsorted speeds.
    const std::optional<KeptTurn> spaced = ReadKeptTurn(
        " { \"impulse\" : 3 , \"movesMade\" : " + Moves3 + ",\n \"note\": \"x\", \"speeds\" : [ 16 , 6 ] } \n");
    ASSERT_TRUE(spaced);
    // The speeds 16 and 6 stand in falling order in the text, but the turn marks speeds and keeps
    // no order, so both texts give equal turns.
    EXPECT_EQ(spaced->turn, kept->turn);
}

TEST(KeptTurn, MovesAreCountedAgainFromTheImpulse) {
    // Counts that are in range but out of step with the impulse do not
    // reach the schedule.
    std::string moves = "[0";
    // One count stands in the string already and 31 are added, because a list of any other length
    // than 32 would be refused before this test's point is reached. All are 0, although speed 16
    // has moved once by impulse 3.
    for (int i = 1; i < 32; ++i) moves += ",0";
    moves += "]";
    const std::optional<KeptTurn> kept = ReadKeptTurn("{\"speeds\":[6,16],\"impulse\":3,\"movesMade\":" + moves + "}");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->turn, TurnAt(List({6, 16}), 3));
}

// The cases are built from two good texts, most of them with one fault put in, so a refusal points
// to the rule that the case names.
TEST(KeptTurn, AnythingElseIsNoKeptTurn) {
    const std::string ok = "\"speeds\":[6,16],\"impulse\":3,\"movesMade\":" + Moves3;
    const std::string v2 = "\"version\":2,\"speeds\":[6,16],\"impulse\":3";
    const std::string code = "\"tableCode\":\"0123456789abcdef\"";
    std::string moves31 = Moves3;
    // Removes "0," just after the bracket, which leaves a well-formed list that is one count
    // short.
    moves31.erase(1, 2);  // 31 counts
    std::string tooMany = "[";
    // There are only 32 speeds, so the 33rd entry has to repeat one; it is 1 in order to stay in
    // range.
    for (int s = 1; s <= 33; ++s) tooMany += (s > 1 ? "," : "") + std::to_string(s > 32 ? 1 : s);
    tooMany += "]";
    // Dropping the first two characters of the moves removes "[0", so putting "[2" in front
    // changes speed 1's count alone, to more than its single move. The padded case uses an unknown
    // key, which is otherwise let through, so that its length is what refuses it.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", Kept(ok).substr(0, 30)},
        {"not an object", "[6,16]"},
        {"null", "null"},
        {"a string", "\"impulse 3\""},
        {"an empty object", "{}"},
        {"another version", Kept("\"version\":3," + ok)},
        {"version 2 with moves", Kept(v2 + ",\"movesMade\":" + Moves3)},
        {"version 1 with a table", Kept("\"version\":1," + ok + "," + code + ",\"tablePort\":8032")},
        {"a table code without its port", Kept(v2 + "," + code)},
        {"a table port without its code", Kept(v2 + ",\"tablePort\":8032")},
        {"a table code too short", Kept(v2 + ",\"tableCode\":\"0123456789abcde\",\"tablePort\":8032")},
        {"a table code in capitals", Kept(v2 + ",\"tableCode\":\"0123456789ABCDEF\",\"tablePort\":8032")},
        {"a table code with a slash", Kept(v2 + ",\"tableCode\":\"0123456789abcde/\",\"tablePort\":8032")},
        {"table port 0", Kept(v2 + "," + code + ",\"tablePort\":0")},
        {"table port 65536", Kept(v2 + "," + code + ",\"tablePort\":65536")},
        {"a table port as text", Kept(v2 + "," + code + ",\"tablePort\":\"8032\"")},
        {"version 0", Kept("\"version\":0," + ok)},
        {"a version as text", Kept("\"version\":\"1\"," + ok)},
        {"a colour without a version", Kept(ok + ",\"colour\":\"colour\"")},
        {"a colour of another name", Kept("\"version\":1," + ok + ",\"colour\":\"blue\"")},
        {"no speeds", Kept("\"impulse\":3,\"movesMade\":" + Moves3)},
        {"no impulse", Kept("\"speeds\":[6],\"movesMade\":" + Moves3)},
        {"no moves", Kept("\"speeds\":[6],\"impulse\":3")},
        {"impulse 33", Kept("\"speeds\":[6],\"impulse\":33,\"movesMade\":" + Moves3)},
        {"impulse -1", Kept("\"speeds\":[6],\"impulse\":-1,\"movesMade\":" + Moves3)},
        {"impulse 2.5", Kept("\"speeds\":[6],\"impulse\":2.5,\"movesMade\":" + Moves3)},
        {"impulse 3e0", Kept("\"speeds\":[6],\"impulse\":3e0,\"movesMade\":" + Moves3)},
        {"impulse 03", Kept("\"speeds\":[6],\"impulse\":03,\"movesMade\":" + Moves3)},
        {"impulse as text", Kept("\"speeds\":[6],\"impulse\":\"3\",\"movesMade\":" + Moves3)},
        {"impulse huge", Kept("\"speeds\":[6],\"impulse\":99999999999999999999999,\"movesMade\":" + Moves3)},
        {"impulse twice", Kept(ok + ",\"impulse\":4")},
        {"speed 0", Kept("\"speeds\":[0,6],\"impulse\":3,\"movesMade\":" + Moves3)},
        {"speed 33", Kept("\"speeds\":[6,33],\"impulse\":3,\"movesMade\":" + Moves3)},
        {"a speed twice", Kept("\"speeds\":[6,6],\"impulse\":3,\"movesMade\":" + Moves3)},
        {"33 speeds", Kept("\"speeds\":" + tooMany + ",\"impulse\":3,\"movesMade\":" + Moves3)},
        {"speeds not a list", Kept("\"speeds\":6,\"impulse\":3,\"movesMade\":" + Moves3)},
        {"31 move counts", Kept("\"speeds\":[6],\"impulse\":3,\"movesMade\":" + moves31)},
        {"a count above its speed", Kept("\"speeds\":[6],\"impulse\":3,\"movesMade\":[2" + Moves3.substr(2))},
        {"a negative count", Kept("\"speeds\":[6],\"impulse\":3,\"movesMade\":[-1" + Moves3.substr(2))},
        {"true for a number", Kept("\"speeds\":[6],\"impulse\":true,\"movesMade\":" + Moves3)},
        {"a nested object", Kept(ok + ",\"more\":{}")},
        {"an escape in a string", Kept(ok + ",\"n\\u0041me\":1")},
        {"a trailing comma", Kept(ok + ",")},
        {"more after the object", Kept(ok) + "x"},
        {"two objects", Kept(ok) + Kept(ok)},
        {"longer than the bound", Kept(ok + ",\"pad\":\"" + std::string(MaxKeptTurnBytes, 'x') + "\"")},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadKeptTurn(c.text), std::nullopt) << c.what << ": " << c.text;
    // If a base text itself stopped reading, the cases above would all pass for the wrong reason.
    // These two checks guard against that.
    EXPECT_TRUE(ReadKeptTurn(Kept(ok))) << "the turn the bad ones are made from";
    EXPECT_TRUE(ReadKeptTurn(Kept(v2 + "," + code + ",\"tablePort\":8032"))) << "the table the bad ones are made from";
}

// The question has to fit in 76 characters. All 32 speeds with the blanks between them take 86 by
// themselves, so the list is cut after some of them and closes with dots, while the impulse and
// the (Y/N) stay.
TEST(KeptTurn, TheQuestionNamesTheImpulseAndTheSpeedsWithinALine) {
    EXPECT_EQ(shell::GoOnQuestion(TurnAt(List({5, 10, 31}), 7)),
              "Go on with the turn left on impulse 7 (speeds 5 10 31)? (Y/N)");
    EXPECT_EQ(shell::GoOnQuestion(TurnAt(List({}), 12)), "Go on with the turn left on impulse 12 (no speeds)? (Y/N)");
    SpeedList all{};
    for (int s = 1; s <= 32; ++s) all[s] = true;
    const std::string question = shell::GoOnQuestion(TurnAt(all, 32));
    EXPECT_LE(question.size(), 76u) << question;
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // words.
    EXPECT_EQ(question.rfind("Go on with the turn left on impulse 32 (speeds 1 2 3 ", 0), 0u) << question;
    EXPECT_NE(question.find(" ...)? (Y/N)"), std::string::npos) << question;
}

}  // namespace
}  // namespace kemi::test
