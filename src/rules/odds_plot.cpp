#include "rules/odds_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kemi::combat {

// The chart's helpers, in a namespace of their own (the web build names it:
// none of it ever waits).
namespace plot_detail {

constexpr double Width = 720, Height = 430;
constexpr double Left = 64, Right = 656, Top = 48, Bottom = 340;
// One dash pattern a line of the at-least amounts, so that each reads apart
// from the others without colour.
constexpr std::array<const char*, MaxAmounts> Dashes = {"7 3", "2 2", "10 3 2 3", "1 4"};
constexpr std::array<const char*, MaxAmounts> Greys = {"#000", "#333", "#000", "#000"};

// The value rounded to so many decimals, without the zeros at their end.
// Whole numbers only: the web page's build then needs no formatting of
// floating-point numbers, which would add much to its size.
void PutDecimals(std::string& out, double value, int places) {
    long long scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const long long n = std::llround(value * static_cast<double>(scale));
    const long long size = n < 0 ? -n : n;
    std::string fraction = std::to_string(size % scale);
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (n < 0) out += '-';
    out += std::to_string(size / scale);
    if (!fraction.empty()) out += '.' + fraction;
}

// The document written piece by piece into one string (one call a piece
// keeps the code small, which the web page's build counts).
class Writer {
public:
    Writer& Put(std::string_view text) {
        out.append(text);
        return *this;
    }
    Writer& Num(double value) {
        PutDecimals(out, value, 1);
        return *this;
    }
    // The geometry on the root element, to more places than a point needs.
    Writer& Exact(double value) {
        PutDecimals(out, value, 4);
        return *this;
    }
    Writer& Int(long long value) {
        out += std::to_string(value);
        return *this;
    }
    Writer& Escaped(std::string_view text) {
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
        return *this;
    }
    Writer& Point(double x, double y) {
        if (!out.empty() && out.back() != '"') out += ' ';
        return Num(x).Put(",").Num(y);
    }
    Writer& Text(double x, double y, std::string_view anchor, std::string_view text, std::string_view extra = "") {
        return Put("<text x=\"").Num(x).Put("\" y=\"").Num(y).Put("\" text-anchor=\"").Put(anchor).Put("\"")
            .Put(extra).Put(">").Escaped(text).Put("</text>\n");
    }
    Writer& Line(double x1, double y1, double x2, double y2, std::string_view style) {
        return Put("<line x1=\"").Num(x1).Put("\" y1=\"").Num(y1).Put("\" x2=\"").Num(x2).Put("\" y2=\"").Num(y2)
            .Put("\" ").Put(style).Put("/>\n");
    }
    // A line's dash pattern and grey for the at-least amount a.
    Writer& Dashed(std::size_t a) {
        return Put("stroke=\"").Put(Greys[a % Greys.size()]).Put("\" stroke-width=\"1.5\" stroke-dasharray=\"")
            .Put(Dashes[a % Dashes.size()]).Put("\"");
    }

    std::string out;
};

// 1, 2 or 5 times a power of ten: the least such step that cuts the top into
// at most five parts.
double RoundStep(double top) {
    for (double power = 1;; power *= 10)
        for (const double m : {1.0, 2.0, 5.0})
            if (m * power * 5 >= top) return m * power;
}

int RangeTick(int ranges) { return ranges <= 16 ? 1 : ranges <= 51 ? 5 : 10; }

}  // namespace plot_detail

using namespace plot_detail;

PlotFrame FrameOf(const SpanOdds& odds) {
    PlotFrame frame;
    double most = 0;
    for (const SpanRow& row : odds.rows)
        most = std::max({most, static_cast<double>(row.high), row.odds.expectedDamage});
    const double step = RoundStep(std::max(most, 1.0));
    frame.top = step * static_cast<int>((std::max(most, 1.0) + step - 1e-9) / step);
    const int ranges = odds.span.Ranges();
    frame.dx = ranges > 1 ? (Right - Left) / (ranges - 1) : 0;
    frame.x0 = ranges > 1 ? Left : (Left + Right) / 2;
    frame.y0 = Bottom;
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

    Writer svg;
    svg.Put("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ").Num(Width).Put(" ").Num(Height)
        .Put("\" width=\"").Num(Width).Put("\" height=\"").Num(Height)
        .Put("\" font-family=\"sans-serif\" font-size=\"13\" data-from=\"").Int(span.from)
        .Put("\" data-to=\"").Int(span.to).Put("\" data-x0=\"").Exact(f.x0).Put("\" data-dx=\"").Exact(f.dx)
        .Put("\" data-y0=\"").Exact(f.y0).Put("\" data-dy=\"").Exact(f.dy).Put("\" data-c0=\"").Exact(f.c0)
        .Put("\" data-cdy=\"").Exact(f.cdy).Put("\">\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
    svg.Text(Width / 2, 22, "middle",
             "Odds by range: " + std::string(title) + " (" + std::to_string(odds.shots) +
                 (odds.shots == 1 ? " shot)" : " shots)"),
             " font-size=\"15\" font-weight=\"bold\"");

    // The chart brackets: a faint rule where one begins.
    svg.Put("<g id=\"brackets\" stroke=\"#999\" stroke-width=\"0.8\" stroke-dasharray=\"1 3\">\n");
    for (const SpanRow& row : odds.rows)
        if (!row.changes.empty() && row.odds.range > span.from)
            svg.Line(x(row.odds.range), Top, x(row.odds.range), Bottom,
                     "data-range=\"" + std::to_string(row.odds.range) + "\"");
    svg.Put("</g>\n");

    // The band: up along the 90th percentile, back along the 10th.
    svg.Put("<polygon id=\"band\" points=\"");
    for (const SpanRow& row : odds.rows) svg.Point(x(row.odds.range), y(static_cast<double>(row.high)));
    for (auto row = odds.rows.rbegin(); row != odds.rows.rend(); ++row)
        svg.Point(x(row->odds.range), y(static_cast<double>(row->low)));
    svg.Put("\" fill=\"#d4d4d4\" stroke=\"#aaa\" stroke-width=\"0.5\"/>\n");

    // The axes, their ticks and labels.
    svg.Put("<g stroke=\"#000\" stroke-width=\"1\">\n")
        .Line(Left, Bottom, Right, Bottom, "")
        .Line(Left, Top, Left, Bottom, "")
        .Line(Right, Top, Right, Bottom, "")
        .Put("</g>\n<g id=\"damage-axis\">\n");
    const double step = RoundStep(f.top);
    for (double d = 0; d <= f.top + 1e-9; d += step)
        svg.Line(Left - 4, y(d), Left, y(d), "stroke=\"#000\"").Text(Left - 7, y(d) + 4, "end", std::to_string(std::llround(d)));
    svg.Put("</g>\n<g id=\"chance-axis\">\n");
    for (int percent = 0; percent <= 100; percent += 25)
        svg.Line(Right, cy(percent / 100.0), Right + 4, cy(percent / 100.0), "stroke=\"#000\"")
            .Text(Right + 7, cy(percent / 100.0) + 4, "start", std::to_string(percent) + "%");
    svg.Put("</g>\n<g id=\"range-axis\">\n");
    const int tick = RangeTick(span.Ranges());
    for (int range = span.from; range <= span.to; ++range)
        if (range % tick == 0 || span.Ranges() == 1)
            svg.Line(x(range), Bottom, x(range), Bottom + 4, "stroke=\"#000\"")
                .Text(x(range), Bottom + 17, "middle", std::to_string(range));
    svg.Put("</g>\n")
        .Text((Left + Right) / 2, Bottom + 38, "middle", "range (hexes)")
        .Text(0, 0, "middle", "damage", " transform=\"translate(18 194) rotate(-90)\"")
        .Text(0, 0, "middle", "chance of at least the amount", " transform=\"translate(708 194) rotate(90)\"");

    // The chance of at least each amount, then the expected damage over it all.
    for (std::size_t a = 0; a < odds.amounts.size(); ++a) {
        svg.Put("<polyline class=\"at-least\" data-damage=\"").Int(odds.amounts[a]).Put("\" points=\"");
        for (const SpanRow& row : odds.rows) svg.Point(x(row.odds.range), cy(row.atLeast[a]));
        svg.Put("\" fill=\"none\" ").Dashed(a).Put("/>\n");
    }
    svg.Put("<polyline id=\"expected\" points=\"");
    for (const SpanRow& row : odds.rows) svg.Point(x(row.odds.range), y(row.odds.expectedDamage));
    svg.Put("\" fill=\"none\" stroke=\"#000\" stroke-width=\"2.5\"/>\n");
    if (odds.rows.size() <= 31) {
        svg.Put("<g fill=\"#000\">");
        for (const SpanRow& row : odds.rows)
            svg.Put("<circle cx=\"").Num(x(row.odds.range)).Put("\" cy=\"").Num(y(row.odds.expectedDamage)).Put("\" r=\"2.5\"/>");
        svg.Put("</g>\n");
    }

    // The legend under the chart: the damage's two items, then the amounts.
    svg.Put("<g id=\"legend\">\n");
    double lx = Left, ly = Bottom + 62;
    auto label = [&](const std::string& text) {
        svg.Text(lx + 34, ly + 4, "start", text);
        lx += 34 + 7.5 * static_cast<double>(text.size()) + 24;  // about 7.5 pixels a character
    };
    svg.Line(lx, ly, lx + 28, ly, "stroke=\"#000\" stroke-width=\"2.5\"");
    label("expected damage");
    svg.Put("<rect x=\"").Num(lx).Put("\" y=\"").Num(ly - 5)
        .Put("\" width=\"28\" height=\"10\" fill=\"#d4d4d4\" stroke=\"#aaa\" stroke-width=\"0.5\"/>\n");
    label("10th to 90th percentile of the damage");
    lx = Left;
    ly += 20;
    for (std::size_t a = 0; a < odds.amounts.size(); ++a) {
        svg.Put("<line x1=\"").Num(lx).Put("\" y1=\"").Num(ly).Put("\" x2=\"").Num(lx + 28).Put("\" y2=\"").Num(ly)
            .Put("\" ").Dashed(a).Put("/>\n");
        label("at least " + std::to_string(odds.amounts[a]));
    }
    svg.Put("</g>\n</svg>\n");
    return std::move(svg.out);
}

}  // namespace kemi::combat
