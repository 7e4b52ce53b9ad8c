// The main screen: the legend box of the command keys, the chart of the 32
// impulses (the current impulse, the listed speeds, the speeds that move
// now) and the list of this impulse's movers with the number of each move.
#include "pages/main_screen.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "pages/command_keys.h"
#include "rules/movers_list.h"
#include "rules/schedule.h"
#include "pagedisp/colour_scheme.h"
#include "text/cp437.h"
#include "screen/screen.h"

namespace kemi::movement {

namespace {

using namespace pagedisp;

// A fixed text of the main screen, in scheme colours (the entries are read
// when the screen is drawn, so the table serves colour and monochrome alike).
struct ScreenText {
    int col;
    int row;
    std::string_view text;  // UTF-8 as written here; drawn in code page 437
    int ColourScheme::*fore;
    int ColourScheme::*back;
};

constexpr std::string_view DigitRow =
    " 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2";
constexpr std::string_view MiddleRule =
    " ├─┼─┼─┼─┼─┼─┼─┼─┤ ├─┼─┼─┼─┼─┼─┼─┼─┼─┤ ├─┼─┼─┼─┼─┼─┼─┼─┼─┤ ├─┼─┤";

constexpr std::array<ScreenText, 14> MainScreenTexts = {{
    {1, 1, CommandLegendLines[0], &ColourScheme::SchemeLightBlue, &ColourScheme::SchemeCyan},
    {1, 2, CommandLegendLines[1], &ColourScheme::SchemeLightBlue, &ColourScheme::SchemeCyan},
    {1, 3, CommandLegendLines[2], &ColourScheme::SchemeLightBlue, &ColourScheme::SchemeCyan},
    {1, 4, CommandLegendLines[3], &ColourScheme::SchemeLightBlue, &ColourScheme::SchemeCyan},
    {14, 7, DigitRow, &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {14, 8, " ┌─┬─┬─┬─┬─┬─┬─┬─┐ ┌─┬─┬─┬─┬─┬─┬─┬─┬─┐ ┌─┬─┬─┬─┬─┬─┬─┬─┬─┐ ┌─┬─┐",
     &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {14, 10, MiddleRule, &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {2, 11, "SPEEDS", &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {14, 12, MiddleRule, &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {2, 13, "MOVING", &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {14, 14, " └─┴─┴─┴─┴─┴─┴─┴─┘ └─┴─┴─┴─┴─┴─┴─┴─┴─┘ └─┴─┴─┴─┴─┴─┴─┴─┴─┘ └─┴─┘",
     &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {14, 15, DigitRow, &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {2, 19, "MOVING", &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
    {2, 22, "# MOVES", &ColourScheme::SchemeYellow, &ColourScheme::SchemeBlue},
}};

constexpr int CellColumn = 14;      // a cell row starts here; cell k ends on 13 + 2k
constexpr int ImpulseRow = 9;
constexpr int SpeedRow = 11;
constexpr int MovingRow = 13;
constexpr int MoversRow = 19;       // speeds; their move numbers 3 rows lower

// 32 cells of two characters: the right half block and the full block when
// on, a blank and the grid's vertical line when off.
template <typename IsOn>
std::string CellRow(IsOn isOn) {
    static const std::string on = text::Cp437("▐█");
    static const std::string off = text::Cp437(" │");
    std::string row;
    row.reserve(2 * Impulses);
    for (int k = 1; k <= Impulses; ++k) row += isOn(k) ? on : off;
    return row;
}

void DrawMovers(screen::Screen& screen, const ColourScheme& s, const std::vector<Mover>& movers) {
    screen.ClearArea(MoversColumn, MoversRow, screen::ScreenCols, MoversRow + 2 + MoveNumberOffset, s.SchemeBlack,
                     s.SchemeBlue);
    if (movers.empty()) {
        screen.WriteAt(MoversColumn, MoversRow, s.SchemeLightGray, s.SchemeBlue, NobodyMoves);
        return;
    }
    for (std::size_t i = 0; i < movers.size(); ++i) {
        const int n = static_cast<int>(i);
        const MoverPlace place = PlaceOfMover(n);
        const int row = MoversRow + place.row;
        screen.WriteAt(place.column, row, AlternateColour(s, n), s.SchemeBlue, text::IntToStr(movers[i].speed));
        screen.WriteAt(place.column, row + MoveNumberOffset, s.SchemeLightGray, s.SchemeBlue,
                       text::IntToStr(movers[i].move));
    }
}

}  // namespace

void DrawMainScreen(screen::Screen& screen, const ColourScheme& s) {
    screen.view.showing = screen::Showing::MainChart;
    screen.ClearArea(1, 4, screen::ScreenCols, screen::ScreenRows, s.SchemeBlack, s.SchemeBlue);
    for (const ScreenText& t : MainScreenTexts)
        screen.WriteAt(t.col, t.row, s.*t.fore, s.*t.back, text::Cp437(t.text));
}

void DrawChart(screen::Screen& screen, const ColourScheme& s, const Turn& turn) {
    screen.view.showing = screen::Showing::MainChart;
    screen.view.turn = turn;
    const std::vector<Mover> movers = Movers(turn);
    std::array<bool, MaxSpeed + 1> moving{};
    for (const Mover& m : movers) moving[static_cast<std::size_t>(m.speed)] = true;
    screen.WriteAt(2, ImpulseRow, s.SchemeYellow, s.SchemeBlue, ImpulseLabel(turn.impulse));
    screen.WriteAt(CellColumn, ImpulseRow, s.SchemeYellow, s.SchemeBlue,
                   CellRow([&](int k) { return k == turn.impulse; }));
    screen.WriteAt(CellColumn, SpeedRow, s.SchemeYellow, s.SchemeBlue,
                   CellRow([&](int k) { return turn.speeds[static_cast<std::size_t>(k)]; }));
    screen.WriteAt(CellColumn, MovingRow, s.SchemeYellow, s.SchemeBlue,
                   CellRow([&](int k) { return moving[static_cast<std::size_t>(k)]; }));
    DrawMovers(screen, s, movers);
}

}  // namespace kemi::movement
