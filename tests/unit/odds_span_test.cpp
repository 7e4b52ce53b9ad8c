// The odds over a span of ranges: each range the same as the odds engine's
// own answer for it, the brackets marked where the published charts begin a
// row, the 10th and 90th percentiles against every roll of the dice counted
// out, the round amounts, the reading of a span word, the chart's points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rules/fire_order.h"
#include "rules/odds.h"
#include "rules/odds_plot.h"
#include "rules/odds_span.h"
#include "rules/volley.h"
#include "rules/weapons.h"
#include "text/echo.h"
#include "support/published_charts.h"

namespace kemi::test {
namespace {

using namespace combat;

// Holds the odds over a span of ranges against other ways to the same figures: the odds of a
// single range, the published charts, and a count of every roll. Weapon lists pass through the
// fire order's own parser, with a 0 put in front as the range word it expects; the ranges tested
// come from the span given to OddsOver. Its rows are compared one at a time, and the same rows
// later feed the chart, whose points are read back out of the SVG text. Reading a span as typed
// and shortening a long text are tested apart from that.
std::vector<OddsEntry> Entries(const std::string& weapons) {
    const FireOrder order = ParseFireOrder("0 " + weapons);
    std::vector<OddsEntry> entries;
    for (const FireEntry& entry : order.entries) entries.push_back({entry.weapon, entry.count});
    return entries;
}

// Figures are compared for exact equality, without a tolerance, so a span that adds up its chances
// in another order than OddsOf may fail here. The ASSERT on the entry count guards the indexing
// below, but it leaves only this helper; the calling test goes on.
void ExpectSameOdds(const VolleyOdds& span, const VolleyOdds& single) {
    EXPECT_EQ(span.status, single.status);
    EXPECT_EQ(span.range, single.range);
    EXPECT_EQ(span.shots, single.shots);
    EXPECT_EQ(span.expectedDamage, single.expectedDamage);
    EXPECT_EQ(span.sd, single.sd);
    EXPECT_EQ(span.noDamage, single.noDamage);
    EXPECT_EQ(span.atLeast, single.atLeast);
    ASSERT_EQ(span.entries.size(), single.entries.size());
    for (std::size_t e = 0; e < span.entries.size(); ++e) {
        EXPECT_EQ(span.entries[e].hitChance, single.entries[e].hitChance);
        EXPECT_EQ(span.entries[e].expectedHits, single.entries[e].expectedHits);
        EXPECT_EQ(span.entries[e].expectedDamage, single.entries[e].expectedDamage);
    }
}

TEST(OddsSpan, EveryRangeIsTheEnginesAnswerForThatRange) {
    for (const std::string weapons : {"2P1 P2 4 DI", "P4 TR HB ADD 0FB", "3PT 2HBO"}) {
        SCOPED_TRACE(weapons);
        const std::vector<OddsEntry> entries = Entries(weapons);
        const SpanOdds span = OddsOver({0, 100}, entries, std::vector<int>{1, 10, 25});
        ASSERT_EQ(span.status, OddsStatus::Exact);
        // Both ends belong to the span, so 0 to 100 is 101 rows, and a row's index equals its
        // range only because the span starts at 0.
        ASSERT_EQ(span.rows.size(), 101u);
        for (int range = 0; range <= 100; ++range) {
            SCOPED_TRACE(range);
            const SpanRow& row = span.rows[static_cast<std::size_t>(range)];
            const VolleyOdds single = OddsOf(range, entries);
            ExpectSameOdds(row.odds, single);
            ASSERT_EQ(row.atLeast.size(), 3u);
            // The single answer's atLeast ends at the most damage possible. An amount beyond that
            // has chance 0 and must not be used as an index.
            EXPECT_EQ(row.atLeast[0], single.MaxDamage() >= 1 ? single.atLeast[1] : 0.0);
            EXPECT_EQ(row.atLeast[1], single.MaxDamage() >= 10 ? single.atLeast[10] : 0.0);
            EXPECT_EQ(row.atLeast[2], single.MaxDamage() >= 25 ? single.atLeast[25] : 0.0);
        }
    }
    // A part of the span: the same rows.
    const std::vector<OddsEntry> entries = Entries("2P1 P2 4 DI");
    const SpanOdds part = OddsOver({7, 12}, entries);
    ASSERT_EQ(part.rows.size(), 6u);
    for (const SpanRow& row : part.rows) ExpectSameOdds(row.odds, OddsOf(row.odds.range, entries));
    // The first row has no nearer row within the span to be compared with, so it can't be marked
    // as the same.
    EXPECT_FALSE(part.rows.front().sameAsNearer);
}

TEST(OddsSpan, ABracketIsMarkedWhereThePublishedChartBeginsARow) {
    const auto published = ReadPublishedCharts(std::string(KEMI_TEST_DATA) + "/weapon-charts.md");
    // The count is checked first, because a loop over too few charts would pass without having
    // tested the rest.
    ASSERT_EQ(published.size(), 21u);
    for (const auto& [number, chart] : published) {
        SCOPED_TRACE(chart.code);
        // A bracket that starts at range 0 is left out, as there is no nearer range for it to
        // differ from; one that starts beyond MaxRange lies outside the span.
        std::set<int> begins;
        for (const RangeBracket& bracket : chart.used)
            if (bracket.minRange > 0 && bracket.minRange <= MaxRange) begins.insert(bracket.minRange);
        const std::vector<OddsEntry> entries = {{WeaponNumber(chart.code.c_str()), 2}};
        const SpanOdds span = OddsOver({0, 100}, entries);
        for (const SpanRow& row : span.rows) {
            const bool marked = !row.changes.empty();
            // The comparison works both ways: a missing mark fails, and so does a mark within a
            // bracket.
            EXPECT_EQ(marked, begins.count(row.odds.range) == 1) << "range " << row.odds.range;
            if (marked) {
                EXPECT_EQ(row.changes, std::vector<std::size_t>{0});
            }
        }
    }
    // An entry that fires nothing marks nothing; the others still mark theirs.
    const SpanOdds span = OddsOver({0, 20}, Entries("0P1 DI"));
    for (const SpanRow& row : span.rows) {
        const bool diBegins = row.odds.range == 1 || row.odds.range == 2 || row.odds.range == 3 ||
                              row.odds.range == 5 || row.odds.range == 9 || row.odds.range == 16;
        // The mark is the entry's position in the order. 0P1 fires nothing but still holds
        // position 0, so DI is marked as 1.
        EXPECT_EQ(row.changes, diBegins ? std::vector<std::size_t>{1} : std::vector<std::size_t>{})
            << row.odds.range;
    }
}

// Every roll of every die of the order, each fired through the volley's own
// resolution: how many ways each damage comes up.
std::map<int, std::uint64_t> CountedDamage(int range, const std::string& weapons) {
    const FireOrder order = ParseFireOrder(std::to_string(range) + " " + weapons);
    int dice = 0;
    // A weapon may roll more than one die a shot, so the dice are counted by its rule and not by
    // shots.
    for (const FireEntry& entry : order.entries) dice += entry.count * Weapon(entry.weapon).rule.dice;
    std::map<int, std::uint64_t> ways;
    std::vector<int> faces(static_cast<std::size_t>(dice), 1);
    for (;;) {
        std::size_t next = 0;
        // The volley draws its dice from this list in order. Through at(), a volley that asked for
        // more dice than were counted would throw instead of reading past the end.
        const Volley volley = ResolveVolley(range, order.entries, [&] { return faces.at(next++); });
        ++ways[volley.totalDamage];
        // Steps the faces like an odometer: leading sixes go back to 1 and the next die moves up,
        // so 6, 3 becomes 1, 4. When every die was a six, all combinations have been seen.
        std::size_t i = 0;
        while (i < faces.size() && faces[i] == 6) faces[i++] = 1;
        if (i == faces.size()) break;
        ++faces[i];
    }
    return ways;
}

// The least d with at least p of all the ways at d or below (p in tenths).
int CountedPercentile(const std::map<int, std::uint64_t>& ways, int tenths) {
    // The map is ordered by damage, so below is a running total from the least damage up. Whole
    // numbers keep the comparison free of rounding: of 36 ways, one tenth is reached at the 4th,
    // since 40 >= 36, and nine tenths at the 33rd, since 330 >= 324.
    std::uint64_t all = 0, below = 0;
    for (const auto& [damage, n] : ways) all += n;
    for (const auto& [damage, n] : ways) {
        below += n;
        if (below * 10 >= all * static_cast<std::uint64_t>(tenths)) return damage;
    }
    return ways.rbegin()->first;
}

TEST(OddsSpan, ThePercentileBandIsThatOfEveryRollCountedOut) {
    // Keep these orders short: the count grows sixfold with each die and is repeated for 31
    // ranges. 2P1 P2 HB is five dice, as a hellbore rolls two, and so 7776 volleys a range.
    for (const std::string weapons : {"2P1 P2 HB", "3DI PT5", "P3 TR FBO"}) {
        const std::vector<OddsEntry> entries = Entries(weapons);
        const SpanOdds span = OddsOver({0, 30}, entries);
        for (const SpanRow& row : span.rows) {
            SCOPED_TRACE(weapons + " at range " + std::to_string(row.odds.range));
            const auto ways = CountedDamage(row.odds.range, weapons);
            EXPECT_EQ(row.low, CountedPercentile(ways, 1));
            EXPECT_EQ(row.high, CountedPercentile(ways, 9));
            EXPECT_LE(row.low, row.high);
        }
    }
}

TEST(OddsSpan, RoundAmountsFitTheVolley) {
    struct Case {
        std::string weapons;
        RangeSpan span;
        std::vector<int> amounts;
    };
    // The amounts are a step and its double and triple, the step growing with what the volley can
    // do within the span. It doesn't drop below 1, even for an order that fires nothing.
    const std::vector<Case> cases = {
        {"2P1 P2 4 DI", {0, 15}, {10, 20, 30}},      // at best 26 to 37
        {"P3", {0, 30}, {1, 2, 3}},                  // at most 4
        {"0P1", {0, 5}, {1, 2, 3}},                  // nothing at all
        {"1000TR", {0, 30}, {5000, 10000, 15000}},   // about 18,000 at range 0
        {"10P4", {20, 40}, {5, 10, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapons);
        EXPECT_EQ(OddsOver(c.span, Entries(c.weapons)).amounts, c.amounts);
    }
    // Amounts handed in by the caller are kept as given, with no rounding and no fitting to the
    // volley.
    EXPECT_EQ(OddsOver({0, 15}, Entries("P1"), std::vector<int>{4, 7}).amounts, (std::vector<int>{4, 7}));
}

TEST(OddsSpan, ASpanWordAndWhatIsRefused) {
    struct Case {
        std::string word;
        bool isSpan;
        RangeSpan span;
        bool fits;
    };
    // Form and range are judged apart: 15-0 and 0-101 read as spans but don't fit. A number too
    // long for an int comes back as 101, just past the limit, so it is refused without
    // overflowing. The last word ends in a letter O, not a zero.
    const std::vector<Case> cases = {
        {"0-15", true, {0, 15}, true},     {"7-7", true, {7, 7}, true},
        {"000-100", true, {0, 100}, true}, {"15-0", true, {15, 0}, false},
        {"0-101", true, {0, 101}, false},  {"0-99999999999999999999", true, {0, 101}, false},
        {"-5", false, {}, false},          {"5-", false, {}, false},
        {"0--3", false, {}, false},        {"1-2-3", false, {}, false},
        {"+1-3", false, {}, false},        {"10", false, {}, false},
        {"0-1O", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const auto span = ReadSpanWord(c.word);
        ASSERT_EQ(span.has_value(), c.isSpan);
        if (!span) continue;
        EXPECT_EQ(span->from, c.span.from);
        EXPECT_EQ(span->to, c.span.to);
        EXPECT_EQ(SpanFits(*span), c.fits);
    }
    // A refused span: nothing is worked out, and the order's words after it are not read.
    EXPECT_EQ(OddsOver({15, 0}, Entries("P1")).status, OddsStatus::BadOrder);
    // The order is refused as a whole: one shot over a thousand leaves no rows, not even for part
    // of the span.
    EXPECT_EQ(OddsOver({0, 5}, Entries("1001P1")).status, OddsStatus::TooManyShots);
    EXPECT_TRUE(OddsOver({0, 5}, Entries("1001P1")).rows.empty());
    const SpanOrder backward = ReadSpanOrder("15-0 P1 XX");
    EXPECT_FALSE(backward.order.range.has_value());
    EXPECT_TRUE(backward.order.entries.empty());
    // A single problem shows that XX was not looked at; it would have added a second one.
    ASSERT_EQ(backward.order.problems.size(), 1u);
    EXPECT_EQ(backward.order.problems[0].message, "A span of ranges goes from the nearer range to the further:  15-0");
    const SpanOrder far = ReadSpanOrder("0-150 P1");
    ASSERT_EQ(far.order.problems.size(), 1u);
    EXPECT_EQ(far.order.problems[0].message, "This program has a maximum range of 100 hexes");
    // The words after a span read as after a range, and the order counts 40 characters.
    const SpanOrder read = ReadSpanOrder("0-15 2p1 p2 xx 4 di" + std::string(30, ' ') + "P4");
    ASSERT_TRUE(read.span.has_value());
    // The order has room for one range only and takes the span's nearer end.
    EXPECT_EQ(read.order.range, 0);
    ASSERT_EQ(read.order.entries.size(), 3u);
    EXPECT_EQ(read.order.entries[2].code, "DI");
    ASSERT_EQ(read.order.problems.size(), 1u);
    // The word was typed as xx but is reported in capitals.
    EXPECT_EQ(read.order.problems[0].asTyped, "XX");
    // The typed words are 19 characters, so 21 of the 30 blanks fit within the 40. The other 9 and
    // the P4 are handed back as left out and give no entry.
    EXPECT_EQ(read.leftOut, std::string(9, ' ') + "P4");
    // Any other range word: as the fire order reads it.
    EXPECT_EQ(ReadSpanOrder("9PH P1").order.problems.at(0).message, "Invalid range value:  9PH");
    EXPECT_FALSE(ReadSpanOrder("10 P1").span.has_value());
}

// The numbers of a points attribute.
std::vector<std::pair<double, double>> Points(const std::string& svg, const std::string& after) {
    // The search for the attribute starts at the marker, so the marker must stand before the
    // points of its own element. The 8 skips the length of points=" itself.
    const std::size_t at = svg.find("points=\"", svg.find(after));
    std::istringstream in(svg.substr(at + 8, svg.find('"', at + 8) - at - 8));
    std::vector<std::pair<double, double>> points;
    for (std::string pair; in >> pair;) {
        const std::size_t comma = pair.find(',');
        points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
    }
    return points;
}

TEST(OddsPlot, TheChartsLinesHoldTheSpansFigures) {
    const SpanOdds span = OddsOver({0, 30}, Entries("2P1 P2 4 DI"));
    const std::string svg = OddsPlotSvg(span, "2 P1, 1 P2, 4 DI");
    const PlotFrame f = FrameOf(span);
    EXPECT_LT(svg.size(), 12000u);
    const auto expected = Points(svg, "id=\"expected\"");
    ASSERT_EQ(expected.size(), 31u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Rounding to a tenth moves a point by at most 0.05; the further 0.0001 allows for
        // floating-point error.
        EXPECT_NEAR(expected[i].first, f.x0 + f.dx * static_cast<double>(i), 0.0501);  // a tenth, rounded
        EXPECT_NEAR(expected[i].second, f.y0 + f.dy * span.rows[i].odds.expectedDamage, 0.0501);  // a tenth, rounded
    }
    const auto band = Points(svg, "id=\"band\"");
    // The band is one closed outline: 31 high points going out, then 31 low points coming back.
    // The low end of range 0 is therefore point 61 and that of range 30 is point 31.
    ASSERT_EQ(band.size(), 62u);
    for (std::size_t i = 0; i < 31; ++i) {
        EXPECT_NEAR(band[i].second, f.y0 + f.dy * static_cast<double>(span.rows[i].high), 0.0501);  // a tenth, rounded
        EXPECT_NEAR(band[61 - i].second, f.y0 + f.dy * static_cast<double>(span.rows[i].low), 0.0501);  // a tenth, rounded
    }
    // 20 is the second of the span's amounts, hence atLeast[1]. These lines show chances, not
    // damage, and so have an origin and scale of their own, c0 and cdy.
    const auto atLeast20 = Points(svg, "data-damage=\"20\"");
    ASSERT_EQ(atLeast20.size(), 31u);
    for (std::size_t i = 0; i < 31; ++i)
        EXPECT_NEAR(atLeast20[i].second, f.c0 + f.cdy * span.rows[i].atLeast[1], 0.0501);  // a tenth, rounded
    // A title from outside is text, not markup.
    const std::string odd = OddsPlotSvg(span, "<b>&\"x\"</b>");
    // The title's angle brackets, ampersand and quotes must all come out as entities, or they
    // would end up as part of the SVG's markup.
    EXPECT_NE(odd.find("&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"), std::string::npos);
}

TEST(Echo, ALongTextIsNamedByItsFirstCharactersAndHowManyMore) {
    EXPECT_EQ(text::EchoOf("P1 P2").shown, "P1 P2");
    EXPECT_EQ(text::EchoOf("P1 P2").leftOut, 0u);
    // Exactly 80 characters is still shown whole; the cut begins with the 81st.
    const std::string exactly(80, 'x');
    EXPECT_EQ(text::EchoOf(exactly).shown, exactly);
    EXPECT_EQ(text::EchoOf(exactly).leftOut, 0u);
    const text::Echo long_ = text::EchoOf(std::string(130000, 'P'));
    EXPECT_EQ(long_.shown, std::string(80, 'P'));
    EXPECT_EQ(long_.leftOut, 129920u);
    EXPECT_EQ(text::EchoText(long_), std::string(80, 'P') + " ... (and 129920 more characters)");
    // Whole UTF-8 characters: 79 blanks, then "é" (two bytes) is the 80th.
    const text::Echo accented = text::EchoOf(std::string(79, ' ') + "\xC3\xA9\xC3\xA9");
    // The 80 characters shown are 81 bytes here. A cut by bytes would split the first é, and
    // leftOut likewise counts the second one as 1, not 2.
    EXPECT_EQ(accented.shown, std::string(79, ' ') + "\xC3\xA9");
    EXPECT_EQ(accented.leftOut, 1u);
}

}  // namespace
}  // namespace kemi::test
