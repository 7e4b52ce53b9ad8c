// The table's server, the module kemi-table.so: the site's files and the
// feed over HTTP and WebSocket with Boost.Beast on Asio, on one thread of
// its own. Everything a follower sends is bounded (the request's head, the
// messages, the time each may take, the connections at once); what the
// request asks for is decided by the pure rules of table/site_request.h,
// and a file is opened a name at a time under the site's folder, never
// following a symbolic link.
// Asio's coroutine support needs std::exchange declared before it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "table/feed.h"
#include "terminal/table/server.h"
#include "table/site_request.h"

namespace kemi::table {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using Message = std::shared_ptr<const std::string>;

// The largest file of the site sent (the program's WebAssembly is a
// quarter of this).
constexpr off_t MaxFileBytes = 16 << 20;
// Ports tried after a kept or usual port another program holds, before any
// free one.
constexpr int NearbyPorts = 16;
// How long End lets the followers take to receive the farewell before the server stops regardless.
constexpr auto EndWait = std::chrono::seconds(1);

// Sent both for an address without a code (status 200) and for a wrong code (404). It must hold
// nothing of the table's own, since it goes to those who have not given the code.
constexpr char AskForLinkPage[] =
    "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<meta name=\"referrer\" content=\"no-referrer\">\n<title>kemi: ask the host for the link</title>\n"
    "<style>body{background:#000;color:#ddd;font:18px/1.45 system-ui,sans-serif;margin:1.5em;max-width:36em}"
    "code{color:#ff5}</style>\n</head>\n<body>\n<h1>kemi's table</h1>\n"
    "<p>Ask the host for the link: this address alone does not open the table. kemi prints the table's "
    "link, and a QR code of it, when the table starts; <code>kemi --table-link</code> prints them again.</p>\n"
    "</body>\n</html>\n";

// Said to a connection refused for want of room, in one write, and closed.
constexpr std::string_view BusyText = "The table has all the connections it takes; try again.\n";
// Built by hand as one string because Refuse has no session to write through. The length is taken
// from BusyText, so the text can change freely.
std::string BusyResponse() {
    return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
           std::to_string(BusyText.size()) + "\r\nRetry-After: 2\r\nConnection: close\r\n\r\n" +
           std::string(BusyText);
}

// A file of the site by its path inside the folder siteFd, each name
// opened in turn without following a symbolic link; a regular file's
// descriptor, or -1.
int OpenSiteFile(int siteFd, const std::string& file) {
    // siteFd belongs to the caller and is never closed here; each folder opened on the way is
    // closed as soon as the next name is open or has failed. For "a/b.js" the folder a is opened
    // first, then b.js inside it. The names themselves are not judged here, so the path must be
    // one that ResolveTarget gave.
    int dir = siteFd;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = file.find('/', start);
        const std::string name = file.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (slash == std::string::npos ? O_NONBLOCK : O_DIRECTORY);
        const int fd = openat(dir, name.c_str(), flags);
        if (dir != siteFd) close(dir);
        if (fd < 0) return -1;
        if (slash == std::string::npos) {
            struct stat st {};
            // The descriptor is examined and not the name, so what is checked is what is read.
            // O_NONBLOCK above kept the open from waiting on a pipe, which is turned down here.
            if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxFileBytes) {
                close(fd);
                return -1;
            }
            return fd;
        }
        dir = fd;
        start = slash + 1;
    }
}

// Leaves fd open for the caller to close. The size is checked again while reading, because the
// file may have grown since it was opened.
std::optional<std::string> ReadWhole(int fd) {
    std::string text;
    char block[65536];
    for (;;) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(block, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(MaxFileBytes)) return std::nullopt;
    }
}

class BeastServer;

// ---- The feed: one follower's WebSocket -------------------------------------

class FeedSession : public std::enable_shared_from_this<FeedSession> {
public:
    // The server holds only a plain pointer, listed by the constructor and taken off by the
    // destructor. What keeps a session alive is the shared pointer in each pending handler, so it
    // is destroyed when the last of them is gone.
    FeedSession(BeastServer& server, beast::tcp_stream&& stream);
    ~FeedSession();
    void Start(http::request<http::empty_body> request);
    // Sends the next thing this follower has not had, unless a write is
    // under way (its end sends the next).
    void Kick();
    // A sign of life, when nothing has been sent for a while.
    void Alive(Clock::time_point now);
    // Closing the socket makes the pending operations end with an error, and their handlers then
    // let go of the session. It is not destroyed within this call by the closing itself, so a loop
    // over the feeds may use it.
    void Drop() { beast::get_lowest_layer(ws_).close(); }

private:
    void Read();
    void Write(Message message);

    BeastServer& server_;
    websocket::stream<beast::tcp_stream> ws_;
    net::steady_timer writeTimer_;
    beast::flat_buffer in_;
    bool open_ = false;
    // A WebSocket stream takes one write at a time; Write sets this and its handler clears it, and
    // Kick and Alive do nothing meanwhile.
    bool writing_ = false;
    // Set when the farewell is handed to Write; nothing is sent after it but the closing.
    bool closing_ = false;
    bool helloSent_ = false;
    bool wantsScreen_ = false;
    // The server's turn version starts at 1, so 0 makes a new follower get the turn at once.
    std::uint64_t sentTurn_ = 0;
    // 0 means that this follower has no screen to apply changes to, so the next one goes whole.
    std::uint64_t sentScreen_ = 0;
    Clock::time_point lastSent_ = Clock::now();
    // Keeps the text alive while the write points into it; the server may put a newer message in
    // its own place at any time.
    Message out_;
    http::request<http::empty_body> request_;
};

// ---- HTTP: the site's files, and the way into the feed ----------------------

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    // Lives like a feed session, by the handlers that hold it. It serves one request after another
    // on the same connection.
    HttpSession(BeastServer& server, tcp::socket&& socket);
    ~HttpSession();
    void Start() { Read(); }
    void Drop() { stream_.close(); }

private:
    void Read();
    void OnRead(beast::error_code error);
    void Answer(const http::request<http::empty_body>& request);
    void Upgrade(http::request<http::empty_body> request);
    void Send(http::status status, std::string_view type, std::string body, bool head, bool keepAlive,
              std::string_view location = {});
    void SendFile(const std::string& file, bool head, bool keepAlive);

    BeastServer& server_;
    beast::tcp_stream stream_;
    // Outlives the single request, since bytes read past its end belong to the next one.
    beast::flat_buffer buffer_;
    // A parser serves for one message only, so Read makes a new one in its place each time.
    std::optional<http::request_parser<http::empty_body>> parser_;
    // A member because the write goes on after Send has returned.
    http::response<http::string_body> response_;
};

// ---- The server ---------------------------------------------------------------

class BeastServer final : public Server {
public:
    BeastServer(const ServerSetup& setup, const ServerLimits& limits) : setup_(setup), limits_(limits) {}
    // The thread must be joined before any member goes, as it works on all of them.
    ~BeastServer() override { Stop(); }

    bool Listen(std::string& problem);
    void Run();

    int Port() const override { return port_; }
    // The turn waits for the screen that follows it (the program shows one
    // before every wait): the server's work then comes after the host's
    // frame is out, never in its way.
    void ShowTurn(const movement::Turn& turn) override {
        const std::lock_guard<std::mutex> lock(mutex_);
        latestTurn_ = turn;
    }
    void ShowScreen(const screen::VideoBuffer& cells, const screen::CursorState& cursor) override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // The latest screen overwrites one not yet taken, so a host that draws faster than the
            // server works loses frames in between but never waits for the network.
            latestCells_ = cells;
            latestCursor_ = cursor;
            latestScreenNew_ = true;
        }
        Wake();
    }
    void End() override;

    // On the server's thread, for the sessions.
    const ServerLimits& Limits() const { return limits_; }
    const std::string& Code() const { return setup_.code; }
    int SiteFd() const { return siteFd_; }
    bool FeedRoom() const { return static_cast<int>(feeds_.size()) < limits_.feeds; }
    void Add(FeedSession* feed) { feeds_.insert(feed); }
    void Remove(FeedSession* feed) {
        feeds_.erase(feed);
        // The last follower to leave after the farewell releases End, which waits on the promise.
        if (ended_ && feeds_.empty() && endDone_) FinishEnd();
    }
    void Add(HttpSession* session) { sessions_.insert(session); }
    void Remove(HttpSession* session) { sessions_.erase(session); }
    bool Ended() const { return ended_; }
    const Message& Hello() const { return hello_; }
    std::uint64_t TurnVersion() const { return turnVersion_; }
    const Message& TurnNow() const { return turnMessage_; }
    std::uint64_t ScreenVersion() const { return screenVersion_; }
    // The screen as a whole, or as the changes from the one before, made
    // when a follower first needs it.
    Message WholeScreen() {
        // Encoded once for each version, however many followers ask, and shared between them. The
        // stored version starts at the largest number, so nothing passes for ready before the
        // first call.
        if (wholeVersion_ != screenVersion_) {
            whole_ = std::make_shared<const std::string>(WholeScreenMessage(cells_, cursor_));
            wholeVersion_ = screenVersion_;
        }
        return whole_;
    }
    Message ScreenChanges() {
        // Leads from the screen one version back to the present one and nowhere else, so it fits
        // only a follower at screenVersion_ - 1; Kick sees to that.
        if (changesVersion_ != screenVersion_) {
            changes_ = std::make_shared<const std::string>(ScreenChangesMessage(previousCells_, cells_, cursor_));
            changesVersion_ = screenVersion_;
        }
        return changes_;
    }
    const Message& AliveNow() const { return alive_; }
    const Message& EndedNow() const { return endedMessage_; }

private:
    void Wake() {
        // At most one TakeLatest is queued at a time: the frames shown before it runs find the
        // flag set and post nothing. Three quick frames thus cost one round.
        if (!wakePending_.exchange(true)) net::post(ioc_, [this] { TakeLatest(); });
    }
    void TakeLatest();
    void Accept();
    void Refuse(tcp::socket& socket);
    void AliveLater();
    void FinishEnd();
    void Stop();

    const ServerSetup setup_;
    const ServerLimits limits_;
    int siteFd_ = -1;
    int port_ = 0;

    // Handed over by the host's thread.
    std::mutex mutex_;
    // These copies are touched under mutex_ alone. The thread below works on its own set, so
    // messages are made without holding up the host.
    movement::Turn latestTurn_{};
    screen::VideoBuffer latestCells_{};
    screen::CursorState latestCursor_{};
    bool latestScreenNew_ = false;
    std::atomic<bool> wakePending_{false};

    // The server thread's own.
    std::set<FeedSession*> feeds_;
    std::set<HttpSession*> sessions_;
    bool ended_ = false;
    bool endDone_ = false;
    std::promise<void> endPromise_;
    // Setting a promise twice throws, and both End's handler and a leaving follower can come to
    // it.
    bool endFinished_ = false;
    // Made from setup_, which must therefore stay declared above it.
    Message hello_ = std::make_shared<const std::string>(HelloMessage(setup_.charts));
    Message alive_ = std::make_shared<const std::string>(AliveMessage());
    Message endedMessage_ = std::make_shared<const std::string>(EndedMessage());
    // Empty until the first frame, so the first turn taken always counts as new, even one equal to
    // the default.
    std::optional<movement::Turn> turn_;
    // A follower that connects before the first frame is sent this default turn as version 1.
    Message turnMessage_ = std::make_shared<const std::string>(TurnMessage(movement::Turn{}));
    std::uint64_t turnVersion_ = 1;
    screen::VideoBuffer previousCells_{};
    screen::VideoBuffer cells_{};
    screen::CursorState cursor_{};
    // 0 means that no screen has been shown yet, and Kick then sends none.
    std::uint64_t screenVersion_ = 0;
    Message whole_, changes_;
    std::uint64_t wholeVersion_ = ~0ULL, changesVersion_ = ~0ULL;

    // Declared last: destroyed first, with the sessions its handlers hold,
    // while the sets above still stand.
    net::io_context ioc_{1};
    tcp::acceptor acceptor_{ioc_};
    net::steady_timer aliveTimer_{ioc_};
    net::steady_timer retryTimer_{ioc_};
    std::thread thread_;
};

// The timer runs on the stream's own executor, so its handler and the stream's run on the same
// thread. The number given to in_ is the most it may hold.
FeedSession::FeedSession(BeastServer& server, beast::tcp_stream&& stream)
    : server_(server), ws_(std::move(stream)), writeTimer_(ws_.get_executor()), in_(1024) {
    server_.Add(this);
}

FeedSession::~FeedSession() { server_.Remove(this); }

// Needs a shared pointer to exist already, so it cannot be part of the constructor. The request is
// kept as a member while the handshake is answered from it.
void FeedSession::Start(http::request<http::empty_body> request) {
    const ServerLimits& limits = server_.Limits();
    // The feed's own timeouts stand for the stream's.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::seconds(limits.requestSeconds);
    // A ping after half the idle time without a word; closed after the rest.
    timeout.idle_timeout = std::chrono::seconds(limits.feedIdleSeconds) / 2;
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
        response.set(http::field::server, "kemi");
    }));
    // A longer message ends the read with an error, and the follower is dropped.
    ws_.read_message_max(MaxFollowerMessage);
    ws_.text(true);
    request_ = std::move(request);
    ws_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
        // Returning is enough: the handler held the last reference, so the session ends here.
        if (error) return;
        // Must be set before Kick, which sends nothing until then.
        self->open_ = true;
        self->Read();
        self->Kick();
    });
}

void FeedSession::Read() {
    // One read is pending throughout, even for a follower that says nothing: it holds the session
    // alive, and pings and closes are handled only while reading.
    ws_.async_read(in_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) {
            self->Drop();
            return;
        }
        const std::string text = beast::buffers_to_string(self->in_.data());
        // The buffer is emptied before the next read, which would otherwise add its message to
        // this one.
        self->in_.consume(self->in_.size());
        const std::optional<FollowerWish> wish = ReadFollowerMessage(text);
        if (!wish) {
            self->Drop();
            return;
        }
        const bool wanted = *wish == FollowerWish::Screen;
        // A follower that asks for the screen is sent it whole first.
        if (wanted && !self->wantsScreen_) self->sentScreen_ = 0;
        self->wantsScreen_ = wanted;
        self->Kick();
        self->Read();
    });
}

// Picks one message by rank: the greeting, a new turn, the farewell, the screen. It is called on
// every change and again at the end of each write, so a slow follower has no queue: it gets the
// newest state when it is ready. The farewell ranks before the screen, so the last turn still
// arrives but the last screen may not.
void FeedSession::Kick() {
    if (!open_ || writing_ || closing_) return;
    if (!helloSent_) {
        helloSent_ = true;
        Write(server_.Hello());
    } else if (sentTurn_ != server_.TurnVersion()) {
        // Noted as sent when the write begins; should it fail, the session is dropped, so the note
        // cannot be wrong for long.
        sentTurn_ = server_.TurnVersion();
        Write(server_.TurnNow());
    } else if (server_.Ended()) {
        closing_ = true;
        Write(server_.EndedNow());
    } else if (wantsScreen_ && server_.ScreenVersion() != 0 && sentScreen_ != server_.ScreenVersion()) {
        // Changes only to a follower that has the screen just before.
        const bool next = sentScreen_ != 0 && sentScreen_ + 1 == server_.ScreenVersion();
        // A follower at version 7 gets the changes when version 8 comes. If 9 and 10 come while it
        // is still being written to, 8 + 1 is not 10, and it gets version 10 whole. The number is
        // set after next is worked out, which needs the old one.
        sentScreen_ = server_.ScreenVersion();
        Write(next ? server_.ScreenChanges() : server_.WholeScreen());
    }
}

void FeedSession::Alive(Clock::time_point now) {
    if (!open_ || writing_ || closing_) return;
    if (now - lastSent_ >= std::chrono::seconds(server_.Limits().aliveSeconds)) Write(server_.AliveNow());
}

// The caller must have found writing_ false. The deadline is set anew for each message.
void FeedSession::Write(Message message) {
    writing_ = true;
    out_ = std::move(message);
    lastSent_ = Clock::now();
    // A follower that takes nothing for this long is let go.
    writeTimer_.expires_after(std::chrono::seconds(server_.Limits().writeSeconds));
    // A weak pointer, so that the timer alone does not keep a finished session alive. A cancelled
    // wait arrives here with an error and does nothing.
    writeTimer_.async_wait([weak = weak_from_this()](beast::error_code error) {
        if (error) return;
        if (const std::shared_ptr<FeedSession> self = weak.lock()) self->Drop();
    });
    ws_.async_write(net::buffer(*out_), [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->writeTimer_.cancel();
        self->writing_ = false;
        self->out_.reset();
        if (error) {
            self->Drop();
            return;
        }
        if (self->closing_) {
            // The closing handshake follows the farewell, so the follower's side sees an orderly
            // end with a reason. When it is done or fails, the session lets go, and the server
            // counts it out.
            self->ws_.async_close(websocket::close_reason(websocket::close_code::going_away, "the table has ended"),
                                  [self](beast::error_code) { self->Drop(); });
            return;
        }
        // Sends what changed during the write, for which Kick had turned back.
        self->Kick();
    });
}

// The buffer may grow to twice the limit on a request's head, which leaves the parser room to find
// a head too long by itself.
HttpSession::HttpSession(BeastServer& server, tcp::socket&& socket)
    : server_(server), stream_(std::move(socket)), buffer_(2 * server.Limits().headerBytes) {
    server_.Add(this);
}

HttpSession::~HttpSession() { server_.Remove(this); }

void HttpSession::Read() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.Limits().headerBytes));
    // With a limit of 0 any request body is an error, which OnRead answers with 413.
    parser_->body_limit(0);
    // Covers the wait for a next request as well, so an idle connection kept open is closed after
    // the same time.
    stream_.expires_after(std::chrono::seconds(server_.Limits().requestSeconds));
    http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->OnRead(error);
    });
}

// Sorts the ways a read can end. Where the other side is gone or out of time there is nobody to
// answer, and the connection is closed. Other errors get an answer and then the end, since it is
// no longer known where a next request would begin.
void HttpSession::OnRead(beast::error_code error) {
    if (error == http::error::end_of_stream || error == beast::error::timeout || error == net::error::eof ||
        error == net::error::connection_reset || error == net::error::operation_aborted) {
        stream_.close();
        return;
    }
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        Send(http::status::request_header_fields_too_large, "text/plain; charset=utf-8",
             "The request is longer than the table takes.\n", false, false);
        return;
    }
    if (error == http::error::body_limit || error == http::error::unexpected_body) {
        Send(http::status::payload_too_large, "text/plain; charset=utf-8", "The table takes no request body.\n",
             false, false);
        return;
    }
    if (error) {
        Send(http::status::bad_request, "text/plain; charset=utf-8", "Not a request the table understands.\n",
             false, false);
        return;
    }
    Answer(parser_->get());
}

void HttpSession::Answer(const http::request<http::empty_body>& request) {
    const bool head = request.method() == http::verb::head;
    const bool keepAlive = request.keep_alive();
    if (request.method() != http::verb::get && !head) {
        // Emptied first because Send only adds to the response, and the Allow field must go out
        // with it.
        response_ = {};
        response_.set(http::field::allow, "GET, HEAD");
        Send(http::status::method_not_allowed, "text/plain; charset=utf-8", "The table answers GET and HEAD alone.\n",
             false, false);
        return;
    }
    // Points into the request that the parser holds, so it must not be used once the request is
    // released.
    const std::string_view target(request.target().data(), request.target().size());
    const Resolved resolved = ResolveTarget(target, server_.Code());
    switch (resolved.route) {
        case Route::AskForLink:
            Send(http::status::ok, "text/html; charset=utf-8", AskForLinkPage, head, keepAlive);
            return;
        case Route::WrongCode:
            Send(http::status::not_found, "text/html; charset=utf-8", AskForLinkPage, head, keepAlive);
            return;
        case Route::NotFound:
            Send(http::status::not_found, "text/plain; charset=utf-8", "Not found.\n", head, keepAlive);
            return;
        case Route::BadRequest:
            Send(http::status::bad_request, "text/plain; charset=utf-8", "Not a request the table understands.\n",
                 head, false);
            return;
        case Route::AddSlash:
            // A browser resolves relative names against the last slash: from /t/CODE they would
            // lie under /t/, from /t/CODE/ under the code.
            Send(http::status::moved_permanently, "text/plain; charset=utf-8", "The table is one slash further.\n",
                 head, keepAlive, "/t/" + server_.Code() + "/");
            return;
        case Route::Follow:
        case Route::File:
            SendFile(resolved.file, head, keepAlive);
            return;
        case Route::Feed:
            if (head || !websocket::is_upgrade(request)) {
                Send(http::status::upgrade_required, "text/plain; charset=utf-8", "The feed is a WebSocket.\n", head,
                     keepAlive);
                return;
            }
            // Moves the request out of the parser; this session reads no other after a successful
            // upgrade.
            Upgrade(parser_->release());
            return;
    }
}

void HttpSession::Upgrade(http::request<http::empty_body> request) {
    const std::string_view origin(request[http::field::origin].data(), request[http::field::origin].size());
    const std::string_view host(request[http::field::host].data(), request[http::field::host].size());
    // A browser lets a page of any site open a WebSocket elsewhere, so the server itself must
    // compare the origin with the host. Both views point into the request, which is moved only at
    // the end.
    if (!SameOrigin(origin, host)) {
        Send(http::status::forbidden, "text/plain; charset=utf-8", "The feed is for the table's own page.\n", false,
             false);
        return;
    }
    // Checked and then taken on the same thread, so no other follower can fill the place in
    // between.
    if (!server_.FeedRoom()) {
        Send(http::status::service_unavailable, "text/plain; charset=utf-8",
             "The table has all the followers it takes.\n", false, false);
        return;
    }
    stream_.expires_never();
    // The socket goes over to the feed, whose constructor counts itself in. Nothing holds this
    // session any longer, so it ends when the handler returns and its place among the connections
    // is free again: followers count against their own limit alone.
    std::make_shared<FeedSession>(server_, std::move(stream_))->Start(std::move(request));
}

// Every answer of a session leaves through here, one at a time. When it has been written, the
// session reads the next request or closes.
void HttpSession::Send(http::status status, std::string_view type, std::string body, bool head, bool keepAlive,
                       std::string_view location) {
    response_.result(status);
    response_.version(11);
    response_.set(http::field::server, "kemi");
    response_.set(http::field::content_type, beast::string_view(type.data(), type.size()));
    response_.set(http::field::cache_control, "no-cache");
    // The code is in every address: it must never leave in a Referer.
    response_.set("Referrer-Policy", "no-referrer");
    response_.set("X-Content-Type-Options", "nosniff");
    response_.set("X-Frame-Options", "DENY");
    if (!location.empty()) response_.set(http::field::location, beast::string_view(location.data(), location.size()));
    response_.keep_alive(keepAlive);
    // Taken before the body is moved away. A HEAD answer names the length that GET would send,
    // without sending the body.
    const std::size_t length = body.size();
    if (head) {
        response_.body().clear();
        response_.content_length(length);
    } else {
        response_.body() = std::move(body);
        response_.prepare_payload();
    }
    stream_.expires_after(std::chrono::seconds(server_.Limits().writeSeconds));
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        const bool again = !error && self->response_.keep_alive();
        // Cleared so that a Location or Allow field does not turn up in the next answer.
        // keep_alive is therefore read just before.
        self->response_ = {};
        if (again) {
            self->Read();
            return;
        }
        beast::error_code ignored;
        // Ends the sending side first, so the other side sees the end of the answer, and then
        // closes.
        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        self->stream_.close();
    });
}

// A name with no known content type, a missing file and one that is too large all give the same
// 404. The file is read anew for each request, so a rebuilt site shows without a restart.
void HttpSession::SendFile(const std::string& file, bool head, bool keepAlive) {
    const std::string_view type = ContentTypeOf(file);
    const int fd = type.empty() ? -1 : OpenSiteFile(server_.SiteFd(), file);
    std::optional<std::string> text;
    if (fd >= 0) {
        // The whole file is read on the server's one thread, which is why its size is bounded.
        text = ReadWhole(fd);
        close(fd);
    }
    if (!text) {
        Send(http::status::not_found, "text/plain; charset=utf-8", "Not found.\n", head, keepAlive);
        return;
    }
    Send(http::status::ok, type, std::move(*text), head, keepAlive);
}

// Runs before the thread is started, so it needs no lock. On failure the descriptor opened here is
// closed by the destructor.
bool BeastServer::Listen(std::string& problem) {
    siteFd_ = open(setup_.site.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (siteFd_ < 0) {
        problem = "cannot open the web site in " + setup_.site.string() + ": " + std::strerror(errno);
        return false;
    }
    beast::error_code error;
    net::ip::address address = net::ip::make_address(setup_.address, error);
    if (error) {
        problem = "not an address to listen on: " + setup_.address;
        return false;
    }
    // Leaves its outcome in the outer error, which the steps below look at to choose the next try.
    // The acceptor is closed first, since a failed try may have left it open and it could not be
    // opened again.
    const auto tryPort = [&](const net::ip::address& at, int port) {
        beast::error_code failed;
        acceptor_.close(failed);
        const tcp::endpoint endpoint(at, static_cast<unsigned short>(port));
        acceptor_.open(endpoint.protocol(), error);
        if (error) return false;
        // A host started again takes its port back from the connections
        // of its last run.
        acceptor_.set_option(net::socket_base::reuse_address(true), failed);
        // Lets one IPv6 socket on every address take IPv4 connections as well, whatever the
        // system's default is.
        if (at.is_v6() && at.is_unspecified()) acceptor_.set_option(net::ip::v6_only(false), failed);
        acceptor_.bind(endpoint, error);
        if (!error) acceptor_.listen(net::socket_base::max_listen_connections, error);
        return !error;
    };
    bool listening = tryPort(address, setup_.port);
    // Every address, on a machine without IPv6: every IPv4 address.
    if (!listening && address.is_v6() && address.is_unspecified() &&
        error == net::error::address_family_not_supported) {
        address = net::ip::address_v4::any();
        listening = tryPort(address, setup_.port);
    }
    // With 9000 taken, 9001 to 9016 are tried in turn. From 65530 only 65531 to 65535 are, as
    // higher numbers are passed over. Any error other than a taken port ends the search.
    for (int n = 1; !listening && !setup_.portRequired && error == net::error::address_in_use && n <= NearbyPorts;
         ++n)
        if (setup_.port + n <= 65535) listening = tryPort(address, setup_.port + n);
    // Port 0 asks the system for any free one.
    if (!listening && !setup_.portRequired && error == net::error::address_in_use) listening = tryPort(address, 0);
    if (!listening) {
        problem = "cannot listen on " + setup_.address + " port " + std::to_string(setup_.port) + ": " + error.message();
        return false;
    }
    // Asked of the socket, since the port may be a neighbour or one that the system chose.
    port_ = acceptor_.local_endpoint().port();
    return true;
}

void BeastServer::Run() {
    // Both leave work pending before the thread starts; run would return at once if it found none.
    Accept();
    AliveLater();
    // The server's thread takes no signal: they are the terminal's.
    sigset_t all, before;
    sigfillset(&all);
    // A new thread inherits the mask of the one that makes it, so the signals are blocked around
    // its making and then restored for the host.
    pthread_sigmask(SIG_BLOCK, &all, &before);
    thread_ = std::thread([this] { ioc_.run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// One accept is pending at a time, and its handler starts the next.
void BeastServer::Accept() {
    acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
        // End closes the acceptor. An accept that had already completed by then carries no error,
        // so the acceptor itself is asked too.
        if (error == net::error::operation_aborted || !acceptor_.is_open()) return;
        if (error) {
            // Out of descriptors, say: try again in a moment rather than spin.
            retryTimer_.expires_after(std::chrono::milliseconds(100));
            retryTimer_.async_wait([this](beast::error_code waited) {
                if (!waited) Accept();
            });
            return;
        }
        beast::error_code ignored;
        // Sends small messages at once instead of gathering them.
        socket.set_option(tcp::no_delay(true), ignored);
        // Feeds are not in this count; a connection leaves it when it becomes one.
        if (ended_ || static_cast<int>(sessions_.size()) >= limits_.connections) {
            Refuse(socket);
        } else {
            const auto session = std::make_shared<HttpSession>(*this, std::move(socket));
            session->Start();
        }
        Accept();
    });
}

void BeastServer::Refuse(tcp::socket& socket) {
    beast::error_code ignored;
    // The socket must not block here: a peer that reads nothing would hold up every follower. If
    // the text does not fit, the peer gets less of it or none.
    socket.non_blocking(true, ignored);
    const std::string busy = BusyResponse();
    socket.send(net::buffer(busy), 0, ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

void BeastServer::AliveLater() {
    // Whole seconds are halved: 15 gives 7. A value of 1 would give 0 and a timer without pause,
    // so aliveSeconds must be at least 2. With 10, the round comes every 5 seconds, and a quiet
    // feed gets its sign of life between 10 and 15 seconds after the last message.
    aliveTimer_.expires_after(std::chrono::seconds(limits_.aliveSeconds) / 2);
    aliveTimer_.async_wait([this](beast::error_code error) {
        if (error) return;
        const Clock::time_point now = Clock::now();
        for (FeedSession* feed : feeds_) feed->Alive(now);
        AliveLater();
    });
}

void BeastServer::TakeLatest() {
    // Cleared before the copies are taken. A frame shown from here on posts another round, and at
    // worst that one finds nothing new; cleared afterwards, such a frame could be left lying.
    wakePending_ = false;
    movement::Turn turn;
    bool screenNew;
    screen::VideoBuffer cells;
    screen::CursorState cursor;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        turn = latestTurn_;
        screenNew = latestScreenNew_;
        latestScreenNew_ = false;
        // Only copies are made under the lock, so the host waits at most for that and not for the
        // encoding below.
        if (screenNew) {
            cells = latestCells_;
            cursor = latestCursor_;
        }
    }
    if (!turn_ || *turn_ != turn) {
        turn_ = turn;
        turnMessage_ = std::make_shared<const std::string>(TurnMessage(turn));
        ++turnVersion_;
    }
    // The same screen shown again makes no new version and sends nothing. The first always counts,
    // even if it equals the empty one.
    if (screenNew && (screenVersion_ == 0 || cells != cells_ || cursor != cursor_)) {
        // The old screen must be saved before it is replaced, as the changes are worked out
        // between the two.
        previousCells_ = cells_;
        cells_ = cells;
        cursor_ = cursor;
        ++screenVersion_;
    }
    // Kick only starts writes, and their handlers run later, so no feed leaves the set during the
    // loop.
    for (FeedSession* feed : feeds_) feed->Kick();
}

// Called on the host's thread. Once Stop has joined the thread a further call returns at once,
// which also keeps get_future from being called twice, as that would throw.
void BeastServer::End() {
    if (!thread_.joinable()) return;
    std::future<void> done = endPromise_.get_future();
    // Posted because the sets and the sessions belong to the server's thread.
    net::post(ioc_, [this] {
        ended_ = true;
        beast::error_code ignored;
        acceptor_.close(ignored);
        for (HttpSession* session : sessions_) session->Drop();
        endDone_ = true;
        // With no follower there is nobody whose leaving could release the wait.
        if (feeds_.empty()) {
            FinishEnd();
            return;
        }
        // A feed in the middle of a write is not interrupted; it sends the farewell when that
        // write ends.
        for (FeedSession* feed : feeds_) feed->Kick();
    });
    // Bounded, so a follower that does not answer cannot hold up the program's end; Stop cuts off
    // those still there.
    done.wait_for(EndWait);
    Stop();
}

void BeastServer::FinishEnd() {
    if (endFinished_) return;
    endFinished_ = true;
    endPromise_.set_value();
}

// The thread is joined before the folder's descriptor is closed, because it opens files through
// it. A second call finds nothing left to do, so End and the destructor can both call it.
void BeastServer::Stop() {
    if (thread_.joinable()) {
        ioc_.stop();
        thread_.join();
    }
    if (siteFd_ >= 0) {
        close(siteFd_);
        siteFd_ = -1;
    }
}

}  // namespace

}  // namespace kemi::table

// The module's one entry, named as StartServerSymbol (terminal/table/server.h)
// names it: a new number whenever what it is handed changes.
extern "C" __attribute__((visibility("default"))) kemi::table::Server* kemi_table_start_server_2(
    const kemi::table::ServerSetup& setup, const kemi::table::ServerLimits& limits, std::string& problem) {
    // No exception may cross this plain C entry; one thrown while the server is made or its thread
    // started becomes the problem's text.
    try {
        auto server = std::make_unique<kemi::table::BeastServer>(setup, limits);
        if (!server->Listen(problem)) return nullptr;
        server->Run();
        // The caller owns the server from here and deletes it through the virtual destructor,
        // which stops the thread.
        return server.release();
    } catch (const std::exception& error) {
        problem = error.what();
        return nullptr;
    }
}
