// The Odds panel's answer, natively: JSON that a real parser reads, with the
// span's figures (in the list beside it) as the odds engine gives them and
// the command line's problems, whatever the player types into the field.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "rules/chart_file.h"
#include "rules/fire_order.h"
#include "rules/odds_plot.h"
#include "rules/odds_span.h"
#include "web/odds_panel.h"
#include "web/page_charts.h"

namespace kemi::test {
namespace {

using nlohmann::json;

// The same text goes to the quick count and to the full answer, and both must name the same number
// of shots. The texts run from mixed case and blanks through an empty and an unknown order to very
// large counts.
TEST(OddsPanel, TheShotsOfAnOrderAreThoseItsAnswerWorksOut) {
    for (const char* weapons : {"2p1 p2 4 di", "999TR 1D", "", "xx", "10P1 10P2 10DI 10TR 10P4", "5000TR"}) {
        SCOPED_TRACE(weapons);
        // json::parse throws on malformed text, so an answer that is not JSON fails here before
        // its count is compared.
        const json answer = json::parse(web::OddsPanel(weapons, 0, 5, combat::BuiltInCharts()).json);
        EXPECT_EQ(web::OddsPanelShots(weapons, combat::BuiltInCharts()), answer.at("shots").get<std::int64_t>());
    }
    // A fixed number as well, since the loop would also pass if both functions were wrong alike.
    // The 1D adds nothing to the 999.
    EXPECT_EQ(web::OddsPanelShots("999TR 1D", combat::BuiltInCharts()), 999);
}

// The test builds the same order by hand, runs the engine over the same span and holds every row
// of the answer against it.
TEST(OddsPanel, EachRangesFiguresAreTheEnginesAndTheChartIsThePlots) {
    const web::OddsPanelAnswer answer = web::OddsPanel("2p1 p2 4 di", 0, 30, combat::BuiltInCharts());
    const json a = json::parse(answer.json);
    // A figure is its place in the list beside the text.
    auto figure = [&](const json& place) { return answer.figures.at(place.get<std::size_t>()); };
    EXPECT_EQ(a.at("from"), 0);
    EXPECT_EQ(a.at("to"), 30);
    // 2 P1, 1 P2 (no count typed means one) and 4 DI: 2 + 1 + 4 = 7.
    EXPECT_EQ(a.at("shots"), 7);
    EXPECT_EQ(a.at("problems"), json::array());
    // The parser wants a range in front of the weapons, while the panel takes its span apart from
    // the text. The 0 only fills that place, as the span is given to OddsOver below.
    const combat::FireOrder order = combat::ParseFireOrder("0 2P1 P2 4 DI");
    std::vector<combat::OddsEntry> entries;
    for (const combat::FireEntry& e : order.entries) entries.push_back({e.weapon, e.count});
    const combat::SpanOdds span = combat::OddsOver({0, 30}, entries);
    EXPECT_EQ(a.at("amounts"), json(span.amounts));
    // Both ends of the span count, so 0 to 30 is 31 rows. The assertion stops the test before the
    // loop reads rows that are not there.
    ASSERT_EQ(a.at("ranges").size(), 31u);
    for (std::size_t r = 0; r < 31; ++r) {
        const json& row = a.at("ranges").at(r);
        const combat::SpanRow& expected = span.rows[r];
        EXPECT_EQ(row.at("range"), expected.odds.range);
        // The figures travel as numbers in the list, not as digits in the text, so they can be
        // compared exactly, without a tolerance.
        EXPECT_EQ(figure(row.at("expected_damage")), expected.odds.expectedDamage);
        EXPECT_EQ(figure(row.at("sd")), expected.odds.sd);
        EXPECT_EQ(figure(row.at("no_damage")), expected.odds.noDamage);
        // The percentiles stand in the JSON themselves. Looking them up through figure() would
        // read them as places in the list.
        EXPECT_EQ(row.at("percentile_10"), expected.low);
        EXPECT_EQ(row.at("percentile_90"), expected.high);
        ASSERT_EQ(row.at("at_least").size(), expected.atLeast.size());
        for (std::size_t k = 0; k < expected.atLeast.size(); ++k)
            EXPECT_EQ(figure(row.at("at_least").at(k)), expected.atLeast[k]);
        // The entries keep the order in which they were typed, so place 2 is the DI.
        ASSERT_EQ(row.at("entries").size(), 3u);
        EXPECT_EQ(row.at("entries").at(2).at("code"), "DI");
        EXPECT_EQ(figure(row.at("entries").at(2).at("hit_chance")), expected.odds.entries[2].hitChance);
        EXPECT_EQ(figure(row.at("entries").at(2).at("expected_hits")), expected.odds.entries[2].expectedHits);
    }
    // The span starts at 0, so the row's place is its range: this is range 9.
    EXPECT_EQ(a.at("ranges").at(9).at("changes"), json::parse(R"(["P1","P2","DI"])"));
    // The plot's heading is the order written out afresh, with a count even for the single P2 and
    // not as the player typed it.
    EXPECT_EQ(a.at("svg"), combat::OddsPlotSvg(span, "2 P1, 1 P2, 4 DI"));
}

// Covers input that could break the JSON, spans and orders that are refused, and text far too
// long, each with the message that comes first.
TEST(OddsPanel, WhatIsTypedComesBackAsTextThatJsonReads) {
    struct Case {
        std::string weapons;
        int from, to;
        std::string message;  // of the first problem
        // True when the answer still has its ranges and its plot in spite of the problem.
        bool figures;
    };
    // A stray or overlong text leaves the P1 before it usable, so figures still come. A bad span
    // or too many shots leaves nothing to work out, so there are none.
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
        const json a = json::parse(web::OddsPanel(c.weapons, c.from, c.to, combat::BuiltInCharts()).json);
        ASSERT_FALSE(a.at("problems").empty());
        EXPECT_EQ(a.at("problems").at(0).at("message"), c.message);
        // The quoted text is kept to 80 bytes even when 100000 characters were typed, so the
        // answer does not grow with the input.
        EXPECT_LE(a.at("problems").at(0).at("text").get<std::string>().size(), 80u);
        EXPECT_EQ(a.at("ranges").empty(), !c.figures);
        EXPECT_EQ(a.at("svg").get<std::string>().empty(), !c.figures);
    }
    const json odd = json::parse(web::OddsPanel("P1 \"X\\ \x01", 0, 3, combat::BuiltInCharts()).json);
    // Only the word itself is quoted, a quotation mark, X and a backslash. It ends at the blank,
    // so the control character after it is not part of it.
    EXPECT_EQ(odd.at("problems").at(0).at("text"), "\"X\\");
    const json longer = json::parse(web::OddsPanel("P1 " + std::string(100000, 'P'), 0, 3, combat::BuiltInCharts()).json);
    // The whole order is 100007 characters. 40 of them count and 80 of the rest are quoted in the
    // problem's text, so 99887 remain to be reported as a number.
    EXPECT_EQ(longer.at("problems").at(0).at("left_out"), 100000u + 3 + 4 - 40 - 80);  // "0-3 " and "P1 " before them
}

// Read as binary so that the line ends reach the parser as they are in the file. If the file
// cannot be opened the result is an empty string, and the tests that use it fail on their own
// expectations.
std::string SampleCharts() {
    std::ifstream file(std::string(KEMI_SOURCE_DIR) + "/data/charts-sample.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(OddsPanel, AChartFilesWeaponsAreWorkedOutWithTheChartsInForce) {
    const combat::ChartTable charts = combat::ChartsFromFile("charts-sample.txt", SampleCharts()).table;
    const web::OddsPanelAnswer answer = web::OddsPanel("2ic qs p3", 0, 20, charts);
    const json a = json::parse(answer.json);
    EXPECT_EQ(a.at("problems"), json::array());
    // 2 IC, 1 QS and 1 P3 make 4. The count needs the same charts as the answer, for IC is unknown
    // to the built-in ones.
    EXPECT_EQ(web::OddsPanelShots("2ic qs p3", charts), 4);
    EXPECT_EQ(a.at("shots"), 4);
    const combat::FireOrder order = combat::ParseFireOrder("0 2IC QS P3", charts);
    // Makes sure the hand-built order has all three weapons. Otherwise the engine's figures below
    // would be for a shorter order.
    ASSERT_EQ(order.entries.size(), 3u);
    std::vector<combat::OddsEntry> entries;
    for (const combat::FireEntry& e : order.entries) entries.push_back({e.weapon, e.count});
    // The charts must be passed here as well as to the parser, or the engine would not work from
    // the table that the panel was given.
    const combat::SpanOdds span = combat::OddsOver({0, 20}, entries, {}, charts);
    ASSERT_EQ(a.at("ranges").size(), 21u);
    for (std::size_t r = 0; r < 21; ++r)
        EXPECT_EQ(answer.figures.at(a.at("ranges").at(r).at("expected_damage").get<std::size_t>()),
                  span.rows[r].odds.expectedDamage);
    // The house rule's Phaser 3 still scores at range 20; the built-in one does not.
    const json p3 = json::parse(web::OddsPanel("P3", 20, 20, charts).json);
    // From 20 to 20 is a span of a single range, so its only row is at place 0.
    const json builtIn = json::parse(web::OddsPanel("P3", 20, 20, combat::BuiltInCharts()).json);
    EXPECT_GT(p3.at("ranges").at(0).at("percentile_90"), 0);
    EXPECT_EQ(builtIn.at("ranges").at(0).at("percentile_90"), 0);
    // Without the file its weapons are unknown.
    EXPECT_EQ(json::parse(web::OddsPanel("IC", 0, 3, combat::BuiltInCharts()).json).at("problems").at(0).at("text"),
              "IC");
}

TEST(PageCharts, SaysWhatTheFileAddsAndReplacesOrEveryProblem) {
    const json good = json::parse(web::PageCharts(combat::ChartsFromFile("charts-sample.txt", SampleCharts())));
    // Objects compare equal whatever the order of their keys, but the order inside each list
    // counts.
    EXPECT_EQ(good, json::parse(R"({"problems":[],"added":["IC","QS"],"replaced":["P3"],
        "notices":["P3: the chart from charts-sample.txt replaces the built-in one"]})"));

    // The header names six die faces, but the row for range 0 has seven figures after it.
    const std::string bad = "P1  Phaser 1: one die, damage per roll\n     range 1 2 3 4 5 6\n 0 9 9 9 9 9 9 9\n";
    // The quotation marks in the file's name show that names are escaped on their way into the
    // JSON.
    const combat::ChartsInForce refused = combat::ChartsFromFile("bad \"1\".txt", bad);
    const json said = json::parse(web::PageCharts(refused));
    ASSERT_EQ(said.at("problems").size(), 2u);
    for (std::size_t i = 0; i < refused.problems.size(); ++i) EXPECT_EQ(said.at("problems").at(i), refused.problems[i]);
    EXPECT_EQ(said.at("notices"), json(refused.notices));
    // A refused file leaves both lists empty, though its text names a P1 chart.
    EXPECT_EQ(said.at("added"), json::array());
    EXPECT_EQ(said.at("replaced"), json::array());

    // With nothing loaded the four lists are still there and empty, rather than missing or null.
    EXPECT_EQ(json::parse(web::PageCharts({})), json::parse(R"({"problems":[],"notices":[],"added":[],"replaced":[]})"));
}

}  // namespace
}  // namespace kemi::test
