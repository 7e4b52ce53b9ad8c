/*
 * Decides what a request to the table's site is for, from its text alone. ResolveTarget is the
 * centre: it cuts off the query, decodes the path once, splits it at the slashes, and checks the
 * table code before it looks at the names behind it. What comes out is a route, with a relative
 * file name where one is to be served. SameOrigin and ContentTypeOf stand apart and answer for the
 * request's origin and the type of a served file. No file is opened here.
 */
#include "table/site_request.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "table/table_code.h"
#include "text/text.h"

namespace kemi::table {

namespace {

constexpr std::string_view FollowPage = "follow.html";
constexpr std::string_view FeedName = "feed";

// The path with its %-escapes decoded once; nothing for a broken escape.
std::optional<std::string> Decoded(std::string_view path) {
    // Escapes are decoded in one pass and the result is not scanned again: "%41" becomes "A",
    // while "%2541" becomes "%41" and stays so.
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        // Both digits must lie inside the path, so "%4" at the end counts as broken.
        const std::optional<std::uint64_t> byte =
            i + 2 < path.size() ? text::DigitsValue(path.substr(i + 1, 2), 16) : std::nullopt;
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
        // Steps over the two digits; the loop's own ++i steps over the '%'.
        i += 2;
    }
    return out;
}

bool PlainNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '~' || c == '.';
}

// A name that may stand in the site's path: plain characters, not empty,
// not beginning with a dot.
bool PlainName(std::string_view name) {
    // Refusing a leading dot rules out "." and "..", so a joined name cannot climb out of its
    // directory, and hidden files with them.
    if (name.empty() || name.front() == '.') return false;
    for (const char c : name)
        if (!PlainNameChar(c)) return false;
    return true;
}

// Empty names are kept: "t/abc/" gives "t", "abc" and "", which is how ResolveTarget tells a
// closing slash. The result has at least one name, and the names are views into path.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return names;
        start = slash + 1;
    }
}

// Changes ASCII letters only, whatever the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

Resolved ResolveTarget(std::string_view target, std::string_view code) {
    if (target.empty() || target.size() > MaxTargetLength || target.front() != '/') return {Route::BadRequest, {}};
    // The query is cut off before decoding, so an escaped "%3F" stays part of the path and does
    // not start a query.
    const std::string_view path = target.substr(0, target.find('?'));
    if (path.find('#') != std::string_view::npos) return {Route::BadRequest, {}};
    // Decoding comes before the split and the name checks, so they see what the escapes stand for:
    // "%2F" separates names like a slash, and "%2e%2e" is refused as "..".
    const std::optional<std::string> decoded = Decoded(path);
    if (!decoded) return {Route::BadRequest, {}};
    if (*decoded == "/") return {Route::AskForLink, {}};
    // "", "t", the code, then the names inside the table.
    const std::vector<std::string_view> names = Split(std::string_view(*decoded).substr(1));
    if (names.size() < 2 || names[0] != "t") return {Route::NotFound, {}};
    // Compared before the rest of the path is looked at, so a wrong code gets the same answer
    // whatever names follow it.
    if (!SameCode(names[1], code)) return {Route::WrongCode, {}};
    // "/t/CODE" has no closing slash, and a browser would resolve the page's relative links
    // against "/t/" and lose the code.
    if (names.size() == 2) return {Route::AddSlash, {}};
    if (names.size() == 3 && names[2].empty()) return {Route::Follow, std::string(FollowPage)};
    // Tested ahead of the files, so a file called "feed" directly inside the table cannot be
    // reached.
    if (names.size() == 3 && names[2] == FeedName) return {Route::Feed, {}};
    std::string file;
    for (std::size_t i = 2; i < names.size(); ++i) {
        // An empty name fails too, so a doubled slash or one after a file name gives NotFound.
        if (!PlainName(names[i])) return {Route::NotFound, {}};
        if (!file.empty()) file += '/';
        file += names[i];
    }
    return {Route::File, file};
}

bool SameOrigin(std::string_view origin, std::string_view host) {
    constexpr std::string_view Scheme = "http://";
    if (host.empty() || origin.size() != Scheme.size() + host.size()) return false;
    if (origin.substr(0, Scheme.size()) != Scheme) return false;
    return SameLetters(origin.substr(Scheme.size()), host);
}

std::string_view ContentTypeOf(std::string_view file) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> Types{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".woff2", "font/woff2"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    // The dot belongs to the ending, so "a.mjs" does not match ".js" and the order of the table
    // does not matter. A file named just ".js" has no type, and neither does "A.JS", as case
    // counts. An unknown ending gives an empty view, which the caller has to handle.
    for (const auto& [ending, type] : Types)
        if (file.size() > ending.size() && file.substr(file.size() - ending.size()) == ending) return type;
    return {};
}

}  // namespace kemi::table
