// The table's links as the host prints them: one per address of the
// machine that the followers may reach, the table code in each, and a QR
// code of the one a phone at the table would open. Pure text, so that the
// printing is tested without a network or the QR library.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kemi::table {

// The port --table listens on unless the kept turn says another.
constexpr int DefaultTablePort = 8032;
// Where --table-link finds the links of the host that runs, beside its
// kept turn; at most this long.
constexpr std::string_view LinksFileName = "table-links.txt";
constexpr std::size_t MaxLinksFileBytes = 4096;

struct Address {
    std::string text;  // 192.168.1.20, fe80::1 (IPv6 without brackets)
    bool v6 = false;
    bool loopback = false;
    friend bool operator==(const Address&, const Address&) = default;
};

// http://ADDRESS:PORT/t/CODE/ for each address, those other devices can
// reach first (each in the order given), loopback last; an address given
// twice is listed once.
std::vector<std::string> TableLinks(const std::vector<Address>& addresses, int port, std::string_view code);

// The link to show as a QR code: the first that is not on loopback, or the
// first of all when every one is.
std::string QrLink(const std::vector<Address>& addresses, int port, std::string_view code);

// A QR code's modules, row by row from the top, true for dark.
struct QrModules {
    int width = 0;
    std::vector<bool> dark;
};

struct QrLook {
    bool utf8 = true;      // half blocks, two rows of modules a line; else a line each
    bool colours = true;   // dark on white by the terminal's colours; else dark marks on the page
};

// The QR code as lines of text, with a quiet zone of two modules around it.
std::string QrText(const QrModules& modules, QrLook look);

// The links file's text: a line each.
std::string LinksFileText(const std::vector<std::string>& links);
// The links in a links file's text; nothing when it is no such text (too
// long, or a line that is not a table's link).
std::optional<std::vector<std::string>> ReadLinksFile(std::string_view text);

// What the host prints before its first screen (and --table-link prints):
// the links, then the QR code's text (or the reason there is none).
std::string LinksText(const std::vector<std::string>& links, const std::string& qr);

}  // namespace kemi::table
