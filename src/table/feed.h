// The table's feed: what the host sends each follower over its WebSocket,
// as JSON text messages, and the little a follower may send back. Each
// message is whole in itself, so that a follower that missed some needs
// only the next one (the server sends a lagging follower the latest turn and
// a whole screen, never what it has not read).
//
//   {"type":"hello","feed":1,"glyphs":[...],"palette":[...],"charts":null}
//       first, once: the glyph of each code page 437 byte and the sixteen
//       colours as 0xRRGGBB (for the screen's mirror), and the charts of the host's chart file, as a chart file's
//       text, which with the built-in ones give the charts it has in force
//       (null: the built-in ones alone, which the site's own core holds)
//   {"type":"turn","impulse":7,"phase":"turn","end":"none","speeds":[5,10,31],
//    "moving":[[5,1],[10,2],[31,6]],"next":[[5,13,2],[10,10,3],[31,8,7]],"chart":[...]}
//       the turn as the host shows it, whenever it changes: its impulse; the
//       phase ("between": no turn under way, the host is entering the next
//       one's speeds; "turn"; "last": impulse 32, the turn ends after it);
//       how it ended; the listed speeds; who moves on this impulse, each
//       [speed, move]; when each speed moves next, [speed, impulse, move],
//       or [speed, null, null] when it has no move left in the turn; and the
//       32-impulse chart, for each impulse its movers [speed, move]
//   {"type":"screen","whole":true,"cells":"BASE64","cursor":[col,row,shown]}
//   {"type":"screen","whole":false,"runs":[[at,"BASE64"],...],"cursor":[...]}
//       the host's 80 x 25 screen, to a follower that asked for it: every
//       cell (two bytes each, the character and its colours, row by row),
//       or the runs of cells changed since the screen before, each from
//       cell number at (0..1999)
//   {"type":"alive"}   now and then while nothing else is sent
//   {"type":"ended"}   the host said farewell: the table has ended
//
// A follower sends "screen" to be sent the screen too, "turn" for the turn
// alone (the start).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/schedule.h"
#include "screen/console.h"

namespace kemi::table {

constexpr int FeedVersion = 1;
// The longest message a follower may send; a longer one ends its feed.
constexpr std::size_t MaxFollowerMessage = 64;

// charts: the host's charts that are not built in (combat::FileChartsText).
std::string HelloMessage(std::string_view charts = {});
std::string TurnMessage(const movement::Turn& turn);
std::string WholeScreenMessage(const screen::VideoBuffer& cells, const screen::CursorState& cursor);
// The cells of after that differ from before; with none, the cursor alone.
std::string ScreenChangesMessage(const screen::VideoBuffer& before, const screen::VideoBuffer& after,
                                 const screen::CursorState& cursor);
std::string AliveMessage();
std::string EndedMessage();

enum class FollowerWish { Turn, Screen };

// What a follower's message asks for; nothing for anything else.
std::optional<FollowerWish> ReadFollowerMessage(std::string_view text);

}  // namespace kemi::table
