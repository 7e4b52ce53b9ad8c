// The entry of the full screen's module (kemi-screen.so): the terminal
// console and its check, for the program that loaded it.
#include <cstring>

#include "terminal/screen_side.h"
#include "terminal/terminal_console.h"

namespace kemi::terminal {
namespace {

class TheScreenSide final : public ScreenSide {
public:
    std::optional<std::string> TerminalProblem() const override { return terminal::TerminalProblem(); }
    std::unique_ptr<TerminalScreen> OpenTerminal(bool quiet, bool utf8, ColourChoice colours) const override {
        return terminal::OpenTerminal(quiet, utf8, colours);
    }
};

const TheScreenSide Side;

}  // namespace
}  // namespace kemi::terminal

extern "C" __attribute__((visibility("default"))) const kemi::terminal::ScreenSide* kemi_screen_side(
    const char* version, int interface) {
    if (std::strcmp(version, KEMI_VERSION) != 0 || interface != kemi::terminal::ScreenSideInterface) return nullptr;
    return &kemi::terminal::Side;
}
