// Whole turns of the movement chart on the scripted console: speeds typed,
// the impulse keys, the end and start of turns, the speed pages' notices,
// quitting, the screens and the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/schedule.h"
#include "msgbox/msgbox.h"
#include "pagedisp/pagedisp.h"
#include "text/cp437.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "pages/title.h"
#include "support/main_screen.h"
#include "support/notice_frames.h"
#include "support/program.h"
#include "support/scratch_directory.h"

namespace kemi::test {
namespace {

namespace k = screen::keys;
using Frame = ScriptedConsole::Frame;

constexpr int Black = 0, Blue = 1, Red = 4, Brown = 6, LightGray = 7, LightGreen = 10,
              LightCyan = 11, White = 15;
int InMono(int colour, bool mono) { return !mono ? colour : colour == 7 || colour >= 9 ? 7 : 0; }

constexpr int FanfareMs = 6 * (25 + 9) + 45;

const std::string Invalid = "Invalid number in speed list ignored:  ";

bool IsMainScreen(const Frame& f) {
    return TextAt(f.screen, 11, 2, 7) == "Impulse" && TextAt(f.screen, 2, 9, 8) == "IMPULSE ";
}
int ImpulseOf(const Frame& f) { return std::stoi(TextAt(f.screen, 10, 9, 2)); }
bool IsTitle(const Frame& f) {
    return BytesAt(f.screen, 7, 2, 67) == std::string(67, '\xB0');
}
bool IsSpeedEntry(const Frame& f) {
    return RowText(f.screen, 11).find("Enter new speeds") != std::string::npos;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// ---- Sounds ------------------------------------------------------------------

struct ToneShape {
    int lowHz, highHz;
    int ms;  // -1: any length (the silence that ends a sound lasts until the next)
};

std::vector<ToneShape> ErrorChirp() {
    return {{1000, 1000, 5}, {1200, 1200, 5}, {1400, 1400, 5}, {1800, 1800, 9}, {0, 0, -1}};
}
std::vector<ToneShape> MovementNoise(int impulse) {
    std::vector<ToneShape> tones(50, ToneShape{500 + impulse, 999 + impulse, 1});
    tones.push_back({0, 0, -1});
    return tones;
}
std::vector<ToneShape> TurnEndWarble() {
    std::vector<ToneShape> tones = {{750, 750, 15}};
    for (int i = 0; i < 4; ++i) {
        tones.push_back({750, 750, 3});
        tones.push_back({850, 850, 3});
    }
    tones.push_back({750, 750, 15});
    tones.push_back({0, 0, -1});
    return tones;
}
std::vector<ToneShape> Fanfare() {
    std::vector<ToneShape> tones;
    for (int hz : {1500, 1250, 1000, 1750, 1250, 1500}) {
        tones.push_back({hz, hz, 25});
        tones.push_back({0, 0, 9});
    }
    tones.push_back({1000, 1749, 45});
    tones.push_back({0, 0, -1});
    return tones;
}
std::vector<ToneShape> Beep() { return {{1500, 1500, 3}, {0, 0, -1}}; }

std::vector<ToneShape> Sounds(std::initializer_list<std::vector<ToneShape>> sounds) {
    std::vector<ToneShape> all;
    for (const auto& s : sounds) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void ExpectTones(const std::vector<ToneEntry>& tones, const std::vector<ToneShape>& expected) {
    ASSERT_EQ(tones.size(), expected.size());
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_GE(tones[i].hertz, expected[i].lowHz) << "tone " << i;
        EXPECT_LE(tones[i].hertz, expected[i].highHz) << "tone " << i;
        if (expected[i].ms >= 0) {
            EXPECT_EQ(tones[i].lengthMs, expected[i].ms) << "tone " << i;
        }
    }
}

// How often a sound's exact run of tones occurs in the log.
int Occurrences(const std::vector<ToneEntry>& tones, const std::vector<ToneShape>& sound) {
    int count = 0;
    for (std::size_t at = 0; at + sound.size() <= tones.size(); ++at) {
        bool match = true;
        for (std::size_t i = 0; i < sound.size() && match; ++i)
            match = tones[at + i].hertz >= sound[i].lowHz && tones[at + i].hertz <= sound[i].highHz &&
                    (sound[i].ms < 0 || tones[at + i].lengthMs == sound[i].ms);
        count += match;
    }
    return count;
}

// ---- The fixture ---------------------------------------------------------------

class TurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = shell::Program(console);
        console.RecordFrames(true);
    }

    // Runs the program to its end; the status, or nothing when the script
    // ran out while it waited for a key.
    std::optional<int> Run(const std::string& colour = "C", std::uint64_t seed = 1) {
        shell::Options options;
        options.colourArgument = colour;
        options.seed = seed;
        return Run(options);
    }
    std::optional<int> Run(const shell::Options& options) {
        try {
            end = shell::Run(options, program);
            return end.status;
        } catch (const ScriptExhausted&) {
        }
        return std::nullopt;
    }

    // The impulses the main screen showed, one entry for each run of frames
    // on the same impulse.
    std::vector<int> ImpulsesShown() const {
        std::vector<int> impulses;
        for (const Frame& f : console.Frames()) {
            if (!IsMainScreen(f)) continue;
            if (impulses.empty() || impulses.back() != ImpulseOf(f)) impulses.push_back(ImpulseOf(f));
        }
        return impulses;
    }

    // What each frame was: M main screen, T title, S speed entry, other pages
    // as '.'; runs of the same letter merged.
    std::string Story() const {
        std::string story;
        for (const Frame& f : console.Frames()) {
            const char c = IsMainScreen(f) ? 'M' : IsTitle(f) ? 'T' : IsSpeedEntry(f) ? 'S' : '.';
            if (story.empty() || story.back() != c) story += c;
        }
        return story;
    }

    // The main screen as last shown.
    void ExpectMainScreen(const ChartState& chart, bool mono = false) {
        const Frame* last = nullptr;
        for (const Frame& f : console.Frames())
            if (IsMainScreen(f)) last = &f;
        ASSERT_NE(last, nullptr);
        const auto differences = ScreenDifferences(last->screen, MainScreen(chart, mono));
        EXPECT_TRUE(differences.empty()) << Lines(differences) << ScreenDump(last->screen);
    }

    std::set<int> Listed() const {
        std::set<int> listed;
        for (int s = 1; s <= 32; ++s)
            if (program.turn.speeds[s]) listed.insert(s);
        return listed;
    }

    ScriptedConsole console;
    shell::Program program{console};  // as the last run left it
    screen::Ending end;
};

// ---- Whole turns -----------------------------------------------------------------

TEST_F(TurnTest, SpeedsTypedAndTheImpulseKeys) {
    console.Keys("3 16\r")
        .Key(' ')            // next movement: 2, where 16 moves
        .Key('N')            // 4
        .Key('x')            // next impulse: 5
        .Mouse(k::MouseRight)  // 6
        .Key(k::Left)        // 5
        .Mouse(k::MouseUp)   // 4
        .Key('8')            // 3
        .Key(k::Home)        // 1
        .Key(k::End)         // 32
        .Key('l')            // 31
        .Key('6')            // 32 again: no second warble
        .Key(k::PgUp);       // 31
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{1, 2, 4, 5, 6, 5, 4, 3, 1, 32, 31, 32, 31}));
    ExpectMainScreen({31, {3, 16}, {}});
    EXPECT_EQ(Occurrences(console.Tones(), TurnEndWarble()), 1);
}

TEST_F(TurnTest, ChartAtImpulse32InColourAndMonochrome) {
    for (bool mono : {false, true}) {
        console = ScriptedConsole{};
        SetUp();
        if (mono) console.Key('N');  // the monitor question
        console.Keys("3 16 32\r").Key('1');
        EXPECT_EQ(Run(mono ? "" : "C"), std::nullopt);
        ExpectMainScreen({32, {3, 16, 32}, {{3, 3}, {16, 16}, {32, 32}}}, mono);
        EXPECT_EQ(console.Frames().back().cursor.shape, screen::CursorShape::Hidden);
    }
}

TEST_F(TurnTest, NextMovementRunsToTheNextMoverOrToImpulse32) {
    console.Keys("3\r").Key(k::Enter).Key(k::Down).Key('2').Key(k::PgDn);
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{1, 11, 22, 32}));
    ExpectMainScreen({32, {3}, {{3, 3}}});
    // Pressed at 32, it ends the turn: the title, then new speeds.
    EXPECT_EQ(Story(), "TSMTS");
}

TEST_F(TurnTest, NextMovementWithAnEmptyListRunsToImpulse32) {
    console.Key('\r').Key(' ');
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{1, 32}));
    ExpectMainScreen({32, {}, {}});
}

TEST_F(TurnTest, PreviousImpulseAndHomeAtImpulseOneChirpAndStay) {
    console.Keys("5\r").Key('L').Key(k::Home).Key(k::Backspace).Key('x').Key('7');
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{1, 2, 1}));
    // x plays at impulse 1; Home at 2 steps back to 0 before its noise.
    ExpectTones(console.Tones(), Sounds({Fanfare(), ErrorChirp(), ErrorChirp(), ErrorChirp(),
                                         MovementNoise(1), MovementNoise(0)}));
    ExpectMainScreen({1, {5}, {}});
}

TEST_F(TurnTest, KeysWithoutACommandOnlyChirp) {
    console.Keys("5\r").Key(k::F7).Key('5').Key('9').Key('z').Key('3');
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Occurrences(console.Tones(), ErrorChirp()), 5);
    // The chart was shown once and not drawn again.
    int mainFrames = 0;
    for (const Frame& f : console.Frames()) mainFrames += IsMainScreen(f);
    EXPECT_EQ(mainFrames, 1);
    EXPECT_EQ(program.turn.impulse, 1);
}

TEST_F(TurnTest, LeavingImpulse32ShowsTheTitleFor2000MsThenTheSpeedEntry) {
    console.Keys("5\r").Key(k::End).Key('x').Keys("7\r").Key(k::End);
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Story(), "TSMTSM");
    // How long each title stood before the speed entry came.
    std::vector<std::int64_t> held;
    std::int64_t titleAt = -1;
    for (const Frame& f : console.Frames()) {
        if (IsTitle(f) && titleAt < 0) titleAt = f.atMs;
        if (IsSpeedEntry(f) && titleAt >= 0) {
            held.push_back(f.atMs - titleAt);
            titleAt = -1;
        }
    }
    EXPECT_EQ(held, (std::vector<std::int64_t>{FanfareMs + 3500, FanfareMs + 2000}));
    // The new turn starts from an empty list, and its impulse 32 warbles too.
    EXPECT_EQ(Listed(), std::set<int>{7});
    ExpectMainScreen({32, {7}, {{7, 7}}});
    EXPECT_EQ(Occurrences(console.Tones(), TurnEndWarble()), 2);
    EXPECT_EQ(Occurrences(console.Tones(), Fanfare()), 2);
}

TEST_F(TurnTest, EscapeStartsANewTurnWithoutTheTitle) {
    console.Keys("5\r").Key('x').Key(k::Esc).Keys("9\r");
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Story(), "TSMSM");
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{1, 2, 1}));
    ExpectMainScreen({1, {9}, {}});
}

TEST_F(TurnTest, AWarbleForEveryTurnEvenWhenOneIsAbandonedAtImpulse32) {
    console.Keys("5\r").Key(k::End).Key(k::Esc).Keys("5\r").Key(k::End);
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Occurrences(console.Tones(), TurnEndWarble()), 2);
}

TEST_F(TurnTest, KeysTypedDuringTheTitleAreThrownAway) {
    console.KeyAt(100, '9').KeyAt(3000, k::Esc).Keys("5\r");
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Listed(), std::set<int>{5});
    ExpectMainScreen({1, {5}, {}});
}

// ---- The commands keep the impulse -----------------------------------------------

TEST_F(TurnTest, CommandsThatShowPagesComeBackToTheSameImpulse) {
    ScratchDirectory dir;
    dir.WriteFile("KEMIHELP.PDC", "The help.\r\n/Q\r\n");
    console.Keys("4 8\r").Key('x').Key('x').Key('x')  // impulse 4
        .Key('h').Key(' ')                             // help, then its key
        .Key(k::F1).Key(' ')
        .Key('w').Key(k::Esc)                          // weapons, left at once
        .Key('d').Key(k::Esc).Mouse(k::LeftButton).Key(k::Esc)
        .Key('i').Key(k::Esc).Mouse(k::RightButton).Key(k::Esc)
        .Key('a').Keys("16\r")                         // add 16: it moves on 4
        .Key('r').Keys("4\r");                         // remove 4
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{1, 2, 3, 4}));
    ExpectMainScreen({4, {8, 16}, {{8, 1}, {16, 2}}});
    EXPECT_EQ(console.Remaining(), 0u);
}

TEST_F(TurnTest, SpeedAddedMidTurnJoinsAtItsMove) {
    console.Keys("3\r");
    for (int i = 0; i < 19; ++i) console.Key('x');  // impulse 20
    console.Key('l').Key('l').Key('l').Key('l');    // back to 16
    console.Key('+').Keys("8\r").Key('x').Key('x').Key('x').Key('x');
    EXPECT_EQ(Run(), std::nullopt);
    ExpectMainScreen({20, {3, 8}, {{8, 5}}});
}

// ---- The speed pages --------------------------------------------------------------

TEST_F(TurnTest, EveryNoticeOfTheSpeedPages) {
    console.Keys("5  40 033 0 1234 6\r").Keys("     ")  // five notices
        .Key('x')
        .Key(k::Ins).Keys("33 000 7\r").Keys("  ")
        .Key(k::Del).Keys("0 40 99 5\r").Keys("   ");
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(NoticesShown(console),
              (std::vector<std::string>{
                  Invalid,
                  "Given speed (40) exceeds 32 -- ignored.",
                  "Given speed (033) exceeds 32 -- ignored.",
                  "Speed 0 need not be entered into the list of speeds",
                  "Given speed (123) exceeds 32 -- ignored.",
                  "Given speed (33) exceeds 32 -- ignored.",
                  "Speed 0 need not be entered into the list of speeds",
                  Invalid + "0",
                  Invalid + "40",
                  Invalid + "99",
              }));
    EXPECT_EQ(Listed(), (std::set<int>{6, 7}));
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{1, 2}));
    EXPECT_EQ(console.Remaining(), 0u);
}

TEST_F(TurnTest, NoticePageLooksAsWritten) {
    console.Keys("0\r").Key(' ');
    EXPECT_EQ(Run(), std::nullopt);
    const Frame* notice = nullptr;
    for (const Frame& f : console.Frames())
        if (RowText(f.screen, 15).find("Press a key...") != std::string::npos) notice = &f;
    ASSERT_NE(notice, nullptr);
    const std::string message = "Speed 0 need not be entered into the list of speeds";
    const int col = (82 - static_cast<int>(message.size())) / 2;
    EXPECT_EQ(TextAt(notice->screen, col, 11, static_cast<int>(message.size())), message);
    EXPECT_EQ(ForeAt(notice->screen, col, 11), 14);
    EXPECT_EQ(TextAt(notice->screen, col, 15, 14), "Press a key...");
    EXPECT_EQ(ForeAt(notice->screen, col, 15), LightCyan);
    EXPECT_EQ(TextAt(notice->screen, 2, 1, 1), "┌");
    EXPECT_EQ(BackAt(notice->screen, 1, 1), Red);
    EXPECT_EQ(BackAt(notice->screen, 40, 20), Red);
}

TEST_F(TurnTest, SpeedEntryPageInColourAndMonochrome) {
    for (bool mono : {false, true}) {
        console = ScriptedConsole{};
        SetUp();
        if (mono) console.Key('N');
        console.Keys("12");  // the script ends while the editor waits
        EXPECT_EQ(Run(mono ? "" : "C"), std::nullopt);
        // The page as it stood once both digits were typed, the cursor's
        // first glyph shown at once after them.
        const Frame* typed = nullptr;
        for (const Frame& f : console.Frames())
            if (!typed && TextAt(f.screen, 9, 14, 3) == "12◘") typed = &f;
        ASSERT_NE(typed, nullptr);

        const int back = InMono(Blue, mono);
        ExpectedScreen page;
        for (int row = 1; row <= 25; ++row) {
            page.text[row] = std::string(80, ' ');
            for (int col = 1; col <= 80; ++col) {
                page.fore[row][col] = InMono(LightGray, mono);
                page.back[row][col] = back;
            }
        }
        // On a black page the frame runs along the edge, otherwise one column in.
        const int left = back == Black ? 1 : 2, right = back == Black ? 80 : 79;
        const int frame = InMono(LightGreen, mono);
        page.Write(left, 1, "┌" + [&] { std::string s; for (int c = left + 1; c < right; ++c) s += "─"; return s; }() + "┐", frame, back);
        page.Write(left, 25, "└" + [&] { std::string s; for (int c = left + 1; c < right; ++c) s += "─"; return s; }() + "┘", frame, back);
        for (int row = 2; row <= 24; ++row) {
            page.Write(left, row, "│", frame, back);
            page.Write(right, row, "│", frame, back);
        }
        page.Write(9, 11, "Enter new speeds, separated by spaces.", InMono(LightCyan, mono), back);
        page.Write(9, 14, "12" + std::string(62, ' '), InMono(Black, mono), InMono(LightGray, mono));
        page.Write(11, 14, "◘", InMono(LightGray, mono), InMono(Black, mono));

        const auto differences = ScreenDifferences(typed->screen, page);
        EXPECT_TRUE(differences.empty()) << Lines(differences) << ScreenDump(typed->screen);
        // The editor draws its own cursor just after the text.
        EXPECT_EQ(typed->cursor.row, 14);
        EXPECT_EQ(typed->cursor.col, 11);
    }
}

TEST_F(TurnTest, SpeedEntryTakesOnlyDigitsAndSpacesUpTo63) {
    std::string answer;
    for (int i = 0; i < 30; ++i) answer += "1 ";
    answer += "23";  // the 64th character does not fit: the speed is 2, not 23
    console.Keys("a4b ").Keys(answer).Key('\r');  // letters are dropped
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Listed(), (std::set<int>{1, 2, 4}));
    EXPECT_EQ(Occurrences(console.Tones(), Beep()), 1);
}

// ---- Quitting ------------------------------------------------------------------------

TEST_F(TurnTest, QuittingAtTheStartOfATurnWithTheQuestion) {
    for (bool mono : {false, true}) {
        console = ScriptedConsole{};
        SetUp();
        if (mono) console.Key('N');
        console.Keys("5\r").Key(k::Esc)         // new turn
            .Key('6').Key(k::Esc).Key('N')       // not yet: the typed speed counts
            .Key(k::Esc).Key(k::Esc).Key('y');   // and now: quit
        EXPECT_EQ(Run(mono ? "" : "C"), 0);
        EXPECT_EQ(console.Remaining(), 0u);
        // The question's window over the page is a '.'.
        EXPECT_EQ(Story(), std::string(mono ? "." : "") + "TSMS.MS.");
        EXPECT_EQ(end.farewell, "Live long and prosper.");
        EXPECT_EQ(end.farewellFore, InMono(White, mono));
        EXPECT_EQ(end.farewellBack, InMono(Blue, mono));
        EXPECT_EQ(end.errorMessage, "");
        // The screen: cleared, the farewell at the top left.
        const screen::VideoBuffer& shown = program.screen.cells;
        EXPECT_EQ(RowText(shown, 1), "Live long and prosper." + std::string(58, ' '));
        EXPECT_EQ(ForeAt(shown, 1, 1), InMono(White, mono));
        EXPECT_EQ(BackAt(shown, 1, 1), InMono(Blue, mono));
        EXPECT_EQ(BackAt(shown, 30, 1), Black);
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(RowText(shown, row), std::string(80, ' '));
    }
}

// Esc leaves the help at once; afterwards every quit and every abandoned
// turn is asked again, as before the help was used.
TEST_F(TurnTest, AfterHelpEveryQuitAndAbandonedTurnIsAskedAgain) {
    ScratchDirectory dir;
    dir.WriteFile("KEMIHELP.PDC", "The help.\r\n/P\r\nPage two.\r\n/Q\r\n");
    console.Keys("5\r").Key(k::F1).Key(k::Esc).Key(' ')  // help, left with Esc at its first pause
        .Key('A').Key(k::Esc).Key('Y')                     // abandons the turn, asked
        .Key(k::Esc).Key('N')                              // Esc at the speed entry: asked, not quit
        .Key(k::Esc).Keys("6").Key(k::Esc).Key('Y');       // a new turn; Esc asked again: quit
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(console.Remaining(), 0u);
    int asked = 0;
    bool askedBefore = false;
    for (const Frame& f : console.Frames()) {
        const bool asking = RowText(f.screen, 12).find("Do you really want to quit?") != std::string::npos;
        asked += asking && !askedBefore;
        askedBefore = asking;
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Listed(), std::set<int>{6});
    for (const Frame& f : console.Frames()) EXPECT_EQ(RowText(f.screen, 13).find("Page two."), std::string::npos);
}

TEST_F(TurnTest, HelpThenEscAtTheSpeedEntryAsksTheQuitQuestion) {
    ScratchDirectory dir;
    dir.WriteFile("KEMIHELP.PDC", "The help.\r\n/Q\r\n");
    console.Keys("5\r").Key('h').Key(' ').Key(k::Esc)  // help, then a new turn
        .Key(k::Esc);                                    // Esc at the speed entry
    EXPECT_EQ(Run(), std::nullopt) << "the program waits for the answer";
    EXPECT_NE(RowText(console.Shown(), 12).find("Do you really want to quit?  (Y/N)"), std::string::npos)
        << ScreenDump(console.Shown());
}

TEST_F(TurnTest, AbandoningTheTurnFromTheAddPageAsksFirst) {
    console.Keys("5\r").Key('x').Key('a').Keys("9").Key(k::Esc).Key('Y').Keys("7\r");
    EXPECT_EQ(Run(), std::nullopt);
    EXPECT_EQ(Story(), "TSMS.SM");
    EXPECT_EQ(Listed(), std::set<int>{7});
    ExpectMainScreen({1, {7}, {}});
}

// ---- Resuming a turn, and handing out the turn shown ----------------------------------

movement::SpeedList Speeds(std::initializer_list<int> speeds) {
    movement::SpeedList list{};
    for (int s : speeds) list[static_cast<std::size_t>(s)] = true;
    return list;
}

TEST_F(TurnTest, AResumedTurnStartsOnItsImpulseWithoutTitleOrSpeedEntry) {
    shell::Options options;
    options.colourArgument = "C";
    options.resume = movement::Turn{};
    options.resume->speeds = Speeds({3, 16});
    options.resume->impulse = 11;
    console.Key('x').Key('l').Key('l');
    EXPECT_EQ(Run(options), std::nullopt);
    EXPECT_EQ(Story(), "M");
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{11, 12, 11, 10}));
    ExpectMainScreen({10, {3, 16}, {{16, 5}}});
    EXPECT_EQ(Occurrences(console.Tones(), Fanfare()), 0);
}

TEST_F(TurnTest, AResumedTurnKeepsItsFirstImpulseAndEndsAsAnyOther) {
    shell::Options options;
    options.colourArgument = "C";
    options.resume = movement::Turn{};
    options.resume->speeds = Speeds({32});
    options.resume->impulse = 1;
    console.Key('l')      // a chirp: impulse 1 stays, no new turn
        .Key(k::End).Key('x')  // past impulse 32: the title, then new speeds
        .Keys("5\r");
    EXPECT_EQ(Run(options), std::nullopt);
    EXPECT_EQ(Story(), "MTSM");
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{1, 32, 1}));
    ExpectMainScreen({1, {5}, {}});
}

TEST_F(TurnTest, AResumedTurnBeforeItsFirstImpulseAsksForSpeedsWithoutTheTitle) {
    shell::Options options;
    options.colourArgument = "C";
    options.resume = movement::Turn{};
    options.resume->speeds = Speeds({9});
    console.Keys("4\r");
    EXPECT_EQ(Run(options), std::nullopt);
    EXPECT_EQ(Story(), "SM");
    ExpectMainScreen({1, {4}, {}});
}

TEST_F(TurnTest, AResumedTurnOnImpulse32DoesNotWarbleAgain) {
    shell::Options options;
    options.colourArgument = "C";
    options.resume = movement::TurnAt(Speeds({8}), 32);
    console.Key('l').Key('x')  // back to 31 and on to 32: still this turn's warble
        .Key('x')              // past impulse 32: a new turn
        .Keys("4\r").Key(k::End);
    EXPECT_EQ(Run(options), std::nullopt);
    EXPECT_EQ(ImpulsesShown(), (std::vector<int>{32, 31, 32, 1, 32}));
    EXPECT_EQ(Occurrences(console.Tones(), TurnEndWarble()), 1);
}

TEST_F(TurnTest, TheTurnShownIsHandedOutAfterEveryCommandAndWhenATurnEnds) {
    std::vector<movement::Turn> shown;
    std::size_t framesBeforeLast = 0;
    shell::Options options;
    options.colourArgument = "C";
    options.turnShown = [&](const movement::Turn& turn, bool colour) {
        EXPECT_TRUE(colour);
        shown.push_back(turn);
        framesBeforeLast = console.Frames().size();
    };
    console.Keys("3 16\r").Key('x').Key('x').Key('z')  // z has no command: no new turn handed out
        .Key('l')
        .Key('a').Keys("5\r")
        .Key(k::Esc).Keys("8\r")   // a new turn
        .Key(k::End).Key('x');      // past impulse 32: over, while the title shows
    EXPECT_EQ(Run(options), std::nullopt);
    // A turn that has ended is handed out as a new one, before its speed entry.
    const movement::Turn over{};
    const std::vector<movement::Turn> expected = {
        over,
        movement::TurnAt(Speeds({3, 16}), 1),    movement::TurnAt(Speeds({3, 16}), 2),
        movement::TurnAt(Speeds({3, 16}), 3),    movement::TurnAt(Speeds({3, 16}), 2),
        movement::TurnAt(Speeds({3, 5, 16}), 2), over,
        movement::TurnAt(Speeds({8}), 1),        movement::TurnAt(Speeds({8}), 32),
        over,
    };
    EXPECT_EQ(shown, expected);
    const auto& frames = console.Frames();
    EXPECT_TRUE(std::any_of(frames.begin() + static_cast<std::ptrdiff_t>(framesBeforeLast), frames.end(), IsTitle));
}

// ---- Start-up ------------------------------------------------------------------------

TEST_F(TurnTest, ColourArgumentOrTheMonitorQuestion) {
    struct Case {
        std::string argument;
        std::optional<bool> choice;  // the scheme chosen already: no question, the argument unread
        std::string answer;          // to the monitor question; empty: none asked
        bool colour;
    };
    for (const Case& c : std::vector<Case>{{"C", std::nullopt, "", true},
                                           {"c", std::nullopt, "", true},
                                           {"/color", std::nullopt, "", true},
                                           {"", std::nullopt, "Y", true},
                                           {"x", std::nullopt, "N", false},
                                           {"C", false, "", false},
                                           {"", true, "", true},
                                           {"", false, "", false}}) {
        console = ScriptedConsole{};
        SetUp();
        console.Keys(c.answer).Key('\r');
        shell::Options options;
        options.colourArgument = c.argument;
        options.colour = c.choice;
        options.seed = 1;
        bool shownInColour = !c.colour;
        options.turnShown = [&](const movement::Turn&, bool colour) { shownInColour = colour; };
        EXPECT_EQ(Run(options), std::nullopt);
        EXPECT_EQ(shownInColour, c.colour) << c.argument;
        const bool asked =
            RowText(console.Frames().front().screen, 12).find("Can your monitor display color?") !=
            std::string::npos;
        EXPECT_EQ(asked, !c.answer.empty()) << c.argument;
        // The program start-up makes: the scheme, and the message boxes in
        // light cyan, yellow, light green on magenta; black on light grey on
        // a monochrome screen.
        console.Keys(c.answer);
        shell::Program program(console);
        shell::StartProgram(program, options);
        EXPECT_EQ(program.scheme(), pagedisp::ColourScheme::For(c.colour)) << c.argument;
        EXPECT_EQ(program.boxColours, c.colour ? (msgbox::BoxColours{LightCyan, 14, LightGreen, 5})
                                               : (msgbox::BoxColours{Black, Black, Black, LightGray}));
    }
}

TEST_F(TurnTest, TitleBannerInColourAndMonochrome) {
    for (bool mono : {false, true}) {
        console = ScriptedConsole{};
        SetUp();
        if (mono) console.Key('N');
        EXPECT_EQ(Run(mono ? "" : "C"), std::nullopt);  // ends at the speed entry
        const Frame* title = nullptr;
        for (const Frame& f : console.Frames())
            if (BytesAt(f.screen, 7, 2, 67) == std::string(67, '\xB0')) title = &f;
        ASSERT_NE(title, nullptr);
        ExpectedScreen page;
        for (int row = 1; row <= 25; ++row) {
            page.text[row] = std::string(80, ' ');
            for (int col = 1; col <= 80; ++col) {
                page.fore[row][col] = InMono(LightGray, mono);
                page.back[row][col] = InMono(Red, mono);
            }
        }
        for (int i = 0; i < shell::BannerLines; ++i)
            page.Write(7, 2 + i, std::string(shell::Banner[i]), InMono(LightCyan, mono),
                       InMono(Brown, mono));
        const auto differences = ScreenDifferences(title->screen, page);
        EXPECT_TRUE(differences.empty()) << Lines(differences) << ScreenDump(title->screen);
    }
}

TEST(BannerTest, FrameAndBlockLettersWithBlankMargins) {
    ASSERT_EQ(shell::Banner.size(), 22u);
    const std::string shade(1, '\xB0');
    bool anyBlock = false;
    for (std::size_t i = 0; i < shell::Banner.size(); ++i) {
        const std::string line = text::Cp437(shell::Banner[i]);
        ASSERT_EQ(line.size(), 67u) << "line " << i + 1;
        if (i == 0 || i == 21) {
            EXPECT_EQ(line, std::string(67, '\xB0'));
            continue;
        }
        EXPECT_EQ(line.substr(0, 2), shade + shade) << "line " << i + 1;
        EXPECT_EQ(line.substr(65), shade + shade) << "line " << i + 1;
        const std::string inner = line.substr(2, 63);
        for (unsigned char c : inner) EXPECT_TRUE(c == ' ' || (c >= 219 && c <= 223)) << "line " << i + 1;
        // A blank column on each side and a blank row above and below.
        EXPECT_EQ(inner.front(), ' ');
        EXPECT_EQ(inner.back(), ' ');
        if (i == 1 || i == 20) {
            EXPECT_EQ(inner, std::string(63, ' '));
        }
        anyBlock = anyBlock || inner.find('\xDB') != std::string::npos;
    }
    EXPECT_TRUE(anyBlock);
}

// ---- Sounds ----------------------------------------------------------------------------

TEST_F(TurnTest, ToneLogOfEachSound) {
    console.Key(k::Backspace).Keys("5\r")  // a beep on the empty answer
        .Key('l')                           // chirp at impulse 1
        .Key('x')                           // noise at impulse 1
        .Key(k::End)                        // the warble at 32
        .Key(k::Left);                      // back two, noise at 30
    EXPECT_EQ(Run(), std::nullopt);
    ExpectTones(console.Tones(), Sounds({Fanfare(), Beep(), ErrorChirp(), MovementNoise(1),
                                         TurnEndWarble(), MovementNoise(30)}));
    // The noise is noise: its 50 tones are not all alike.
    const auto tones = console.Tones();
    std::set<int> pitches;
    const std::size_t noise = Fanfare().size() + Beep().size() + ErrorChirp().size();
    for (std::size_t i = noise; i < noise + 50; ++i) pitches.insert(tones[i].hertz);
    EXPECT_GT(pitches.size(), 10u);
}

TEST_F(TurnTest, RollsRepeatWithTheSeedAndTheLastNoteVaries) {
    auto run = [this](std::uint64_t seed) {
        console = ScriptedConsole{};
        SetUp();
        console.Keys("5\r").Key('x').Key(k::End).Key(' ');  // two titles
        Run("C", seed);
        std::vector<int> pitches;
        for (const ToneEntry& t : console.Tones()) pitches.push_back(t.hertz);
        return pitches;
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    // The fanfare's random last note differs between the two showings.
    std::vector<int> lastNotes;
    const auto tones = console.Tones();
    for (const ToneEntry& t : tones)
        if (t.lengthMs == 45 && t.hertz >= 1000) lastNotes.push_back(t.hertz);
    ASSERT_EQ(lastNotes.size(), 2u);
    EXPECT_NE(lastNotes[0], lastNotes[1]);
}

}  // namespace
}  // namespace kemi::test
