// What a follower's request asks for, decided before anything is opened:
// the request target read as a path of the site (or the table's feed), the
// WebSocket's origin, a file's content type. Pure functions of the text the
// follower sent, so that every case is tested and fuzzed without a socket.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kemi::table {

// The longest request target taken; a longer one is refused unread.
constexpr std::size_t MaxTargetLength = 1024;

enum class Route {
    AskForLink,   // "/": the one page without the code, which says to ask the host
    Follow,       // "/t/CODE/": the follower's page
    Feed,         // "/t/CODE/feed": the turn, live, over a WebSocket
    File,         // "/t/CODE/NAME": a file of the site
    AddSlash,     // "/t/CODE": the same with a slash, so that the page's own names resolve
    WrongCode,    // "/t/OTHER/...": a link of another table, or one mistyped
    NotFound,     // any other path, or one that may not name a file of the site
    BadRequest,   // not a path at all, or a broken %-escape
};

struct Resolved {
    Route route = Route::NotFound;
    // For File: the file's path inside the site, its names separated by
    // single slashes, each of A-Z a-z 0-9 and - _ ~ . and none beginning
    // with a dot (so never "." nor ".." nor a hidden file).
    std::string file;
};

// The site's path that target means for the table of this code. The query
// is passed over; %-escapes are decoded once, and what they give must be a
// plain name as above (so an escaped dot, slash, backslash, NUL or byte
// above 127 leads nowhere); the code is compared in constant time.
Resolved ResolveTarget(std::string_view target, std::string_view code);

// Whether a WebSocket's Origin header names the page that the same host
// served: "http://" and the request's Host, the host's name in either case.
bool SameOrigin(std::string_view origin, std::string_view host);

// The content type a file of the site is sent with, by its name's ending;
// nothing (empty) for one the site does not serve.
std::string_view ContentTypeOf(std::string_view file);

}  // namespace kemi::table
