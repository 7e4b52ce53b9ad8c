/*
 * Reads a fire order whose first word may be a span of ranges such as 3-10, and works out the
 * volley's odds at each range of that span. ReadSpanOrder takes the span off the front and leaves
 * the other words to ParseFireOrder. OddsOver then walks outward from the nearest range, calling
 * OddsOf afresh where a weapon's bracket changes and otherwise copying the row before. The
 * at-least chances come in a last pass, because the amounts may be chosen from the finished rows.
 */
#include "rules/odds_span.h"

#include <algorithm>

#include "rules/fire_order.h"
#include "rules/weapons.h"

namespace kemi::combat {

// The span's helpers, in a namespace of their own (the web build names it:
// none of it ever waits).
namespace span_detail {

// Digits only, held at MaxRange + 1 once they pass it.
std::optional<int> RangeDigits(std::string_view text) {
    // A missing end, as in "-5" or "5-", makes the word no span at all.
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        // Held at each digit, so that a long run of digits cannot overflow the int and still ends
        // above MaxRange, where SpanFits refuses it.
        value = std::min(MaxRange + 1, value * 10 + (c - '0'));
    }
    return value;
}

// Entries with a count of 0 are compared too; at worst that costs a recalculation, never a wrong
// copy.
bool SameBrackets(std::span<const OddsEntry> entries, int a, int b, const ChartTable& charts) {
    return std::all_of(entries.begin(), entries.end(), [&](const OddsEntry& entry) {
        return BracketFor(entry.weapon, a, charts) == BracketFor(entry.weapon, b, charts);
    });
}

std::vector<std::size_t> ChangesAt(std::span<const OddsEntry> entries, int range, const ChartTable& charts) {
    std::vector<std::size_t> changes;
    if (range == 0) return changes;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (entries[e].count == 0) continue;  // fires nothing
        const int bracket = BracketFor(entries[e].weapon, range, charts);
        // Brackets are numbered from 1, the array from 0.
        if (Weapon(entries[e].weapon, charts).brackets[static_cast<std::size_t>(bracket - 1)].minRange == range)
            changes.push_back(e);
    }
    return changes;
}

}  // namespace span_detail

using namespace span_detail;

std::optional<RangeSpan> ReadSpanWord(std::string_view word) {
    // Split at the first dash: "3-5-7" leaves "5-7" as the far end, which RangeDigits refuses. A
    // backward span such as 9-3 is still returned, so that ReadSpanOrder can report it.
    const std::size_t dash = word.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<int> from = RangeDigits(word.substr(0, dash));
    const std::optional<int> to = RangeDigits(word.substr(dash + 1));
    if (!from || !to) return std::nullopt;
    return RangeSpan{*from, *to};
}

std::string TooManyShotsNotice(std::int64_t shots) {
    return "The odds are worked out for at most " + std::to_string(MaxOddsShots) + " shots in all; this order has " +
           std::to_string(shots) + ".";
}

std::string VolleyName(std::span<const FireEntry> entries) {
    std::string name;
    for (const FireEntry& entry : entries)
        name += (name.empty() ? "" : ", ") + std::to_string(entry.count) + " " + entry.code;
    return name;
}

SpanOrder ReadSpanOrder(std::string_view typed, const ChartTable& charts) {
    SpanOrder read;
    if (typed.size() > FireOrderLength) read.leftOut = std::string(typed.substr(FireOrderLength));
    std::string rest(typed.substr(0, std::min(typed.size(), FireOrderLength)));
    const std::string word = NextWord(rest);
    read.span = ReadSpanWord(word);
    if (!read.span) {
        read.order = ParseFireOrder(typed, charts);
        return read;
    }
    if (!SpanFits(*read.span)) {
        // This parse serves for its line alone; its problems are dropped in favour of the one
        // about the span.
        read.order.line = ParseFireOrder(typed, charts).line;
        const bool tooFar = read.span->from > MaxRange || read.span->to > MaxRange;
        if (tooFar)
            read.order.problems.push_back({OrderProblem::Kind::RangeTooLarge,
                                           "This program has a maximum range of 100 hexes", word});
        else
            read.order.problems.push_back(
                {OrderProblem::Kind::InvalidRange, std::string(BackwardSpanNotice) + word, word});
        return read;
    }
    // The words after the span, read as the words after any range.
    const std::string line = ParseFireOrder(typed, charts).line;
    // The near end stands in for the span: "3-10 2 P1" is parsed as "3 2 P1". The line is then put
    // back from the parse of the typed text.
    read.order = ParseFireOrder(std::to_string(read.span->from) + " " + rest, charts);
    read.order.line = line;
    return read;
}

bool SpanFits(RangeSpan span) { return span.from >= 0 && span.from <= span.to && span.to <= MaxRange; }

double ChanceOfAtLeast(const VolleyOdds& odds, std::int64_t k) {
    // The two guards keep k inside atLeast, whose last index is MaxDamage().
    if (k <= 0) return 1.0;
    if (k > odds.MaxDamage()) return 0.0;
    return odds.atLeast[static_cast<std::size_t>(k)];
}

std::int64_t DamagePercentile(const VolleyOdds& odds, double p) {
    // The chance of d or less is 1 - atLeast[d + 1]; the tail is held, not
    // its complement, so that the comparison loses nothing near the top.
    std::int64_t d = 0;
    while (d < odds.MaxDamage() && ChanceOfAtLeast(odds, d + 1) > 1.0 - p) ++d;
    return d;
}

std::vector<int> RoundAmounts(std::span<const SpanRow> rows) {
    std::int64_t top = 0;
    for (const SpanRow& row : rows) top = std::max(top, row.high);
    // The largest round step, on a scale of 1, 2, 5, not above a third of
    // the top: the third amount is then near the most the volley is likely to do.
    int step = 1;
    // Steps are tried in ascending order, so the last that fits wins: a top of 40 passes 10 (30 <=
    // 40) but not 20, giving 10, 20 and 30. A top below 3 leaves the step at 1.
    for (int power = 1; power <= MaxAmount / 3; power *= 10)
        for (const int m : {1, 2, 5})
            if (m * power * 3 <= top && m * power * 3 <= MaxAmount) step = m * power;
    return {step, 2 * step, 3 * step};
}

SpanOdds OddsOver(RangeSpan span, std::span<const OddsEntry> entries, std::span<const int> amounts,
                  const ChartTable& charts) {
    SpanOdds result;
    result.span = span;
    result.shots = ShotsIn(entries);
    result.amounts.assign(amounts.begin(), amounts.end());
    if (!SpanFits(span) || !EntriesInTable(entries, charts)) {
        result.status = OddsStatus::BadOrder;
        return result;
    }
    if (result.shots > MaxOddsShots) {
        result.status = OddsStatus::TooManyShots;
        return result;
    }
    result.rows.reserve(static_cast<std::size_t>(span.Ranges()));
    for (int range = span.from; range <= span.to; ++range) {
        SpanRow row;
        row.changes = ChangesAt(entries, range, charts);
        // The first range is never a copy, so rows.back() below has a row to refer to.
        row.sameAsNearer = range > span.from && SameBrackets(entries, range, range - 1, charts);
        if (row.sameAsNearer) {
            // Every weapon reads the row it read one range nearer: the same odds.
            const SpanRow& nearer = result.rows.back();
            row.odds = nearer.odds;
            row.odds.range = range;
            row.low = nearer.low;
            row.high = nearer.high;
        } else {
            row.odds = OddsOf(range, entries, charts);
            row.low = DamagePercentile(row.odds, 0.1);
            row.high = DamagePercentile(row.odds, 0.9);
        }
        result.rows.push_back(std::move(row));
    }
    if (result.amounts.empty()) result.amounts = RoundAmounts(result.rows);
    // Kept in the order of amounts, since the chart reads both with one index.
    for (SpanRow& row : result.rows)
        for (const int amount : result.amounts) row.atLeast.push_back(ChanceOfAtLeast(row.odds, amount));
    return result;
}

}  // namespace kemi::combat
