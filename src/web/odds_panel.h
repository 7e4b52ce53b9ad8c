// The web page's Odds panel asks the core for a volley's odds over a span of
// ranges: the weapons as typed (without the range), the span, and back one
// JSON text with the chart (the same SVG as --plot), each range's figures and
// the problems, in the words of the command line's answer. The figures that
// are not whole numbers travel beside the text, as doubles: the JSON holds
// their places in that list (so the page's build needs no formatting of
// floating-point numbers, and the page reads them to the last bit).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/weapons.h"

namespace kemi::web {

struct OddsPanelAnswer {
    std::string json;
    std::vector<double> figures;
};

// {"from": 0, "to": 30, "shots": 7, "amounts": [10, 20, 30],
//  "ranges": [{"range": 0, "expected_damage": .., "sd": .., "no_damage": ..,
//              "percentile_10": .., "percentile_90": .., "at_least": [..],
//              "changes": ["P1"], "entries": [{"count": 2, "code": "P1",
//              "hit_chance": .., "expected_hits": .., "expected_damage": ..}]}],
//  "problems": [{"message": .., "text": .., "left_out": 0}], "svg": "<svg ..."}
// The weapons are read as the words after the range of a fire order (the
// span stands in the range's place), with the charts in force; ranges and
// svg are empty when nothing could be worked out. expected_damage, sd,
// no_damage, hit_chance, expected_hits and the chances of at_least are
// places in figures.
OddsPanelAnswer OddsPanel(std::string_view weapons, int from, int to, const combat::ChartTable& charts);

// The shots of the weapons as OddsPanel reads them (what its work grows
// with), without working anything out: the page decides by it where the
// odds are worked out.
std::int64_t OddsPanelShots(std::string_view weapons, const combat::ChartTable& charts);

}  // namespace kemi::web
