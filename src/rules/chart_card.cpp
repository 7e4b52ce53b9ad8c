// The reference card: every weapon chart as a plain-text table, read from the
// same table of charts that the fire resolution rolls against.
#include "rules/chart_card.h"

#include <ostream>
#include <sstream>
#include <string>

#include "rules/weapons.h"
#include "text/cp437.h"
#include "text/echo.h"
#include "text/text.h"

namespace kemi::combat {

namespace {

using text::IntToStr;
using text::LeftJustify;
using text::RightJustify;

// The widest span is one like "76-100", six characters, so the next column starts at least four
// blanks on.
constexpr int SpanWidth = 10;

// The ranges a used bracket covers: "9-15", "9" for a single range, and up
// to the largest range for the last one ("76-100").
std::string RangeSpan(const ChartTable& charts, int weapon, int bracket) {
    const auto& brackets = Weapon(weapon, charts).brackets;
    const int from = brackets[static_cast<std::size_t>(bracket - 1)].minRange;
    // A bracket stores just its first range, so its end is one less than the start of the next:
    // with starts 6 and 9 the span is "6-8". Past the last used bracket there is no next start to
    // read, hence MaxRange.
    const int to = bracket < UsedBrackets(weapon, charts) ? brackets[static_cast<std::size_t>(bracket)].minRange - 1
                                                          : MaxRange;
    return from == to ? IntToStr(from) : IntToStr(from) + "-" + IntToStr(to);
}

// What this prints has to stay readable by chart_file.cpp, which compares the rule, the heading
// and the "hits on N or less" wording word for word. Column widths may change freely there, since
// the reader joins words with single blanks.
void PrintChart(std::ostream& out, const ChartTable& charts, int weapon) {
    const WeaponChart& chart = Weapon(weapon, charts);
    const bool hellbore = chart.rule.dice == 2;  // a damage and the highest total that hits
    const ChartOrigin origin = charts.Origin(weapon);
    // The reader drops everything from '#', so this line can stand in a chart file.
    if (origin != ChartOrigin::BuiltIn)
        out << "# from " << text::Printable(charts.FileName())
            << (origin == ChartOrigin::ReplacesBuiltIn ? ", in place of the built-in chart" : "") << '\n';
    out << LeftJustify(chart.code, 5, ' ') << chart.name << ": " << chart.rule.text << '\n';
    if (hellbore) {
        out << "     " << LeftJustify("range", SpanWidth, ' ') << "damage\n";
    } else {
        out << "     " << LeftJustify("range", SpanWidth, ' ');
        for (int face = 1; face <= FaceCount; ++face) out << RightJustify(IntToStr(face), 4, ' ');
        out << '\n';
    }
    for (int bracket = 1; bracket <= UsedBrackets(weapon, charts); ++bracket) {
        out << "     " << LeftJustify(RangeSpan(charts, weapon, bracket), SpanWidth, ' ');
        if (hellbore) {
            // With two dice the faces are not faces: place 1 holds the damage and place 2 the
            // highest total that hits. Two dice cannot total less than 2, so a smaller number
            // there prints as "never hits".
            const int hitsOn = Result(weapon, bracket, 2, charts);
            out << RightJustify(IntToStr(Result(weapon, bracket, 1, charts)), 6, ' ') << "  "
                << (hitsOn >= 2 ? "hits on " + IntToStr(hitsOn) + " or less" : std::string("never hits"));
        } else {
            for (int face = 1; face <= FaceCount; ++face)
                out << RightJustify(IntToStr(Result(weapon, bracket, face, charts)), 4, ' ');
        }
        out << '\n';
    }
}

}  // namespace

int PrintChartCard(std::ostream& out, std::ostream& err, const std::string* code, const ChartTable& charts) {
    if (code) {
        // The code is looked up in upper case, so "p1" finds P1, while the error quotes it as it
        // was typed.
        const auto weapon = FindWeapon(text::UpperCase(*code), charts);
        if (!weapon) {
            err << "kemi: no weapon chart has the code \"" << text::Printable(text::BoundedMessage(*code)) << "\"; the codes are";
            for (const WeaponChart& chart : charts.Charts()) err << ' ' << chart.code;
            err << '\n';
            return 2;
        }
        PrintChart(out, charts, *weapon);
        return 0;
    }
    out << ChartCardTitle << "\n";
    // Weapons are numbered from 1 to Count(), not from 0.
    for (int weapon = 1; weapon <= charts.Count(); ++weapon) {
        out << '\n';
        PrintChart(out, charts, weapon);
    }
    return 0;
}

std::string FileChartsText(const ChartTable& charts) {
    std::ostringstream out;
    for (int weapon = 1; weapon <= charts.Count(); ++weapon) {
        if (charts.Origin(weapon) == ChartOrigin::BuiltIn) continue;
        // The position is above 0 once a chart has been written, so the blank line falls between
        // charts and not before the first.
        if (out.tellp() > 0) out << '\n';
        PrintChart(out, charts, weapon);
    }
    return out.str();
}

}  // namespace kemi::combat
