// A monkey at the keyboard: random keys (every code 0 to 255) and mouse
// events (128 to 133) through the whole program, with the program's
// invariants checked at every wait for input and at every wait for a command
// on the main screen. A quit (Esc at the speed entry, then Y) is a normal end:
// a fresh program starts and the monkey goes on until all its events are
// through; then it types Esc and Y until the program quits.
//
// Each run takes a seed of its own, printed at its start, so that runs go
// where others did not; KEMI_MONKEY_SEED=N (MONKEY_SEED=N with make) repeats
// one. 20 000 events by default; KEMI_MONKEY_EVENTS sets another number (`make
// monkey` runs a million).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "rules/schedule.h"
#include "pagedisp/colour_scheme.h"
#include "text/cp437.h"
#include "screen/screen.h"
#include "shell/shell.h"
#include "support/main_screen.h"
#include "support/program.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"

namespace kemi::test {
namespace {

constexpr long DefaultEvents = 20'000;
constexpr int KeyCodes = 256;
constexpr int MouseCodes = 6;  // 128..133
constexpr int QuitEventsAllowed = 200;
constexpr std::size_t EventsRemembered = 40;

std::uint64_t SeedOfTheRun() {
    const char* text = std::getenv("KEMI_MONKEY_SEED");
    if (text != nullptr && *text != '\0') return std::stoull(text);
    return std::random_device{}();
}

long EventsToRun() {
    const char* text = std::getenv("KEMI_MONKEY_EVENTS");
    if (text == nullptr || *text == '\0') return DefaultEvents;
    return std::stol(text);
}

// A broken invariant: stops the program where it is.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The main screen as the chart must show it now, from the speed list and the
// integer rule alone: speed s has made floor(i * s / 32) moves by impulse i.
screen::VideoBuffer ExpectedMainScreen(const movement::Turn& turn, bool mono) {
    const int i = turn.impulse;
    ChartState chart;
    chart.impulse = i;
    for (int s = 1; s <= 32; ++s) {
        if (!turn.speeds[s]) continue;
        chart.listed.push_back(s);
        if (i * s / 32 > (i - 1) * s / 32) chart.movers.emplace_back(s, i * s / 32);
    }
    const ExpectedScreen expected = MainScreen(chart, mono);
    screen::VideoBuffer out;
    for (int row = 1; row <= screen::ScreenRows; ++row) {
        const std::string bytes = text::Cp437(expected.text[row]);
        for (int col = 1; col <= screen::ScreenCols; ++col) {
            out.At(col, row).ch = static_cast<std::uint8_t>(bytes[col - 1]);
            out.At(col, row).attr =
                static_cast<std::uint8_t>(expected.back[row][col] * 16 + expected.fore[row][col]);
        }
    }
    return out;
}

class Monkey {
public:
    Monkey(long events, std::uint64_t seed) : events_(events), seed_(seed), random_(seed) {}

    // Runs programs until every event is through and the last program has
    // quit. Throws Broken on the first broken invariant.
    void Run() {
        while (delivered_ < events_) RunOneProgram();
    }

    long Programs() const { return programs_; }
    long Delivered() const { return delivered_; }
    long CommandWaits() const { return commandWaits_; }

private:
    void RunOneProgram() {
        ScriptedConsole console;
        shell::Program program(console);
        console_ = &console;
        program_ = &program;
        pushed_ = 0;
        quitEvents_ = 0;
        console.OnPoll([this] { AtPoll(); });
        commandDue_ = false;
        ++programs_;
        // Every other program asks the monitor question, so that monochrome
        // screens get their share of keys.
        shell::Options options;
        options.colourArgument = programs_ % 2 == 0 ? "C" : "";
        options.seed = seed_ + static_cast<std::uint64_t>(programs_);
        options.helpPlaces = {std::filesystem::read_symlink("/proc/self/exe").parent_path()};
        // The chart is handed out each time the main screen has drawn it and
        // the next wait is for a command key (a turn that ends is handed out
        // at impulse 0, before its speed entry).
        shown_ = movement::Turn{};
        options.turnShown = [this](const movement::Turn& turn, bool colour) {
            shown_ = turn;
            commandDue_ = turn.impulse >= 1;
            mono_ = !colour;
        };
        const screen::Ending end = shell::Run(options, program);
        delivered_ += pushed_ - static_cast<long>(console.Remaining());
        if (end.kind != screen::EndKind::Farewell || end.status != 0 || end.farewell.empty())
            Fail("the program stopped with status " + std::to_string(end.status) + ": " + end.errorMessage);
    }

    // At every Poll: the turn's state holds, and one more event is typed.
    void AtPoll() {
        CheckSchedule();
        if (commandDue_) {
            commandDue_ = false;
            AtCommandWait();
        }
        console_->ClearTones();
        if (console_->Remaining() > 0) return;
        if (delivered_ + pushed_ < events_) {
            Type(RandomEvent());
        } else if (quitEvents_++ < QuitEventsAllowed) {
            Type({false, static_cast<std::uint8_t>(quitEvents_ % 2 == 1 ? screen::keys::Esc : 'Y')});
        } else {
            Fail("the program did not quit after " + std::to_string(QuitEventsAllowed) + " Esc and Y");
        }
    }

    // The turn as the program last handed it out (after every command, and
    // cleared when a turn ends).
    void CheckSchedule() {
        const movement::Turn& turn = shown_;
        const int i = turn.impulse;
        if (i < 0 || i > 32) Fail("CurrentImpulse is " + std::to_string(i));
        // The movers shown are the rule's: the listed speeds whose
        // ceil(32 n / s) is this impulse, with that n.
        std::vector<movement::Mover> expected;
        for (int s = 1; s <= 32; ++s)
            for (int n = 1; n <= s; ++n)
                if (turn.speeds[s] && (32 * n + s - 1) / s == i) expected.push_back({s, n});
        if (movement::Movers(turn) == expected) return;
        Fail("the movers at impulse " + std::to_string(i) + " are not the rule's");
    }

    // The main screen waits for a command: nothing left open over it, and it
    // shows the chart of this impulse.
    void AtCommandWait() {
        ++commandWaits_;
        const screen::Screen& screen = program_->screen;
        if (!screen.windows.empty())
            Fail(std::to_string(screen.windows.size()) + " windows open at the main screen");
        for (const auto& slot : screen.slots)
            if (slot) Fail("a screen slot is still saved at the main screen");
        if (shown_.impulse < 1) Fail("the main screen waits at impulse 0");
        if (movement::TurnOver(shown_)) Fail("the main screen waits on a turn that has ended");
        if (screen.cells != ExpectedMainScreen(shown_, mono_)) Fail("the main screen is not the chart of this impulse");
        if (screen.view.showing != screen::Showing::MainChart || screen.view.turn != shown_ || screen.view.question)
            Fail("the view does not say the main chart of this turn");
    }

    screen::InputEvent RandomEvent() {
        const int code = std::uniform_int_distribution<int>(0, KeyCodes + MouseCodes - 1)(random_);
        if (code < KeyCodes) return {false, static_cast<std::uint8_t>(code)};
        return {true, static_cast<std::uint8_t>(screen::keys::MouseUp + code - KeyCodes)};
    }

    void Type(screen::InputEvent event) {
        if (event.mouse) {
            console_->Mouse(event.code);
        } else {
            console_->Key(event.code);
        }
        ++pushed_;
        recent_.push_back(event);
        if (recent_.size() > EventsRemembered) recent_.pop_front();
    }

    [[noreturn]] void Fail(const std::string& what) const {
        std::ostringstream out;
        out << what << "\nseed " << seed_ << " (KEMI_MONKEY_SEED=" << seed_ << " repeats it), program " << programs_ << ", event " << delivered_ + pushed_ << " of " << events_
            << "; the last events (m = mouse):";
        for (const screen::InputEvent& e : recent_) out << ' ' << (e.mouse ? "m" : "") << int{e.code};
        out << "\nthe screen drawn:\n" << (program_ != nullptr ? ScreenDump(program_->screen.cells) : std::string());
        throw Broken(out.str());
    }

    long events_;
    std::uint64_t seed_;
    std::mt19937_64 random_;
    ScriptedConsole* console_ = nullptr;
    shell::Program* program_ = nullptr;
    long programs_ = 0;
    long delivered_ = 0;  // by the programs that have ended
    long pushed_ = 0;     // typed into the running program's script
    long commandWaits_ = 0;
    bool commandDue_ = false;  // the next Poll waits for a command key
    bool mono_ = false;
    movement::Turn shown_;
    int quitEvents_ = 0;
    std::deque<screen::InputEvent> recent_;
};

TEST(MonkeyTest, RandomKeysAndMouseEventsKeepTheProgramSound) {
    const std::filesystem::path help =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "KEMIHELP.PDC";
    ASSERT_TRUE(std::filesystem::exists(help)) << help;
    const ScratchDirectory cwd;  // the help file is found beside the executable, not here

    const long events = EventsToRun();
    const std::uint64_t seed = SeedOfTheRun();
    std::cout << "monkey seed " << seed << " (KEMI_MONKEY_SEED=" << seed << " repeats it)" << std::endl;
    Monkey monkey(events, seed);
    try {
        monkey.Run();
    } catch (const Broken& broken) {
        FAIL() << broken.what();
    } catch (const ScriptExhausted& e) {
        FAIL() << e.what();
    }
    EXPECT_GE(monkey.Delivered(), events);
    // The monkey got about: through many programs and to the chart often
    // (whatever the seed: a monkey kept from the chart would wait there
    // hardly at all, and one that never quits runs one program).
    EXPECT_GT(monkey.Programs(), 1 + events / 20'000);
    EXPECT_GT(monkey.CommandWaits(), events / 100);
    std::cout << "monkey: " << monkey.Delivered() << " events, " << monkey.Programs() << " programs, "
              << monkey.CommandWaits() << " waits for a command checked\n";
}

}  // namespace
}  // namespace kemi::test
