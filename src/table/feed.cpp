/*
 * Builds the JSON texts sent to the table's followers and reads the short words they send back.
 * The messages are put together by hand: Add joins the pieces, Number turns integers into text,
 * and the helpers for cursor and movers write fragments whose surrounding braces and commas are
 * the caller's task. Screen cells travel as base64 of character and colour bytes, either the whole
 * buffer or the changed runs. No state is kept between calls, so the caller supplies the earlier
 * screen when it wants only the changes.
 */
#include "table/feed.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "text/cp437.h"
#include "text/json_text.h"
#include "screen/contrast.h"
#include "screen/frame_diff.h"

namespace kemi::table {

namespace {

using movement::Impulses;
using movement::Mover;

// Takes three bytes at a time as one 24-bit number and writes it as four digits of six bits.
// Missing bytes at the end count as zero and their digits become '='. The single byte 0x4D gives n
// = 0x4D0000, digits 19 and 16, and so "TQ==".
std::string Base64(const std::uint8_t* bytes, std::size_t size) {
    static constexpr std::string_view Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The exact length, rounded up to whole groups: the 4000 bytes of an 80 x 25 screen make 1334
    // groups, 5336 characters.
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                (i + 1 < size ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                (i + 2 < size ? bytes[i + 2] : 0);
        out += Digits[n >> 18 & 63];
        out += Digits[n >> 12 & 63];
        out += i + 1 < size ? Digits[n >> 6 & 63] : '=';
        out += i + 2 < size ? Digits[n & 63] : '=';
    }
    return out;
}

// Both first and count are in cells, with first counted from 0. The range is not checked here, so
// the caller must keep first + count within the buffer.
std::string CellsBase64(const screen::VideoBuffer& cells, std::size_t first, std::size_t count) {
    // Stops the build if a cell gains a field, since the loop below sends just ch and attr and
    // followers count on two bytes a cell.
    static_assert(sizeof(screen::Cell) == 2, "a cell is sent as two bytes");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * count);
    for (std::size_t i = first; i < first + count; ++i) {
        bytes.push_back(cells.cells[i].ch);
        bytes.push_back(cells.cells[i].attr);
    }
    return Base64(bytes.data(), bytes.size());
}

// The pieces one after another. (Appended one by one: GCC 12 warns, wrongly,
// -Wrestrict at "literal" + std::to_string(...).)
void Add(std::string& out, std::initializer_list<std::string_view> pieces) {
    // The pieces are copied here, so they may view temporaries such as Number's result, which live
    // until the end of the statement that calls Add. A view kept longer would dangle.
    for (const std::string_view piece : pieces) out += piece;
}

std::string Number(int n) { return std::to_string(n); }

// Writes the member without a comma or brace after it. Any shape but Hidden is sent as 1, so a
// follower learns whether the cursor shows and not how it looks.
void AddCursor(std::string& out, const screen::CursorState& cursor) {
    Add(out, {"\"cursor\":[", Number(cursor.col), ",", Number(cursor.row), ",",
              cursor.shape == screen::CursorShape::Hidden ? "0" : "1", "]"});
}

// Movers {5,1} and {10,2} become [[5,1],[10,2]]; an empty list becomes [], which is still valid
// JSON.
void AddMovers(std::string& out, const std::vector<Mover>& movers) {
    out += '[';
    for (std::size_t i = 0; i < movers.size(); ++i)
        Add(out, {i > 0 ? ",[" : "[", Number(movers[i].speed), ",", Number(movers[i].move), "]"});
    out += ']';
}

std::string_view Phase(const movement::Turn& turn) {
    if (turn.impulse == 0) return "between";
    return turn.impulse == Impulses ? "last" : "turn";
}

// There is no default case, so a compiler that checks switches can point out a newly added
// enumerator. None leaves the switch and takes the last return.
std::string_view EndName(movement::TurnEnd end) {
    switch (end) {
        case movement::TurnEnd::Finished: return "finished";
        case movement::TurnEnd::Abandoned: return "abandoned";
        case movement::TurnEnd::None: break;
    }
    return "none";
}

}  // namespace

std::string HelloMessage(std::string_view charts) {
    std::string out;
    Add(out, {"{\"type\":\"hello\",\"feed\":", Number(FeedVersion), ",\"glyphs\":["});
    // Glyphs go out as code point numbers, not characters. The place in the array is the byte
    // value, so the order must stay as it is.
    for (std::size_t i = 0; i < text::Cp437Glyphs.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(static_cast<std::uint32_t>(text::Cp437Glyphs[i]));
    }
    // The sixteen colours as 0xRRGGBB, in the order of their numbers.
    out += "],\"palette\":[";
    for (std::size_t i = 0; i < screen::PcColourRgb.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(screen::PcColourRgb[i]);
    }
    out += "],\"charts\":";
    if (charts.empty()) {
        out += "null";
    } else {
        // A chart file's text is printable ASCII in lines; any other byte is
        // written as an escape all the same, so the message stays JSON.
        text::AppendJsonString(out, charts, text::BeyondAscii::Escaped);
    }
    out += '}';
    return out;
}

// The chart is worked out once, before any text, because both "next" and "chart" read it. Slot 0
// stays empty so that an impulse's number is its index.
std::string TurnMessage(const movement::Turn& turn) {
    // The chart: each impulse's movers, from the core's schedule.
    std::array<std::vector<Mover>, Impulses + 1> chart;
    for (int i = 1; i <= Impulses; ++i) chart[static_cast<std::size_t>(i)] = movement::Movers(turn.speeds, i);

    std::string out;
    Add(out, {"{\"type\":\"turn\",\"impulse\":", Number(turn.impulse), ",\"phase\":\"", Phase(turn),
              "\",\"end\":\"", EndName(turn.end), "\",\"speeds\":["});
    bool first = true;
    for (int s = 1; s <= movement::MaxSpeed; ++s) {
        if (!turn.speeds[static_cast<std::size_t>(s)]) continue;
        Add(out, {first ? "" : ",", Number(s)});
        first = false;
    }
    out += "],\"moving\":";
    // Before the first impulse nobody moves, so Movers is not asked and an empty list is sent.
    AddMovers(out, turn.impulse >= 1 ? movement::Movers(turn) : std::vector<Mover>());
    out += ",\"next\":[";
    first = true;
    for (int s = 1; s <= movement::MaxSpeed; ++s) {
        if (!turn.speeds[static_cast<std::size_t>(s)]) continue;
        // "null,null" is both the answer for a speed with no move left and the sign that the
        // search goes on. The search starts after the current impulse, so a move being made now is
        // not given as the next. With speed 5 at impulse 7 and its second move on impulse 13, it
        // stops at 13 and sends [5,13,2]. On the last impulse the loop does not run and each
        // listed speed gets nulls.
        std::string next = "null,null";
        for (int i = turn.impulse + 1; i <= Impulses && next == "null,null"; ++i)
            for (const Mover& mover : chart[static_cast<std::size_t>(i)])
                if (mover.speed == s) next = Number(i) + "," + Number(mover.move);
        Add(out, {first ? "[" : ",[", Number(s), ",", next, "]"});
        first = false;
    }
    out += "],\"chart\":[";
    // The JSON array has no slot 0: its first element is impulse 1, unlike the local chart.
    for (int i = 1; i <= Impulses; ++i) {
        if (i > 1) out += ',';
        AddMovers(out, chart[static_cast<std::size_t>(i)]);
    }
    out += "]}";
    return out;
}

std::string WholeScreenMessage(const screen::VideoBuffer& cells, const screen::CursorState& cursor) {
    std::string out;
    Add(out, {"{\"type\":\"screen\",\"whole\":true,\"cells\":\"", CellsBase64(cells, 0, cells.cells.size()), "\","});
    AddCursor(out, cursor);
    out += '}';
    return out;
}

std::string ScreenChangesMessage(const screen::VideoBuffer& before, const screen::VideoBuffer& after,
                                 const screen::CursorState& cursor) {
    std::string out = "{\"type\":\"screen\",\"whole\":false,\"runs\":[";
    bool first = true;
    for (const screen::CellRun& run : screen::ChangedRuns(before, after)) {
        // Rows and columns of a run count from 1, cells from 0. Row 2, column 5 is cell 80 + 4 =
        // 84, and since lastCol belongs to the run, columns 5 to 7 are three cells.
        const std::size_t at = static_cast<std::size_t>((run.row - 1) * screen::ScreenCols + run.firstCol - 1);
        Add(out, {first ? "[" : ",[", std::to_string(at), ",\"",
                  CellsBase64(after, at, static_cast<std::size_t>(run.lastCol - run.firstCol + 1)), "\"]"});
        first = false;
    }
    out += "],";
    AddCursor(out, cursor);
    out += '}';
    return out;
}

std::string AliveMessage() { return "{\"type\":\"alive\"}"; }
std::string EndedMessage() { return "{\"type\":\"ended\"}"; }

// The match is exact: other case, or a blank or line end around the word, gives nothing.
std::optional<FollowerWish> ReadFollowerMessage(std::string_view text) {
    if (text == "turn") return FollowerWish::Turn;
    if (text == "screen") return FollowerWish::Screen;
    return std::nullopt;
}

}  // namespace kemi::table
