// The odds of one volley at every range of a span, A-B: the odds engine run
// for each range, with what the ranges share worked out once (ranges where
// every weapon of the order reads the same chart bracket have the same odds).
// Also the figures a player reads across a span: the 10th and 90th
// percentile of the damage, the ranges where a chart bracket begins, and a
// few round amounts of damage that fit the volley.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "rules/fire_order.h"
#include "rules/odds.h"

namespace kemi::combat {

struct RangeSpan {
    int from = 0;
    int to = 0;
    int Ranges() const { return to - from + 1; }
};

// A span word, "0-15": digits, a hyphen, digits, nothing else; nothing when
// the word is not of that form. Values too large read as MaxRange + 1.
std::optional<RangeSpan> ReadSpanWord(std::string_view word);
// A span that reads: 0 <= from <= to <= MaxRange.
bool SpanFits(RangeSpan span);

// What a script is told of the characters after the first 40 of an order
// (the page drops them without a word).
constexpr std::string_view LeftOutNotice = "Only the first 40 characters of a fire order count; this was left out:";
// The notice of a span whose ranges run the wrong way, before its word.
constexpr std::string_view BackwardSpanNotice = "A span of ranges goes from the nearer range to the further:  ";

struct SpanOrder {
    std::optional<RangeSpan> span;  // when the range word is a span, fitting or not
    // The order as read: with a span, its range is the span's first and its
    // entries and problems are those of the words after the span; a span
    // that does not fit is its only problem (a range problem) and nothing
    // after it is read. Any other range word: as ParseFireOrder reads it.
    FireOrder order;
    std::string leftOut;  // what came after the first 40 characters
};

// The notice of an order with more than MaxOddsShots shots.
std::string TooManyShotsNotice(std::int64_t shots);
// The volley as the chart's title names it: "2 P1, 1 P2, 4 DI".
std::string VolleyName(std::span<const FireEntry> entries);

// Reads a fire order whose range word may be a span, "0-15 2P1 P2 4 DI",
// by the fire order's rules: its first 40 characters count, in upper case;
// codes are looked up in charts.
SpanOrder ReadSpanOrder(std::string_view typed, const ChartTable& charts = BuiltInCharts());

// The most --at-least amounts a span is worked out for, and the largest one.
constexpr std::size_t MaxAmounts = 4;
constexpr int MaxAmount = 99999;

struct SpanRow {
    VolleyOdds odds;             // as OddsOf gives it at this range
    std::int64_t low = 0;        // the 10th percentile of the damage
    std::int64_t high = 0;       // the 90th percentile
    std::vector<double> atLeast;  // the chance of at least each amount of the span
    // The entries (indexes into the order) that fire and whose chart
    // bracket begins at this range; none at range 0, where every chart begins.
    std::vector<std::size_t> changes;
    // Whether every weapon reads the same bracket here as one range nearer.
    bool sameAsNearer = false;
};

struct SpanOdds {
    RangeSpan span;
    OddsStatus status = OddsStatus::Exact;
    std::int64_t shots = 0;
    int shotLimit = MaxOddsShots;
    std::vector<int> amounts;   // ascending
    std::vector<SpanRow> rows;  // from..to; empty unless the status is Exact
};

// The odds of the entries (weapons of charts) at every range of the span,
// and the chance of at least each amount (ascending, each 1..MaxAmount; none
// given: RoundAmounts).
SpanOdds OddsOver(RangeSpan span, std::span<const OddsEntry> entries, std::span<const int> amounts = {},
                  const ChartTable& charts = BuiltInCharts());

// The chance of at least k damage (1 for k <= 0, 0 above the most).
double ChanceOfAtLeast(const VolleyOdds& odds, std::int64_t k);
// The p-th quantile of the damage (0 < p < 1): the least d whose chance of
// d or less is at least p.
std::int64_t DamagePercentile(const VolleyOdds& odds, double p);
// Three round amounts: a step of 1, 2 or 5 times a power of ten, its double
// and its triple, the largest step whose triple is not above the largest
// 90th percentile of the rows (1, 2, 3 for a volley that does little).
std::vector<int> RoundAmounts(std::span<const SpanRow> rows);

}  // namespace kemi::combat
