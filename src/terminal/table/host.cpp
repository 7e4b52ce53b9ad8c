/*
 * Starts, announces and ends a hosted table, and prints the links of one already running. Open
 * settles the address, the site, the code and the port in that order, then loads the server's
 * module, and makes the links only from the port the server really got. The Host owns the server.
 * Console gives a wrapper that hands it each frame, so that wrapper serves only while the Host
 * lives. PrintTableLinks needs no Host: it works from the links file alone.
 */
#include "terminal/table/host.h"

#include <arpa/inet.h>
#include <csignal>
#include <cerrno>
#include <dlfcn.h>
#include <ostream>
#include <termios.h>
#include <unistd.h>

#include "terminal/table/machine.h"
#include "table/table_code.h"

namespace kemi::table {

namespace fs = std::filesystem;

namespace {

// The signal that came while waiting for the key (0: none). A signal
// handler can reach nothing else.
volatile std::sig_atomic_t caughtSignal = 0;

// Only stores the number, as a handler may do little else; WaitForKey looks at it once read
// returns.
void NoteSignal(int signal) { caughtSignal = signal; }

constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr unsigned char CtrlC = 3;
constexpr int CtrlCStatus = 130;

bool IsLoopback(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return address == "::1";
}

// What to listen on and which addresses the links name; nothing for an
// address this machine cannot listen on.
std::optional<std::pair<std::string, std::vector<Address>>> Listening(const std::string& asked) {
    const auto machine = [](bool v6Too) {
        std::vector<Address> all;
        for (const Address& address : MachineAddresses())
            if (v6Too || !address.v6) all.push_back(address);
        if (all.empty()) all.push_back({"127.0.0.1", false, true});
        return all;
    };
    if (asked.empty() || asked == "::") return std::make_pair(std::string("::"), machine(true));
    if (asked == "0.0.0.0") return std::make_pair(asked, machine(false));
    const std::string address = asked == "localhost" ? "127.0.0.1" : asked;
    // Sixteen bytes hold either family, so one buffer serves both tries; only whether the text
    // parses matters, not the bytes.
    in6_addr any{};
    const bool v4 = inet_pton(AF_INET, address.c_str(), &any) == 1;
    const bool v6 = !v4 && inet_pton(AF_INET6, address.c_str(), &any) == 1;
    if (!v4 && !v6) return std::nullopt;
    return std::make_pair(address, std::vector<Address>{{address, v6, IsLoopback(address)}});
}

// Takes the first place that has the file. A missing file moves the search on, but a file that is
// there and does not load, or lacks the entry, ends it with a problem, so that a later copy never
// hides a broken one.
std::unique_ptr<Server> LoadServer(const ServerSetup& setup, std::string& problem) {
    std::string tried;
    for (const fs::path& place : ModulePlaces(KEMI_LIBDIR)) {
        std::error_code ec;
        if (!fs::is_regular_file(place, ec)) {
            tried += (tried.empty() ? "" : ", ") + place.string();
            continue;
        }
        // Loaded for good: its thread and its statics live to the end.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            problem = std::string("cannot load the table's server: ") + dlerror();
            return nullptr;
        }
        // The symbol's name carries a number that changes with the entry's arguments, so a module
        // built for other arguments is not found here rather than called wrongly.
        const auto start = reinterpret_cast<StartServerFunction>(dlsym(module, StartServerSymbol));
        if (start == nullptr) {
            problem = "the table's server " + place.string() + " is not this kemi's";
            return nullptr;
        }
        // The entry hands over ownership. It gives null with problem filled in when the server
        // cannot listen, and that null goes on to Open.
        std::unique_ptr<Server> server(start(setup, ServerLimits{}, problem));
        return server;
    }
    problem = "the table's server (kemi-table.so) is not installed: looked in " + tried;
    return nullptr;
}

}  // namespace

std::unique_ptr<Host> Host::Open(HostRequest request, const std::optional<movement::TableKey>& kept,
                                 std::string& problem) {
    const std::optional<std::pair<std::string, std::vector<Address>>> listening = Listening(request.address);
    if (!listening) {
        problem = "--table-at needs an IP address of this machine, such as 127.0.0.1 or [::1], not " + request.address;
        return nullptr;
    }
    std::string looked;
    const std::vector<fs::path> places = SitePlaces(KEMI_DATADIR);
    const std::optional<fs::path> site = FindSite(places);
    if (!site) {
        for (const fs::path& place : places) looked += (looked.empty() ? "" : ", ") + place.string();
        problem = "the table needs kemi's web site, which is not here (looked in " + looked +
                  "): build it with make web in kemi's sources, or install kemi's Debian package, which carries it";
        return nullptr;
    }
    std::unique_ptr<Host> host(new Host());
    // The request is moved here, so everything that reads request itself stands above; from now on
    // it is host->request_.
    host->request_ = std::move(request);
    if (kept && movement::IsTableCode(kept->code)) {
        host->key_ = *kept;
    } else {
        const std::optional<std::string> code = NewTableCode();
        if (!code) {
            problem = "the system gives no random bytes for the table's code";
            return nullptr;
        }
        host->key_ = {*code, DefaultTablePort};
    }
    // A port asked for wins over the kept one, and a kept port of 0 or less counts as none. Only a
    // port asked for is marked as required, which keeps the server from trying others.
    const int wanted = host->request_.port.value_or(host->key_.port > 0 ? host->key_.port : DefaultTablePort);
    ServerSetup setup{listening->first, wanted, host->request_.port.has_value(), host->key_.code, *site,
                      host->request_.charts};
    host->server_ = LoadServer(setup, problem);
    if (!host->server_) return nullptr;
    host->key_.port = host->server_->Port();
    if (host->key_.port != wanted)
        host->portNote_ = std::string("Port ") + std::to_string(wanted) +
                          " is taken by another program: the table is on port " + std::to_string(host->key_.port) +
                          ", and its link has changed.\n";
    host->links_ = TableLinks(listening->second, host->key_.port, host->key_.code);
    host->qrLink_ = QrLink(listening->second, host->key_.port, host->key_.code);
    // Written only now that the server listens and its port is known, so the file never names a
    // table that failed to start.
    if (host->request_.keepLinks) host->request_.keepLinks(LinksFileText(host->links_));
    return host;
}

// The server goes first, so the links are removed only once nothing listens. A host that Open
// gives up on after taking the request passes here too, with no server, so keepLinks must bear an
// empty text with no links kept before.
Host::~Host() {
    server_.reset();
    if (request_.keepLinks) request_.keepLinks(std::string());
}

namespace {

// A missing QR library is no failure: its reason stands in brackets where the code would be, and
// the links still serve.
std::string QrBlock(const std::string& link, QrLook look) {
    std::string problem;
    const std::optional<QrModules> modules = EncodeQr(link, problem);
    if (!modules) return "(" + problem + ")\n";
    return QrText(*modules, look) + "The QR code opens " + link + "\n";
}

}  // namespace

std::string Host::Announcement(QrLook look) const {
    return portNote_ + LinksText(links_, QrBlock(qrLink_, look)) +
           "kemi --table-link prints them again while the table is hosted.\n"
           "Press a key to start.\n";
}

// Gives nothing both for an ordinary key and when fd is no terminal, so a start without a terminal
// goes straight on.
std::optional<int> Host::WaitForKey(int fd) {
    termios before{};
    if (tcgetattr(fd, &before) != 0) return std::nullopt;
    termios raw = before;
    // Without ICANON a single key arrives with no Enter. Without ISIG Ctrl-C arrives as byte 3
    // instead of raising SIGINT, hence the test for CtrlC below.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // The signals that end a program end the wait, the terminal restored.
    struct sigaction note {}, saved[std::size(EndSignals)];
    // No SA_RESTART is set, so a signal makes a waiting read return with EINTR instead of going on
    // waiting.
    note.sa_handler = NoteSignal;
    sigemptyset(&note.sa_mask);
    caughtSignal = 0;
    for (std::size_t i = 0; i < std::size(EndSignals); ++i) sigaction(EndSignals[i], &note, &saved[i]);
    tcsetattr(fd, TCSANOW, &raw);
    std::optional<int> status;
    for (;;) {
        unsigned char key = 0;
        const ssize_t n = read(fd, &key, 1);
        // Looked at before errno, since EINTR alone would start the read again. SIGTERM is 15 and
        // so gives status 143, as a shell reports it.
        if (caughtSignal != 0) {
            status = 128 + caughtSignal;
            break;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 1 && key == CtrlC) status = CtrlCStatus;
        break;
    }
    // The rest of a key's sequence (an arrow's) goes with it.
    tcsetattr(fd, TCSAFLUSH, &before);
    for (std::size_t i = 0; i < std::size(EndSignals); ++i) sigaction(EndSignals[i], &saved[i], nullptr);
    return status;
}

// A second call replaces the console, and a reference from the first then dangles. The terminal
// given must outlive the one returned.
screen::Console& Host::Console(screen::Console& terminal) {
    console_ = std::make_unique<HostConsole>(terminal, *server_);
    return *console_;
}

void Host::End() { server_->End(); }

int PrintTableLinks(const fs::path& folder, bool hostRuns, QrLook look, std::ostream& out, std::ostream& err) {
    // The file is read only while a host runs, so links left behind by one that died are not
    // printed.
    const std::optional<std::string> text = hostRuns ? ReadLinksFileIn(folder) : std::nullopt;
    const std::optional<std::vector<std::string>> links = text ? ReadLinksFile(*text) : std::nullopt;
    if (!links || links->empty()) {
        err << "kemi: no table is hosted here now: kemi --table hosts one\n";
        return 1;
    }
    // The first link that other devices reach comes first.
    out << LinksText(*links, QrBlock(links->front(), look));
    return 0;
}

}  // namespace kemi::table
