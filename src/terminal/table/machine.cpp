/*
 * Asks the system for what a table needs: random bytes for its code, the addresses of its
 * interfaces, a QR code from a library loaded at run time, and the files it is served from. The
 * functions stand alone and share no state; only EncodeQr keeps something between calls, the
 * loaded library. Failure comes back as an empty result, with a reason in EncodeQr's case, so the
 * caller decides whether the table can do without.
 */
#include "terminal/table/machine.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>

#include "table/table_code.h"
#include "terminal/places.h"

namespace kemi::table {

namespace fs = std::filesystem;

namespace {

constexpr char ModuleName[] = "kemi-table.so";
constexpr char SiteMark[] = "follow.html";

// libqrencode's own types, as its interface gives them: a code's version,
// its width in modules, and a byte a module (bit 0 set for dark).
struct QrCode {
    // The order and types of these fields must match the library's, since its memory is read
    // through them without its header.
    int version;
    int width;
    unsigned char* data;
};
using EncodeString = QrCode* (*)(const char* text, int version, int level, int hint, int caseSensitive);
using FreeCode = void (*)(QrCode* code);
constexpr int QrLevelLow = 0;  // the smallest code: a link is short, and a screen is clean
constexpr int QrModeBytes = 2;


}  // namespace

// Gives nothing when the system refuses random bytes or when four draws in a row yield too few
// usable ones.
std::optional<std::string> NewTableCode() {
    // Two bytes in a hundred are passed over: four times the bytes needed
    // almost never run out, and a second draw is taken when they do.
    for (int draw = 0; draw < 4; ++draw) {
        std::array<std::uint8_t, 4 * TableCodeLength> random{};
        std::size_t got = 0;
        while (got < random.size()) {
            // getrandom may give fewer bytes than asked for or be interrupted, so the loop goes on
            // from got until the array is full.
            const ssize_t n = getrandom(random.data() + got, random.size() - got, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            got += static_cast<std::size_t>(n);
        }
        if (std::optional<std::string> code = TableCodeFrom(random)) return code;
    }
    return std::nullopt;
}

// Gives an empty list when the system cannot tell its interfaces. An interface with several
// addresses appears once for each.
std::vector<Address> MachineAddresses() {
    std::vector<Address> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* at = list; at != nullptr; at = at->ifa_next) {
        // An interface can be listed without an address, so the null test must come before the
        // family is read.
        if (at->ifa_addr == nullptr || (at->ifa_flags & IFF_UP) == 0) continue;
        char text[INET6_ADDRSTRLEN] = {};
        Address address;
        address.loopback = (at->ifa_flags & IFF_LOOPBACK) != 0;
        if (at->ifa_addr->sa_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
        } else if (at->ifa_addr->sa_family == AF_INET6) {
            const auto* in = reinterpret_cast<const sockaddr_in6*>(at->ifa_addr);
            if (IN6_IS_ADDR_LINKLOCAL(&in->sin6_addr)) continue;
            if (inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text) == nullptr) continue;
            address.v6 = true;
        } else {
            continue;
        }
        address.text = text;
        addresses.push_back(address);
    }
    // The entries point into the list, so it is freed only after each address has been copied out
    // as text.
    freeifaddrs(list);
    return addresses;
}

std::optional<QrModules> EncodeQr(const std::string& text, std::string& problem) {
    static void* library = nullptr;
    // Kept loaded once found. After a failure the pointer stays null, so the next call tries
    // again.
    if (library == nullptr) library = dlopen("libqrencode.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        problem = "no QR code: libqrencode4 is not installed";
        return std::nullopt;
    }
    const auto encode = reinterpret_cast<EncodeString>(dlsym(library, "QRcode_encodeString"));
    const auto release = reinterpret_cast<FreeCode>(dlsym(library, "QRcode_free"));
    if (encode == nullptr || release == nullptr) {
        problem = "no QR code: libqrencode4 lacks its functions";
        return std::nullopt;
    }
    // Version 0 lets the library pick the smallest size that fits, and the last argument keeps
    // upper and lower case apart, which a link needs.
    QrCode* code = encode(text.c_str(), 0, QrLevelLow, QrModeBytes, 1);
    // The largest QR code, version 40, is 4 * 40 + 17 = 177 modules wide; a width beyond that
    // means the structure was not what is expected here.
    if (code == nullptr || code->width <= 0 || code->width > 177) {
        if (code != nullptr) release(code);
        problem = "no QR code: the link does not fit one";
        return std::nullopt;
    }
    QrModules modules;
    modules.width = code->width;
    modules.dark.resize(static_cast<std::size_t>(code->width) * code->width);
    // The modules lie row by row, so a code 21 wide has 441 bytes. Only bit 0 is the colour; the
    // other bits are the library's own marks.
    for (std::size_t i = 0; i < modules.dark.size(); ++i) modules.dark[i] = (code->data[i] & 1) != 0;
    release(code);
    return modules;
}

QrLook TerminalQrLook(bool utf8) {
    const char* term = std::getenv("TERM");
    const bool colours = isatty(STDOUT_FILENO) != 0 && term != nullptr && std::strcmp(term, "dumb") != 0;
    return QrLook{utf8, colours};
}

std::vector<fs::path> SitePlaces(const fs::path& dataDir) {
    const char* given = std::getenv("KEMI_WEB_SITE");
    // The folder given stands alone, so a wrong one leads to an error and not to some other site
    // being served.
    if (given != nullptr && given[0] != '\0') return {fs::path(given)};
    std::vector<fs::path> places;
    // For a program in /usr/games the installed places are /usr/share/kemi/site and
    // /usr/share/games/kemi/site. Without a known folder only the configured place is left.
    const fs::path dir = terminal::ExecutableFolder();
    if (!dir.empty()) {
        places.push_back(dir.parent_path() / "build-web");
        places.push_back(dir.parent_path() / "share" / "kemi" / "site");
        places.push_back(dir.parent_path() / "share" / "games" / "kemi" / "site");
    }
    places.push_back(dataDir / "site");
    return places;
}

std::vector<fs::path> ModulePlaces(const fs::path& libDir) {
    std::vector<fs::path> places;
    const fs::path dir = terminal::ExecutableFolder();
    if (!dir.empty()) {
        places.push_back(dir / ModuleName);
        places.push_back(dir.parent_path() / "lib" / "kemi" / ModuleName);
        places.push_back(dir.parent_path() / "lib" / "games" / "kemi" / ModuleName);
    }
    places.push_back(libDir / ModuleName);
    return places;
}

std::optional<fs::path> FindSite(const std::vector<fs::path>& places) {
    for (const fs::path& place : places) {
        // With an error code the test does not throw, so a place that cannot be looked at is
        // passed over like a missing one.
        std::error_code ec;
        if (fs::is_regular_file(place / SiteMark, ec)) return place;
    }
    return std::nullopt;
}

std::optional<std::string> ReadLinksFileIn(const fs::path& folder) {
    if (folder.empty()) return std::nullopt;
    // O_NONBLOCK keeps the open from hanging on a pipe of that name; the test for a regular file
    // below then turns it down.
    const int fd = open((folder / std::string(LinksFileName)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(MaxLinksFileBytes)) {
        // One byte more than allowed, so that a file that grew after fstat shows itself: a full
        // buffer means too long, and nothing is returned.
        std::string read(MaxLinksFileBytes + 1, '\0');
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, read.data() + got, read.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
            if (got == read.size()) break;
        }
        if (got <= MaxLinksFileBytes) text = read.substr(0, got);
    }
    close(fd);
    return text;
}

}  // namespace kemi::table
