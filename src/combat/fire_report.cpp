// The weapons screen: the legend and the fire order question; then a box or
// a notice for each problem of the order, the volley and its report.
#include "combat/fire_report.h"

#include <algorithm>

#include "combat/combat.h"
#include "combat/die.h"
#include "combat/weapons.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "screen/screen.h"

namespace kemi::combat {

static_assert(ReportTopFrame.size() == 24 && ReportHeading.size() == 24 && ReportRule.size() == 24 &&
              ReportBottomFrame.size() == 24);

using namespace pagedisp;

// ---- Report lines --------------------------------------------------------------

std::string FormatCount(std::int32_t value, int width) {
    return screen::RightJustify(value == 0 ? "-" : screen::IntToStr(value), width, ' ');
}

std::string FormatDamage(std::int32_t value, int width, std::string_view code) {
    if (IsAntiDrone(code)) return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return FormatCount(value, width);
}

std::string ReportLine(const FiredEntry& fired) {
    const FireEntry& entry = fired.entry;
    return screen::LeftJustify(screen::IntToStr(entry.count) + " " + entry.code, 10, ' ') +
           FormatCount(fired.hits, 4) + "  " + FormatDamage(fired.damage, 8, entry.code);
}

std::string TotalLine(std::int32_t totalDamage) { return "TOTAL           " + FormatCount(totalDamage, 8); }

std::string MissedNotice(std::int32_t shots) {
    if (shots == 1) return "The weapon missed.";
    if (shots == 2) return "Both weapons missed.";
    return "All " + screen::IntToStr(shots) + " weapons missed.";
}

// ---- The screens ----------------------------------------------------------------

namespace {

// The legend at the top, the prompt and a 45-wide answer line under it that
// shows what is typed in upper case (ParseFireOrder reads it so in any case);
// the typed order comes back.
std::string AskFireOrder() {
    const auto& legend = WeaponLegend();
    SetHeadingLines(static_cast<int>(legend.size()));
    StartPage(legend[0], SchemeLightGray, SchemeRed);
    for (std::size_t i = 1; i < legend.size(); ++i) AddLine(legend[i]);
    SetPageFrame(SchemeLightGray, SchemeRed);
    AddColouredLine("Enter the range, and the weapons being fired.", SchemeLightCyan, SchemeRed);
    AddBlankLine();
    SetPageBackground(SchemeRed);
    SetAnswerWidth(45);
    SetAnswerUpperCase();
    return AskLine();
}

// A box over the fire order page for an entry that is not fired: the reason,
// then the entry in double quotes. The box is as wide as the longer of the two.
void ShowEntryBox(std::string_view reason, const std::string& entry) {
    const std::string quoted = "\"" + entry + "\"";
    const int width = static_cast<int>(std::max(reason.size(), quoted.size()));
    msgbox::OpenMessageBox(screen::LeftJustify(reason, width, ' '), 0, 5);
    msgbox::AddMessageLineInLastColours("");
    msgbox::AddMessageLine(quoted, msgbox::HighlightColour, msgbox::BackgroundColour);
    msgbox::FinishMessageBox();
    screen::CloseWindow();
}

// A notice for a refused range; a box over the fire order page for an entry.
void ShowProblem(const OrderProblem& problem) {
    if (problem.AboutTheRange()) {
        msgbox::ShowNotice(problem.message);
    } else {
        ShowEntryBox(problem.message, problem.asTyped);
    }
}

void StartReport() {
    if (SchemeMono) {
        StartPage(ReportHeading, SchemeYellow, SchemeRed);
    } else {
        StartPage(ReportTopFrame, SchemeLightRed, SchemeRed);
        AddBlankLine();
        AddColouredLine(ReportHeading, SchemeYellow, SchemeRed);
    }
    AddColouredLine(ReportRule, SchemeLightGray, SchemeRed);
}

// The report of the volley, or the notice that takes its place when nothing
// was fired or nothing hit. A volley whose only hits are the anti-drone's
// gets its report, with no damage in the total.
void ShowReport(const Volley& volley) {
    if (volley.shots == 0) {
        msgbox::ShowNotice(NothingFiredNotice);
        return;
    }
    if (volley.hits == 0) {
        msgbox::ShowNotice(MissedNotice(volley.shots));
        return;
    }
    StartReport();
    for (const FiredEntry& fired : volley.entries)
        AddColouredLine(ReportLine(fired), SchemeLightGreen, SchemeRed);
    if (volley.entries.size() > 1) {
        AddColouredLine(ReportRule, SchemeLightGray, SchemeRed);
        AddColouredLine(TotalLine(volley.totalDamage), SchemeYellow, SchemeRed);
    }
    if (!SchemeMono) {
        AddBlankLine();
        AddColouredLine(ReportBottomFrame, SchemeLightRed, SchemeRed);
        AddBlankLine();
    }
    msgbox::ShowRedPageAndWait(SchemeLightBlue);
}

}  // namespace

void ResolveFireOrder() {
    const std::string typed = AskFireOrder();
    if (EscapePressed) return;
    const FireOrder order = ParseFireOrder(typed);
    for (const OrderProblem& problem : order.problems) ShowProblem(problem);
    if (order.range) ShowReport(ResolveVolley(*order.range, order.entries, PageDie()));
}

}  // namespace kemi::combat
