// kemi_screens: runs the program on the scripted console with a script of
// the page's keys, clicks and wheel steps, and prints every screen a step
// is taken on, and the last one, for the browser's parity test to hold the
// page against.
//
//   kemi_screens [--seed N] SCRIPT
//
// A script line is one step ('#' begins a comment):
//   key VALUE      a key, by the browser's key value (Enter, ArrowLeft, F1, a;
//                  Space for the space bar)
//   type TEXT      each character of the rest of the line, a key each
//   click left     a mouse button (left, right)
//   wheel down     a wheel step (up, down)
//
// Each screen: a line "screen COL ROW SHAPE" (the cursor; shape 0 hidden,
// 1 normal, 2 block), its 25 rows as UTF-8 text, then 25 rows of colours,
// two hexadecimal digits (background, foreground) for each cell.
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "screen/ending.h"
#include "shell/shell.h"
#include "support/program.h"
#include "support/scripted_console.h"
#include "web/page_input.h"

namespace {

using namespace kemi;
namespace k = screen::keys;

// The scripted console that prints the screen the person sees each time a
// scripted event is taken.
class PrintingConsole : public test::ScriptedConsole {
public:
    std::optional<screen::InputEvent> Poll(int timeoutMs) override {
        if (timeoutMs != 0 && Remaining() > 0) Print();
        return ScriptedConsole::Poll(timeoutMs);
    }

    void Print() const {
        const screen::CursorState& cursor = ShownCursor();
        std::cout << "screen " << cursor.col << ' ' << cursor.row << ' ' << static_cast<int>(cursor.shape) << '\n';
        for (int row = 1; row <= screen::ScreenRows; ++row) std::cout << test::RowText(Shown(), row) << '\n';
        static constexpr char hex[] = "0123456789abcdef";
        for (int row = 1; row <= screen::ScreenRows; ++row) {
            for (int col = 1; col <= screen::ScreenCols; ++col) {
                const std::uint8_t attr = Shown().At(col, row).attr;
                std::cout << hex[attr >> 4] << hex[attr & 15];
            }
            std::cout << '\n';
        }
    }
};

bool Fail(const std::string& problem) {
    std::cerr << "kemi_screens: " << problem << '\n';
    return false;
}

// Puts one script line's events into the console's script.
bool AddStep(PrintingConsole& console, const std::string& line) {
    const std::size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (verb == "type") {
        for (const char c : rest) {
            const auto code = web::KeyForBrowserKey(std::string(1, c), {});
            if (!code) return Fail("no key for '" + std::string(1, c) + "'");
            console.Key(*code);
        }
    } else if (verb == "key") {
        // The browser's key value, or Space for the space bar's (" ").
        const auto code = web::KeyForBrowserKey(rest == "Space" ? " " : rest, {});
        if (!code) return Fail("no key for " + rest);
        console.Key(*code);
    } else if (verb == "click" && (rest == "left" || rest == "right")) {
        console.Mouse(rest == "left" ? k::LeftButton : k::RightButton);
    } else if (verb == "wheel" && (rest == "up" || rest == "down")) {
        console.Mouse(rest == "up" ? k::MouseUp : k::MouseDown);
    } else {
        return Fail("not a step: " + line);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    shell::Options options;
    options.colourArgument = "C";
    options.helpPlaces = {KEMI_DATA_DIR};
    if (args.size() == 3 && args[0] == "--seed") {
        std::uint64_t seed = 0;
        const auto [end, error] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), seed);
        if (error != std::errc{} || *end != '\0') return Fail("--seed needs a number"), 2;
        options.seed = seed;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 1) return Fail("usage: kemi_screens [--seed N] SCRIPT"), 2;

    std::ifstream file(args[0]);
    if (!file) return Fail("cannot read " + args[0]), 2;
    PrintingConsole console;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.front() == '#') continue;
        if (!AddStep(console, line)) return 2;
    }

    try {
        const screen::Ending end = shell::Run(options, console);
        console.Print();
        return end.status;
    } catch (const test::ScriptExhausted&) {
        console.Print();
        return 0;
    }
}
