// The table's server as the host sees it: the web site and the feed over
// HTTP and WebSocket, on a thread of its own. It is built as a module of
// its own (kemi-table.so, with Boost.Beast and Asio) that the host loads
// only for --table: nothing of it is in the program that answers on the
// command line, nor initialised before main.
//
// The host hands over only the latest turn and screen: each call copies
// them under a lock and wakes the server's thread, which does all the rest
// (the feed's messages, the writes). A follower that does not read is sent
// the latest state when it reads again, never a queue of what it missed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "rules/schedule.h"
#include "screen/console.h"

namespace kemi::table {

struct ServerSetup {
    std::string address;  // an IP address to listen on; "::" or "0.0.0.0" for every address
    int port = 0;
    // When false and the port is taken, a free port is taken instead (the
    // port given is the kept one, or the usual one).
    bool portRequired = false;
    std::string code;
    std::filesystem::path site;
    // The host's charts that are not built in, as a chart file's text; empty
    // when the built-in ones alone are in force.
    std::string charts;
};

// The bounds of what a follower may take of the host.
struct ServerLimits {
    int feeds = 64;             // WebSocket connections at once
    int connections = 64;       // other HTTP connections at once
    std::size_t headerBytes = 8192;
    int requestSeconds = 10;    // to send a whole request, and idle between two
    int writeSeconds = 30;      // to take a whole response or message
    int feedIdleSeconds = 30;   // a follower that answers nothing, not even pings
    int aliveSeconds = 10;      // between two messages to a follower
};

class Server {
public:
    virtual ~Server() = default;
    // The port it listens on.
    virtual int Port() const = 0;
    // The turn shown; it goes out with the next screen (the program shows
    // one before every wait), after the host's own frame.
    virtual void ShowTurn(const movement::Turn& turn) = 0;
    virtual void ShowScreen(const screen::VideoBuffer& cells, const screen::CursorState& cursor) = 0;
    // The farewell: every follower is told that the table has ended; returns
    // once each has been told (or could not be within a second). The server
    // then serves nothing more.
    virtual void End() = 0;
};

// The module's one entry, by this name: a server listening as setup asks,
// or nothing with the reason in problem.
using StartServerFunction = Server* (*)(const ServerSetup& setup, const ServerLimits& limits, std::string& problem);
inline constexpr char StartServerSymbol[] = "kemi_table_start_server_2";

}  // namespace kemi::table
