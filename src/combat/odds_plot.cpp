/*
 * Draws the odds of a volley over a span of ranges as one SVG text. FrameOf works out a linear
 * scale for range, damage and chance from the rows, and OddsPlotSvg sends every data point through
 * it. The same scale is written on the root element as data attributes, so that a reader of the
 * SVG can turn positions back into values. Later elements paint over earlier ones, so the order of
 * the appends is the order of the layers. The odds must hold at least one row, because the point
 * lists drop a trailing blank.
 */
#include "combat/odds_plot.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kemi::combat {

namespace {

constexpr double Width = 720, Height = 430;
// SVG's y grows downwards, so Bottom is the larger number. The plot area is 592 wide and 292 high;
// the rest holds labels and the legend.
constexpr double Left = 64, Right = 656, Top = 48, Bottom = 340;
// One dash pattern a line of the at-least amounts, so that each reads apart
// from the others without colour.
constexpr std::array<const char*, MaxAmounts> Dashes = {"7 3", "2 2", "10 3 2 3", "1 4"};
constexpr std::array<const char*, MaxAmounts> Greys = {"#000", "#333", "#000", "#000"};

// One decimal at most, and none when it is zero: 64.0 becomes 64 and 12.34 becomes 12.3. A tiny
// negative such as -0.04 prints as -0.0, is cut to -0 and ends as 0.
std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

// The geometry on the root element, to more places than a point needs.
std::string Exact(double value) {
    // Num would be too coarse for a scale: a dy of -1.46 would come out as -1.5, which is 4 pixels
    // off at a damage of 100.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Each character is handled once, so the ampersand of an entity is not escaped again. The cast to
// unsigned char matters where char is signed: without it the bytes of UTF-8 letters would count as
// below 0x20 and turn into question marks.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters have no place in XML 1.0 text.
                out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
    }
    return out;
}

// 1, 2 or 5 times a power of ten: the least such step that cuts the top into
// at most five parts.
double RoundStep(double top) {
    // For a top of 23, steps 1 and 2 reach only 5 and 10, and 5 reaches 25, so the step is 5. It
    // is never less than 1.
    for (double power = 1;; power *= 10)
        for (const double m : {1.0, 2.0, 5.0})
            if (m * power * 5 >= top) return m * power;
}

int RangeTick(int ranges) { return ranges <= 16 ? 1 : ranges <= 51 ? 5 : 10; }

// Only text is escaped. The extra attributes go in as they are and must bring their own leading
// blank.
std::string Text(double x, double y, std::string_view anchor, std::string_view text, std::string_view extra = "") {
    return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
           std::string(extra) + ">" + Escaped(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, std::string_view style) {
    return "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" + Num(y2) + "\" " +
           std::string(style) + "/>\n";
}

}  // namespace

PlotFrame FrameOf(const SpanOdds& odds) {
    PlotFrame frame;
    double most = 0;
    for (const SpanRow& row : odds.rows)
        most = std::max({most, static_cast<double>(row.high), row.odds.expectedDamage});
    // The floor of 1 keeps the top above zero when no row does damage, as dy divides by it.
    const double step = RoundStep(std::max(most, 1.0));
    // Rounds up to a whole number of steps: 23 with step 5 gives 5.6, cut to 5, so the top is 25.
    // The 1e-9 keeps an exact 25 at 25, where it would otherwise reach 6 steps and 30.
    frame.top = step * static_cast<int>((std::max(most, 1.0) + step - 1e-9) / step);
    const int ranges = odds.span.Ranges();
    // A single range has no distance to divide by, so it gets a step of 0 and stands in the
    // middle, at x 360.
    frame.dx = ranges > 1 ? (Right - Left) / (ranges - 1) : 0;
    frame.x0 = ranges > 1 ? Left : (Left + Right) / 2;
    frame.y0 = Bottom;
    // Negative because more damage lies higher up, at a smaller y: a top of 25 gives -11.68 pixels
    // a point.
    frame.dy = -(Bottom - Top) / frame.top;
    frame.c0 = Bottom;
    frame.cdy = -(Bottom - Top);
    return frame;
}

std::string OddsPlotSvg(const SpanOdds& odds, std::string_view title) {
    const PlotFrame f = FrameOf(odds);
    const RangeSpan span = odds.span;
    auto x = [&](int range) { return f.x0 + f.dx * (range - span.from); };
    auto y = [&](double damage) { return f.y0 + f.dy * damage; };
    auto cy = [&](double chance) { return f.c0 + f.cdy * chance; };

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(Width) + " " + Num(Height) +
                      "\" width=\"" + Num(Width) + "\" height=\"" + Num(Height) + "\" font-family=\"sans-serif\" " +
                      "font-size=\"13\" data-from=\"" + std::to_string(span.from) + "\" data-to=\"" +
                      std::to_string(span.to) + "\" data-x0=\"" + Exact(f.x0) + "\" data-dx=\"" + Exact(f.dx) +
                      "\" data-y0=\"" + Exact(f.y0) + "\" data-dy=\"" + Exact(f.dy) + "\" data-c0=\"" + Exact(f.c0) +
                      "\" data-cdy=\"" + Exact(f.cdy) + "\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    svg += Text(Width / 2, 22, "middle", "Odds by range: " + std::string(title) + " (" + std::to_string(odds.shots) +
                                             (odds.shots == 1 ? " shot)" : " shots)"),
                " font-size=\"15\" font-weight=\"bold\"");

    // The chart brackets: a faint rule where one begins.
    svg += "<g id=\"brackets\" stroke=\"#999\" stroke-width=\"0.8\" stroke-dasharray=\"1 3\">\n";
    // A change on the first row gets no rule, since nothing in the span comes before it.
    for (const SpanRow& row : odds.rows)
        if (!row.changes.empty() && row.odds.range > span.from)
            svg += Line(x(row.odds.range), Top, x(row.odds.range), Bottom,
                        "data-range=\"" + std::to_string(row.odds.range) + "\"");
    svg += "</g>\n";

    // The band: up along the 90th percentile, back along the 10th.
    std::string band;
    for (const SpanRow& row : odds.rows)
        band += Num(x(row.odds.range)) + "," + Num(y(static_cast<double>(row.high))) + " ";
    // Going back in reverse order closes the outline without crossing itself.
    for (auto row = odds.rows.rbegin(); row != odds.rows.rend(); ++row)
        band += Num(x(row->odds.range)) + "," + Num(y(static_cast<double>(row->low))) + " ";
    band.pop_back();
    svg += "<polygon id=\"band\" points=\"" + band + "\" fill=\"#d4d4d4\" stroke=\"#aaa\" stroke-width=\"0.5\"/>\n";

    // The axes, their ticks and labels.
    svg += "<g stroke=\"#000\" stroke-width=\"1\">\n" + Line(Left, Bottom, Right, Bottom, "") +
           Line(Left, Top, Left, Bottom, "") + Line(Right, Top, Right, Bottom, "") + "</g>\n";
    // The same step as in FrameOf, since rounding up there stays within five steps; the top of the
    // axis therefore falls on a tick. The 1e-9 below guards that last tick against rounding.
    const double step = RoundStep(f.top);
    svg += "<g id=\"damage-axis\">\n";
    for (double d = 0; d <= f.top + 1e-9; d += step)
        svg += Line(Left - 4, y(d), Left, y(d), "stroke=\"#000\"") + Text(Left - 7, y(d) + 4, "end", Num(d));
    svg += "</g>\n<g id=\"chance-axis\">\n";
    for (int percent = 0; percent <= 100; percent += 25)
        svg += Line(Right, cy(percent / 100.0), Right + 4, cy(percent / 100.0), "stroke=\"#000\"") +
               Text(Right + 7, cy(percent / 100.0) + 4, "start", std::to_string(percent) + "%");
    svg += "</g>\n<g id=\"range-axis\">\n";
    const int tick = RangeTick(span.Ranges());
    // Labels fall on multiples of the tick, not on offsets from the start: 3 to 30 is 28 ranges,
    // so the tick is 5 and the labels run 5, 10, up to 30.
    for (int range = span.from; range <= span.to; ++range)
        if (range % tick == 0 || span.Ranges() == 1)
            svg += Line(x(range), Bottom, x(range), Bottom + 4, "stroke=\"#000\"") +
                   Text(x(range), Bottom + 17, "middle", std::to_string(range));
    svg += "</g>\n";
    svg += Text((Left + Right) / 2, Bottom + 38, "middle", "range (hexes)");
    // Placed at 0,0 so that the rotation turns the text about its own anchor before the
    // translation moves it to the margin.
    svg += Text(0, 0, "middle", "damage",
                " transform=\"translate(" + Num(18) + " " + Num((Top + Bottom) / 2) + ") rotate(-90)\"");
    svg += Text(0, 0, "middle", "chance of at least the amount",
                " transform=\"translate(" + Num(Width - 12) + " " + Num((Top + Bottom) / 2) + ") rotate(90)\"");

    // The chance of at least each amount, then the expected damage over it all.
    for (std::size_t a = 0; a < odds.amounts.size(); ++a) {
        std::string points;
        for (const SpanRow& row : odds.rows)
            points += Num(x(row.odds.range)) + "," + Num(cy(row.atLeast[a])) + " ";
        points.pop_back();
        // The index a picks the grey and the dashes here and again in the legend; both must use
        // the same rule or the keys stop matching the lines.
        svg += "<polyline class=\"at-least\" data-damage=\"" + std::to_string(odds.amounts[a]) + "\" points=\"" +
               points + "\" fill=\"none\" stroke=\"" + Greys[a % Greys.size()] +
               "\" stroke-width=\"1.5\" stroke-dasharray=\"" + Dashes[a % Dashes.size()] + "\"/>\n";
    }
    std::string points;
    for (const SpanRow& row : odds.rows) points += Num(x(row.odds.range)) + "," + Num(y(row.odds.expectedDamage)) + " ";
    points.pop_back();
    svg += "<polyline id=\"expected\" points=\"" + points + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"2.5\"/>\n";
    // At 31 rows the dots stand about 20 pixels apart; longer spans get the line alone. With one
    // row the dot is the only mark of the expected damage, as a polyline of one point draws
    // nothing.
    if (odds.rows.size() <= 31) {
        svg += "<g fill=\"#000\">";
        for (const SpanRow& row : odds.rows)
            svg += "<circle cx=\"" + Num(x(row.odds.range)) + "\" cy=\"" + Num(y(row.odds.expectedDamage)) +
                   "\" r=\"2.5\"/>";
        svg += "</g>\n";
    }

    // The legend under the chart: the damage's two items, then the amounts.
    svg += "<g id=\"legend\">\n";
    double lx = Left, ly = Bottom + 62;
    // The caller builds the key at the current lx before this runs; only then does lx move on past
    // the label. The 15 characters of the first label move it by 170.5, from 64 to 234.5.
    auto item = [&](const std::string& key, const std::string& label) {
        svg += key + Text(lx + 34, ly + 4, "start", label);
        lx += 34 + 7.5 * static_cast<double>(label.size()) + 24;  // about 7.5 pixels a character
    };
    item(Line(lx, ly, lx + 28, ly, "stroke=\"#000\" stroke-width=\"2.5\""), "expected damage");
    item("<rect x=\"" + Num(lx) + "\" y=\"" + Num(ly - 5) +
             "\" width=\"28\" height=\"10\" fill=\"#d4d4d4\" stroke=\"#aaa\" stroke-width=\"0.5\"/>\n",
         "10th to 90th percentile of the damage");
    // The amounts start a second line, 20 lower, back at the left edge.
    lx = Left;
    ly += 20;
    for (std::size_t a = 0; a < odds.amounts.size(); ++a)
        item(Line(lx, ly, lx + 28, ly,
                  std::string("stroke=\"") + Greys[a % Greys.size()] + "\" stroke-width=\"1.5\" stroke-dasharray=\"" +
                      Dashes[a % Dashes.size()] + "\""),
             "at least " + std::to_string(odds.amounts[a]));
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace kemi::combat
