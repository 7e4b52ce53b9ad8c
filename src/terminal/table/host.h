// kemi as the table's host (--table, --table-at): before the terminal is
// taken, the web site and the server's module are found, the table's code
// and port settled (those kept with the turn, so that a host started again
// keeps its link), the server started, and the links printed with a QR code;
// while the program runs, every turn and screen it shows goes to the
// followers; the farewell tells them the table has ended.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/kept_turn.h"
#include "terminal/table/host_console.h"
#include "table/links.h"
#include "terminal/table/server.h"

namespace kemi::table {

struct HostRequest {
    std::string address;      // an IP address; empty for every address of the machine
    std::optional<int> port;  // given: that port, or none at all
    // Keeps the links beside the kept turn (for --table-link), or removes
    // them (empty text) when the host ends.
    std::function<void(const std::string& text)> keepLinks;
    // The charts in force that are not built in, as a chart file's text,
    // for the followers' Odds panels; empty for the built-in ones alone.
    std::string charts;
};

class Host {
public:
    // The host listening, or nothing with the problem in one line (nothing
    // listens then): the site missing (and how to get it), the module
    // missing, the address or port not to be had.
    static std::unique_ptr<Host> Open(HostRequest request, const std::optional<movement::TableKey>& kept,
                                      std::string& problem);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The code and port to keep with the turn.
    const movement::TableKey& Key() const { return key_; }
    // What is printed before the first screen: a note when the kept port
    // was taken, the links, the QR code, and the key to press.
    std::string Announcement(QrLook look) const;
    // Waits for a key on the terminal fd (raw, then as it was, the key and
    // what came with it dropped). The status to end with when Ctrl-C or a
    // signal came instead.
    std::optional<int> WaitForKey(int fd);

    // The console to run the program on: terminal's, feeding the followers
    // each frame's turn and screen.
    screen::Console& Console(screen::Console& terminal);
    // The farewell: the followers are told the table has ended.
    void End();

private:
    Host() = default;

    HostRequest request_;
    movement::TableKey key_;
    std::vector<std::string> links_;
    std::string qrLink_;
    std::string portNote_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<HostConsole> console_;
};

// kemi --table-link: the links of the host that keeps its turn in folder,
// and the QR code, on out; status 0, or 1 with the reason on err when no
// host runs there now (hostRuns: another kemi holds the folder).
int PrintTableLinks(const std::filesystem::path& folder, bool hostRuns, QrLook look, std::ostream& out,
                    std::ostream& err);

}  // namespace kemi::table
