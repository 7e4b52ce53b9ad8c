/*
 * Draws the title banner with its fanfare, and writes the line that closes the program. The banner
 * is kept as UTF-8 text and goes through screen::Cp437 line by line on its way to the page.
 * ShowTitle builds the page, shows it and only then starts the sound, so the picture stands while
 * the notes play. Farewell hands over to screen::EndProgram as its last step.
 */
#include "shell/title.h"

#include "pagedisp/pagedisp.h"
#include "screen/cp437.h"
#include "screen/screen.h"
#include "shell/sounds.h"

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

// Six fixed notes, each followed by a short rest; the last note is random.
constexpr std::array<Note, 6> Fanfare = {{
    {1500, 25}, {1250, 25}, {1000, 25}, {1750, 25}, {1250, 25}, {1500, 25},
}};
// The silence after a fanfare note, which keeps it apart from the next one.
constexpr int FanfareRestMs = 9;
constexpr int LastNoteBase = 1000;
// The limit given to screen::Random; what it draws is added to LastNoteBase, so the last note
// differs from one showing to the next.
constexpr int LastNoteSpread = 750;
constexpr int LastNoteMs = 45;

// Written twice on the way out: on the program's own screen, then by EndProgram on the restored
// terminal.
constexpr char FarewellText[] = "Live long and prosper.";

// The sound is switched off before each rest, as the rest would otherwise not be silent. The
// random note stands outside the loop because nothing follows it: it needs NoSound but no rest.
void PlayFanfare() {
    for (const Note& note : Fanfare) {
        Play(note);
        screen::NoSound();
        screen::Delay(FanfareRestMs);
    }
    Play({LastNoteBase + static_cast<int>(screen::Random(LastNoteSpread)), LastNoteMs});
    screen::NoSound();
}

}  // namespace

// Row 0 of the banner opens the page through StartPage, so the loop adds the rows from 1 on.
void ShowTitle(int holdMs) {
    StartPage(screen::Cp437(Banner[0]), SchemeLightCyan, SchemeBrown);
    for (int i = 1; i < BannerLines; ++i) AddLine(screen::Cp437(Banner[i]));
    // No frame: the banner's own border is one.
    SetPageBackground(SchemeRed);
    ShowPage();
    PlayFanfare();
    // Keys are looked at only after the hold, so one typed during the fanfare or the hold does not
    // shorten it. The loop below then drops them, or they would be taken as commands by whatever
    // reads keys next.
    screen::Delay(holdMs);
    while (screen::InputWaiting()) screen::GetKey();
}

// The text mode is restored first, so that the line lands at the top left in that mode.
void Farewell() {
    screen::RestoreTextMode();
    screen::WriteAt(1, 1, SchemeWhite, SchemeBlue, FarewellText);
    // The terminal is restored before the line is written again on the
    // person's own screen, with the two line ends after it.
    screen::EndProgram(screen::ProgramEnd{0, {}, FarewellText, SchemeWhite, SchemeBlue});
}

}  // namespace kemi::shell
