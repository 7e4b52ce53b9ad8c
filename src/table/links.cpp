/*
 * Makes the links of a table from the machine's addresses, and the texts that show them or store
 * them in a file. InOrder settles order and duplicates for both TableLinks and QrLink, so the link
 * in the QR code is also the first one listed. LinksFileText and ReadLinksFile are a pair: a
 * change to the form of a link in Link must be matched by the checks in the reader. Nothing here
 * opens a file or a connection.
 */
#include "table/links.h"

#include <algorithm>

namespace kemi::table {

namespace {

// In modules, on each of the four sides; QrText adds it, so QrModules must come without one.
constexpr int QuietZone = 2;

std::string Link(const Address& address, int port, std::string_view code) {
    const std::string host = address.v6 ? "[" + address.text + "]" : address.text;
    return "http://" + host + ":" + std::to_string(port) + "/t/" + std::string(code) + "/";
}

// Two passes, first the addresses not on loopback, then the others, keep the given order within
// each group. Duplicates are found by comparing the whole Address, so equal text with a different
// flag stays as a second entry.
std::vector<Address> InOrder(const std::vector<Address>& addresses) {
    std::vector<Address> out;
    for (const bool loopback : {false, true})
        for (const Address& address : addresses)
            if (address.loopback == loopback && std::find(out.begin(), out.end(), address) == out.end())
                out.push_back(address);
    return out;
}

// Covers what Link writes around the code: letters, digits and the marks of a URL. Blanks, quotes
// and control characters fail, so a line holding an escape sequence is refused by ReadLinksFile.
bool LinkChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == ':' ||
           c == '/' || c == '[' || c == ']' || c == '-' || c == '%';
}

}  // namespace

std::vector<std::string> TableLinks(const std::vector<Address>& addresses, int port, std::string_view code) {
    std::vector<std::string> links;
    for (const Address& address : InOrder(addresses)) links.push_back(Link(address, port, code));
    return links;
}

std::string QrLink(const std::vector<Address>& addresses, int port, std::string_view code) {
    const std::vector<Address> ordered = InOrder(addresses);
    return ordered.empty() ? std::string() : Link(ordered.front(), port, code);
}

std::string QrText(const QrModules& modules, QrLook look) {
    const int size = modules.width + 2 * QuietZone;
    // The dark modules must fill the square exactly, as the lookup below indexes them without a
    // further check. Otherwise the text is empty.
    if (modules.width <= 0 || modules.dark.size() != static_cast<std::size_t>(modules.width) * modules.width) return {};
    // Takes coordinates that include the quiet zone and shifts them back to the code's own;
    // whatever falls outside the code is light.
    const auto dark = [&](int x, int y) {
        x -= QuietZone;
        y -= QuietZone;
        return x >= 0 && y >= 0 && x < modules.width && y < modules.width &&
               modules.dark[static_cast<std::size_t>(y) * modules.width + x];
    };
    // Black on bright white, then the terminal's own colours again.
    const std::string on = look.colours ? "\x1b[30;107m" : "";
    const std::string off = look.colours ? "\x1b[0m" : "";
    std::string out;
    if (look.utf8) {
        // Each line of text carries two rows of modules. A code 21 wide makes 25 rows and so 13
        // lines; the last has no lower row, which counts as light.
        for (int y = 0; y < size; y += 2) {
            out += on;
            for (int x = 0; x < size; ++x) {
                const bool top = dark(x, y);
                const bool bottom = y + 1 < size && dark(x, y + 1);
                out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
            }
            // The colours are reset before the line end, so the white does not run on past the
            // code.
            out += off + "\n";
        }
        return out;
    }
    // Without UTF-8: two characters a module, a line each row; in colours a
    // dark module is a black blank on the white.
    const std::string darkModule = look.colours ? "\x1b[40m  \x1b[107m" : "##";
    for (int y = 0; y < size; ++y) {
        out += on;
        for (int x = 0; x < size; ++x) out += dark(x, y) ? darkModule : "  ";
        out += off + "\n";
    }
    return out;
}

std::string LinksFileText(const std::vector<std::string>& links) {
    std::string text;
    for (const std::string& link : links) text += link + "\n";
    return text;
}

// All or nothing: one bad line rejects the whole text, so a caller does not get part of a list.
std::optional<std::vector<std::string>> ReadLinksFile(std::string_view text) {
    // The line end required at the very end makes the find below succeed on each pass, so end + 1
    // stays within the text.
    if (text.size() > MaxLinksFileBytes || text.empty() || text.back() != '\n') return std::nullopt;
    std::vector<std::string> links;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // An empty line fails the first test, so back() is not reached with nothing in it.
        if (line.rfind("http://", 0) != 0 || line.find("/t/") == std::string_view::npos || line.back() != '/')
            return std::nullopt;
        if (!std::all_of(line.begin(), line.end(), LinkChar)) return std::nullopt;
        links.emplace_back(line);
    }
    return links;
}

// An empty list takes the plural heading with no links below it. The qr text is added as it is and
// must bring its own line ends.
std::string LinksText(const std::vector<std::string>& links, const std::string& qr) {
    std::string text = links.size() == 1 ? "The table's link: open it on each device at the table.\n"
                                         : "The table's links: open one on each device at the table.\n";
    for (const std::string& link : links) text += "  " + link + "\n";
    return text + qr;
}

}  // namespace kemi::table
