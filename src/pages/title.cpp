#include "pages/title.h"

#include "pagedisp/pagedisp.h"
#include "text/cp437.h"
#include "screen/screen.h"

namespace kemi::shell {

using namespace pagedisp;

// A light-shade frame round the program's name in block letters.
const std::array<std::string_view, BannerLines> Banner = {
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
    "░░                                                               ░░",
    "░░                                                               ░░",
    "░░                                                               ░░",
    "░░                                                               ░░",
    "░░    ███        ▄██    ███████████    ████         ████   ███   ░░",
    "░░    ███      ▄███     ███▀▀▀▀▀▀▀▀    ████▌       ▐████   ███   ░░",
    "░░    ███     ███▀      ███            █████       █████   ███   ░░",
    "░░    ███   ████        ███            ██████     ██████   ███   ░░",
    "░░    ███ █████         ███            ███ ██▌   ▐██ ███   ███   ░░",
    "░░    ████████          █████████      ███ ███   ███ ███   ███   ░░",
    "░░    █████▀███         ███▀▀▀▀▀▀      ███  ███ ███  ███   ███   ░░",
    "░░    ███▀   ███        ███            ███   █████   ███   ███   ░░",
    "░░    ███     ███       ███            ███    ███    ███   ███   ░░",
    "░░    ███      ███      ███            ███     █     ███   ███   ░░",
    "░░    ███       ███     ███▄▄▄▄▄▄▄▄    ███           ███   ███   ░░",
    "░░    ███        ███    ███████████    ███           ███   ███   ░░",
    "░░                                                               ░░",
    "░░                                                               ░░",
    "░░                                                               ░░",
    "░░                                                               ░░",
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
};

namespace {

using screen::Note;

// Six fixed notes, each followed by a short rest; the last note is random.
constexpr int LastNoteBase = 1000;
constexpr int LastNoteSpread = 750;
constexpr std::array<Note, 13> Fanfare = {{
    {1500, 25}, {0, 9}, {1250, 25}, {0, 9}, {1000, 25}, {0, 9}, {1750, 25}, {0, 9},
    {1250, 25}, {0, 9}, {1500, 25}, {0, 9}, {LastNoteBase, 45},
}};

constexpr char FarewellText[] = "Live long and prosper.";

// Plays the fanfare and gives its length: the banner is held while it plays.
int PlayFanfare(screen::Screen& screen, rules::RandomGenerator& sounds) {
    std::array<Note, 13> fanfare = Fanfare;
    fanfare.back().hertz += static_cast<int>(sounds.Below(LastNoteSpread));
    screen.PlaySound(fanfare);
    return screen::SoundLength(fanfare);
}

}  // namespace

void ShowTitle(screen::Screen& screen, PageDisplay& pages, int holdMs, rules::RandomGenerator& sounds) {
    const ColourScheme& s = pages.scheme;
    screen.view.showing = screen::Showing::Title;
    StartPage(pages, text::Cp437(Banner[0]), s.SchemeLightCyan, s.SchemeBrown);
    for (int i = 1; i < BannerLines; ++i) AddLine(pages, text::Cp437(Banner[i]));
    // No frame: the banner's own border is one.
    SetPageBackground(pages, s.SchemeRed);
    ShowPage(screen, pages);
    const int fanfareMs = PlayFanfare(screen, sounds);
    screen.Delay(fanfareMs + holdMs);
    screen.DiscardInput();
}

screen::Ending Farewell(screen::Screen& screen, const ColourScheme& s) {
    screen.view.showing = screen::Showing::Farewell;
    screen.RestoreTextMode();
    screen.WriteAt(1, 1, s.SchemeWhite, s.SchemeBlue, FarewellText);
    // The terminal is restored before the line is written again on the
    // person's own screen, with the two line ends after it.
    return screen::Ending{screen::EndKind::Farewell, screen::StatusFarewell, {}, FarewellText, s.SchemeWhite,
                          s.SchemeBlue};
}

}  // namespace kemi::shell
