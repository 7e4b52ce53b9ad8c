// The host's console: the terminal's, with every frame it shows handed to
// the table's server as well: the turn its view carries behind the screen,
// then the screen. Every call goes to the terminal's console first, so that
// the host's own screen is never behind its followers'.
#pragma once

#include <optional>

#include "screen/console.h"
#include "terminal/table/server.h"

namespace kemi::table {

class HostConsole final : public screen::Console {
public:
    HostConsole(screen::Console& terminal, Server& server) : terminal_(terminal), server_(server) {}

    void Show(const screen::Frame& frame) override {
        terminal_.Show(frame);
        server_.ShowTurn(frame.view.turn);
        server_.ShowScreen(frame.cells, frame.cursor);
    }
    std::optional<screen::InputEvent> Poll(int timeoutMs) override { return terminal_.Poll(timeoutMs); }
    void Sleep(int ms) override { terminal_.Sleep(ms); }
    void Play(std::span<const screen::Note> notes) override { terminal_.Play(notes); }
    std::int64_t NowMs() override { return terminal_.NowMs(); }

private:
    screen::Console& terminal_;
    Server& server_;
};

}  // namespace kemi::table
