// The weapons page: the legend and the fire order question; then a box or
// a notice for each problem of the order, the volley and its report.
#include <algorithm>
#include <string>

#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "pages/combat_pages.h"
#include "pages/weapon_legend.h"
#include "rules/die.h"
#include "rules/fire_order.h"
#include "rules/fire_report.h"
#include "rules/weapons.h"
#include "screen/screen.h"

namespace kemi::combat {

using namespace pagedisp;

namespace {

// The field of the fire order takes the characters that count and no more
// (a field takes one character less than its width): the next one beeps.
constexpr int FireOrderFieldWidth = static_cast<int>(FireOrderLength) + 1;

// The legend at the top, the prompt and the answer line under it that shows
// what is typed in upper case (ParseFireOrder reads it so in any case); the
// typed order comes back.
Answer AskFireOrder(Screen& screen, PageDisplay& pages, const ChartTable& charts) {
    const ColourScheme& s = pages.scheme;
    screen.view.showing = screen::Showing::Weapons;
    const auto legend = WeaponLegend(charts);
    SetHeadingLines(pages, static_cast<int>(legend.size()));
    StartPage(pages, legend[0], s.SchemeLightGray, s.SchemeRed);
    for (std::size_t i = 1; i < legend.size(); ++i) AddLine(pages, legend[i]);
    SetPageFrame(pages, s.SchemeLightGray, s.SchemeRed);
    AddColouredLine(pages, "Enter the range, and the weapons being fired.", s.SchemeLightCyan, s.SchemeRed);
    AddBlankLine(pages);
    SetPageBackground(pages, s.SchemeRed);
    return AskLine(screen, pages, Question{FireOrderFieldWidth, {}, true});
}

// A box over the fire order page for an entry that is not fired: the reason,
// then the entry in double quotes. The box is as wide as the longer of the two.
void ShowEntryBox(Screen& screen, const msgbox::BoxColours& colours, std::string_view reason,
                  const std::string& entry) {
    // The reason, a blank line, the entry, a blank line and the prompt.
    constexpr int BoxLines = 5;
    const std::string quoted = "\"" + entry + "\"";
    const int width = static_cast<int>(std::max(reason.size(), quoted.size()));
    msgbox::MessageBox box =
        msgbox::OpenMessageBox(screen, colours, text::LeftJustify(reason, width, ' '), 0, BoxLines);
    msgbox::AddMessageLineInLastColours(screen, box, "");
    msgbox::AddMessageLine(screen, box, quoted, colours.HighlightColour, colours.BackgroundColour);
    msgbox::FinishMessageBox(screen, box);
    screen.CloseWindow();
}

// A notice for a refused range; a box over the fire order page for an entry.
void ShowProblem(Screen& screen, PageDisplay& pages, const msgbox::BoxColours& boxes, const OrderProblem& problem) {
    if (problem.AboutTheRange()) {
        msgbox::ShowNotice(screen, pages, problem.message);
    } else {
        ShowEntryBox(screen, boxes, problem.message, problem.asTyped);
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
void ShowReport(Screen& screen, PageDisplay& pages, const Volley& volley) {
    const ColourScheme& s = pages.scheme;
    if (volley.shots == 0) {
        msgbox::ShowNotice(screen, pages, NothingFiredNotice);
        return;
    }
    if (volley.hits == 0) {
        msgbox::ShowNotice(screen, pages, MissedNotice(volley.shots));
        return;
    }
    screen.view.showing = screen::Showing::VolleyReport;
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
    msgbox::ShowRedPageAndWait(screen, pages, s.SchemeLightBlue);
}

}  // namespace

void ResolveFireOrder(Screen& screen, PageDisplay& pages, const msgbox::BoxColours& boxes, DieSource& die,
                      const ChartTable& charts) {
    const Answer typed = AskFireOrder(screen, pages, charts);
    if (typed.escaped) return;
    const FireOrder order = ParseFireOrder(typed.text, charts);
    for (const OrderProblem& problem : order.problems) ShowProblem(screen, pages, boxes, problem);
    if (order.range) ShowReport(screen, pages, ResolveVolley(*order.range, order.entries, die, charts));
}

}  // namespace kemi::combat
