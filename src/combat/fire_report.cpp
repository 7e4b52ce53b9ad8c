// The weapons screen: the legend and the fire order question, then the
// volley, entry by entry as the order is read, and its report.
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

// ---- Resolution and report lines ---------------------------------------------

EntryResult FireShots(const FireEntry& entry, int range) {
    EntryResult result;
    const int bracket = BracketFor(entry.weapon, range);
    const bool hellbore = IsHellbore(entry.code);
    for (int shot = 0; shot < entry.count; ++shot) {
        int score = 0;
        if (hellbore) {
            const int total = Roll(PageDie()) + Roll(PageDie());
            if (total <= Result(entry.weapon, bracket, 2)) score = Result(entry.weapon, bracket, 1);
        } else {
            score = Result(entry.weapon, bracket, Roll(PageDie()));
        }
        if (score > 0) ++result.hits;
        result.damage += score;
    }
    return result;
}

std::string FormatCount(std::int32_t value, int width) {
    return screen::RightJustify(value == 0 ? "-" : screen::IntToStr(value), width, ' ');
}

std::string FormatDamage(std::int32_t value, int width, std::string_view code) {
    if (IsAntiDrone(code)) return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return FormatCount(value, width);
}

std::string ReportLine(const FireEntry& entry, const EntryResult& result) {
    return screen::LeftJustify(screen::IntToStr(entry.count) + " " + entry.code, 10, ' ') +
           FormatCount(result.hits, 4) + "  " + FormatDamage(result.damage, 8, entry.code);
}

std::string TotalLine(std::int32_t totalDamage) {
    return "TOTAL           " + screen::RightJustify(screen::IntToStr(totalDamage), 8, ' ');
}

std::string MissedNotice(std::int32_t shots) {
    if (shots == 1) return "The weapon missed.";
    if (shots == 2) return "Both weapons missed.";
    return "All " + screen::IntToStr(shots) + " weapons missed.";
}

// ---- The screens ----------------------------------------------------------------

namespace {

struct Volley {
    int range = 0;
    std::int32_t totalDamage = 0;
    std::int32_t shots = 0;
    int entries = 0;
};

// The legend at the top, the prompt and a 45-wide upper-casing answer line
// under it; the typed order comes back.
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

void FireAndReport(Volley& volley, const FireEntry& entry) {
    ++volley.entries;
    const EntryResult result = FireShots(entry, volley.range);
    volley.shots += entry.count;
    volley.totalDamage += result.damage;
    AddColouredLine(ReportLine(entry, result), SchemeLightGreen, SchemeRed);
}

void FinishReport(const Volley& volley) {
    if (volley.shots == 0) {
        msgbox::ShowNotice("No valid weapons found in firing list.");
        return;
    }
    if (volley.totalDamage == 0) {
        msgbox::ShowNotice(MissedNotice(volley.shots));
        return;
    }
    if (volley.entries > 1) {
        AddColouredLine(ReportRule, SchemeLightGray, SchemeRed);
        AddColouredLine(TotalLine(volley.totalDamage), SchemeYellow, SchemeRed);
    }
    if (!SchemeMono) {
        AddBlankLine();
        AddColouredLine(ReportBottomFrame, SchemeLightRed, SchemeRed);
        AddBlankLine();
    }
    SetPageFrame(SchemeLightBlue, SchemeRed);
    SetPageBackground(SchemeRed);
    AddBlankLine();
    AddColouredLine("Press a key...", SchemeLightCyan, SchemeRed);
    ShowPage();
    msgbox::WaitForKey();
}

}  // namespace

void ResolveFireOrder() {
    std::string line = AskFireOrder().substr(0, FireOrderLength);
    if (EscapePressed || line.empty()) return;

    const RangeReading range = ReadRange(line);
    if (!range.range) {
        msgbox::ShowNotice(range.notice);
        return;
    }

    StartReport();
    Volley volley;
    volley.range = *range.range;
    while (!line.empty()) {
        const EntryReading reading = ReadEntry(line);
        switch (reading.kind) {
            case EntryReading::Kind::UnknownCode:
                ShowEntryBox("Unrecognized weapon in firing list:", reading.entry.code);
                break;
            case EntryReading::Kind::CountTooLarge:
                ShowEntryBox("Count too large in firing list:", reading.asTyped);
                break;
            case EntryReading::Kind::Fire:
                FireAndReport(volley, reading.entry);
                break;
        }
    }
    FinishReport(volley);
}

}  // namespace kemi::combat
