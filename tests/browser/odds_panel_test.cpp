// The Odds panel's answer, natively: JSON that a real parser reads, with the
// span's figures as the odds engine gives them and the command line's
// problems, whatever the player types into the field.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "combat/fire_order.h"
#include "combat/odds_plot.h"
#include "combat/odds_span.h"
#include "web/odds_panel.h"

namespace kemi::test {
namespace {

using nlohmann::json;

TEST(OddsPanel, EachRangesFiguresAreTheEnginesAndTheChartIsThePlots) {
    const json a = json::parse(web::OddsPanelJson("2p1 p2 4 di", 0, 30));
    EXPECT_EQ(a.at("from"), 0);
    EXPECT_EQ(a.at("to"), 30);
    EXPECT_EQ(a.at("shots"), 7);
    EXPECT_EQ(a.at("problems"), json::array());
    const combat::FireOrder order = combat::ParseFireOrder("0 2P1 P2 4 DI");
    std::vector<combat::OddsEntry> entries;
    for (const combat::FireEntry& e : order.entries) entries.push_back({e.weapon, e.count});
    const combat::SpanOdds span = combat::OddsOver({0, 30}, entries);
    EXPECT_EQ(a.at("amounts"), json(span.amounts));
    ASSERT_EQ(a.at("ranges").size(), 31u);
    for (std::size_t r = 0; r < 31; ++r) {
        const json& row = a.at("ranges").at(r);
        const combat::SpanRow& expected = span.rows[r];
        EXPECT_EQ(row.at("range"), expected.odds.range);
        EXPECT_EQ(row.at("expected_damage").get<double>(), expected.odds.expectedDamage);
        EXPECT_EQ(row.at("sd").get<double>(), expected.odds.sd);
        EXPECT_EQ(row.at("no_damage").get<double>(), expected.odds.noDamage);
        EXPECT_EQ(row.at("percentile_10"), expected.low);
        EXPECT_EQ(row.at("percentile_90"), expected.high);
        EXPECT_EQ(row.at("at_least").get<std::vector<double>>(), expected.atLeast);
        ASSERT_EQ(row.at("entries").size(), 3u);
        EXPECT_EQ(row.at("entries").at(2).at("code"), "DI");
        EXPECT_EQ(row.at("entries").at(2).at("hit_chance").get<double>(), expected.odds.entries[2].hitChance);
    }
    EXPECT_EQ(a.at("ranges").at(9).at("changes"), json::parse(R"(["P1","P2","DI"])"));
    EXPECT_EQ(a.at("svg"), combat::OddsPlotSvg(span, "2 P1, 1 P2, 4 DI"));
}

TEST(OddsPanel, WhatIsTypedComesBackAsTextThatJsonReads) {
    struct Case {
        std::string weapons;
        int from, to;
        std::string message;  // of the first problem
        bool figures;
    };
    const std::vector<Case> cases = {
        {"P1 \"X\\ \x01", 0, 30, "Unrecognized weapon in firing list:", true},
        {"P1", 20, 10, "A span of ranges goes from the nearer range to the further:  20-10", false},
        {"P1", 0, 300, "This program has a maximum range of 100 hexes", false},
        {"P1", -1, 30, "Invalid range value:  -1-30", false},
        {"1001P1", 0, 30, "The odds are worked out for at most 1000 shots in all; this order has 1001.", false},
        {"P1 " + std::string(100000, 'P'), 0, 30, "Only the first 40 characters of a fire order count; this was left out:",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const json a = json::parse(web::OddsPanelJson(c.weapons, c.from, c.to));
        ASSERT_FALSE(a.at("problems").empty());
        EXPECT_EQ(a.at("problems").at(0).at("message"), c.message);
        EXPECT_LE(a.at("problems").at(0).at("text").get<std::string>().size(), 80u);
        EXPECT_EQ(a.at("ranges").empty(), !c.figures);
        EXPECT_EQ(a.at("svg").get<std::string>().empty(), !c.figures);
    }
    const json odd = json::parse(web::OddsPanelJson("P1 \"X\\ \x01", 0, 3));
    EXPECT_EQ(odd.at("problems").at(0).at("text"), "\"X\\");
    EXPECT_EQ(json::parse(web::OddsPanelJson("P1 " + std::string(100000, 'P'), 0, 3)).at("problems").at(0).at("left_out"),
              100000u + 3 + 4 - 40 - 80);  // "0-3 " and "P1 " before them
}

}  // namespace
}  // namespace kemi::test
