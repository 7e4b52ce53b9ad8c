// The weapons screen: the legend and the fire order question; then a box or
// a notice for each problem of the order, the volley and its report.
#include "combat/fire_report.h"

#include <algorithm>
#include <string>

#include "combat/combat.h"
#include "combat/die.h"
#include "combat/fire_order.h"
#include "combat/weapons.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

static_assert(ReportTopFrame.size() == 24 && ReportHeading.size() == 24 && ReportRule.size() == 24 &&
              ReportBottomFrame.size() == 24);

using namespace pagedisp;

// ---- Report lines --------------------------------------------------------------

std::string FormatCount(std::int64_t value, int width) {
    const std::string text = value == 0 ? "-" : std::to_string(value);
    const auto n = static_cast<std::size_t>(std::max(width, 0));
    return text.size() >= n ? text : std::string(n - text.size(), ' ') + text;
}

std::string FormatDamage(std::int64_t value, int width, const ResultRule& rule) {
    if (!rule.doesDamage) return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return FormatCount(value, width);
}

std::string ReportLine(const FiredEntry& fired) {
    const FireEntry& entry = fired.entry;
    const std::string hits = FormatCount(fired.hits, 4);
    return screen::LeftJustify(screen::IntToStr(entry.count) + " " + entry.code, 10, ' ') + hits +
           (hits.size() > 4 ? " " : "  ") + FormatDamage(fired.damage, 8, fired.rule);
}

std::string TotalLine(std::int64_t totalDamage) { return "TOTAL           " + FormatCount(totalDamage, 8); }

std::string MissedNotice(std::int64_t shots) {
    if (shots == 1) return "The weapon missed.";
    if (shots == 2) return "Both weapons missed.";
    return "All " + std::to_string(shots) + " weapons missed.";
}

// ---- The screens ----------------------------------------------------------------

namespace {

// The field of the fire order takes the characters that count and no more
// (a field takes one character less than its width): the next one beeps.
constexpr int FireOrderFieldWidth = static_cast<int>(FireOrderLength) + 1;

// The legend at the top, the prompt and the answer line under it that shows
// what is typed in upper case (ParseFireOrder reads it so in any case); the
// typed order comes back.
Answer AskFireOrder(PageDisplay& pages) {
    const ColourScheme& s = pages.scheme;
    const auto legend = WeaponLegend(BuiltInCharts());
    SetHeadingLines(pages, static_cast<int>(legend.size()));
    StartPage(pages, legend[0], s.SchemeLightGray, s.SchemeRed);
    for (std::size_t i = 1; i < legend.size(); ++i) AddLine(pages, legend[i]);
    SetPageFrame(pages, s.SchemeLightGray, s.SchemeRed);
    AddColouredLine(pages, "Enter the range, and the weapons being fired.", s.SchemeLightCyan, s.SchemeRed);
    AddBlankLine(pages);
    SetPageBackground(pages, s.SchemeRed);
    return AskLine(pages, Question{FireOrderFieldWidth, {}, true});
}

// A box over the fire order page for an entry that is not fired: the reason,
// then the entry in double quotes. The box is as wide as the longer of the two.
void ShowEntryBox(const msgbox::BoxColours& colours, std::string_view reason, const std::string& entry) {
    const std::string quoted = "\"" + entry + "\"";
    const int width = static_cast<int>(std::max(reason.size(), quoted.size()));
    msgbox::MessageBox box = msgbox::OpenMessageBox(colours, screen::LeftJustify(reason, width, ' '), 0, 5);
    msgbox::AddMessageLineInLastColours(box, "");
    msgbox::AddMessageLine(box, quoted, colours.HighlightColour, colours.BackgroundColour);
    msgbox::FinishMessageBox(box);
    screen::CloseWindow();
}

// A notice for a refused range; a box over the fire order page for an entry.
void ShowProblem(PageDisplay& pages, const msgbox::BoxColours& boxes, const OrderProblem& problem) {
    if (problem.AboutTheRange()) {
        msgbox::ShowNotice(pages, problem.message);
    } else {
        ShowEntryBox(boxes, problem.message, problem.asTyped);
    }
}

void StartReport(PageDisplay& pages) {
    const ColourScheme& s = pages.scheme;
    if (s.SchemeMono) {
        StartPage(pages, ReportHeading, s.SchemeYellow, s.SchemeRed);
    } else {
        StartPage(pages, ReportTopFrame, s.SchemeLightRed, s.SchemeRed);
        AddBlankLine(pages);
        AddColouredLine(pages, ReportHeading, s.SchemeYellow, s.SchemeRed);
    }
    AddColouredLine(pages, ReportRule, s.SchemeLightGray, s.SchemeRed);
}

// The report of the volley, or the notice that takes its place when nothing
// was fired or nothing hit. A volley whose only hits are the anti-drone's
// gets its report, with no damage in the total.
void ShowReport(PageDisplay& pages, const Volley& volley) {
    const ColourScheme& s = pages.scheme;
    if (volley.shots == 0) {
        msgbox::ShowNotice(pages, NothingFiredNotice);
        return;
    }
    if (volley.hits == 0) {
        msgbox::ShowNotice(pages, MissedNotice(volley.shots));
        return;
    }
    StartReport(pages);
    for (const FiredEntry& fired : volley.entries)
        AddColouredLine(pages, ReportLine(fired), s.SchemeLightGreen, s.SchemeRed);
    if (volley.entries.size() > 1) {
        AddColouredLine(pages, ReportRule, s.SchemeLightGray, s.SchemeRed);
        AddColouredLine(pages, TotalLine(volley.totalDamage), s.SchemeYellow, s.SchemeRed);
    }
    if (!s.SchemeMono) {
        AddBlankLine(pages);
        AddColouredLine(pages, ReportBottomFrame, s.SchemeLightRed, s.SchemeRed);
        AddBlankLine(pages);
    }
    msgbox::ShowRedPageAndWait(pages, s.SchemeLightBlue);
}

}  // namespace

void ResolveFireOrder(PageDisplay& pages, const msgbox::BoxColours& boxes, DieSource& die) {
    const Answer typed = AskFireOrder(pages);
    if (typed.escaped) return;
    const FireOrder order = ParseFireOrder(typed.text, BuiltInCharts());
    for (const OrderProblem& problem : order.problems) ShowProblem(pages, boxes, problem);
    if (order.range) ShowReport(pages, ResolveVolley(*order.range, order.entries, die, BuiltInCharts()));
}

}  // namespace kemi::combat
