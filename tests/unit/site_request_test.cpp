// What a follower's request may reach: the table's pages and files under
// its code, the code-less page that says to ask the host, and nothing
// outside the site in any spelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/site_request.h"

namespace kemi::test {
namespace {

using table::ResolveTarget;
using table::Route;

// The wrong codes below are near misses of this one: a different last character, one character
// short, one too long, and capitals.
constexpr char Code[] = "abcdefghij0123456z";

// The query is cut off before the path is matched, and percent escapes are decoded once, so
// "fe%65d" is the feed and "%2E" a dot. A file name comes back only for the follow page and for
// files.
TEST(SiteRequest, TheTablesPathsUnderItsCode) {
    const std::string t = std::string("/t/") + Code;
    struct Case {
        std::string target;
        Route route;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"/", Route::AskForLink, ""},
        {"/?x=1", Route::AskForLink, ""},
        {t + "/", Route::Follow, "follow.html"},
        {t + "/?from=qr", Route::Follow, "follow.html"},
        {t, Route::AddSlash, ""},
        {t + "/feed", Route::Feed, ""},
        {t + "/fe%65d", Route::Feed, ""},
        {t + "/follow.mjs", Route::File, "follow.mjs"},
        {t + "/font/kemi-vga.woff2", Route::File, "font/kemi-vga.woff2"},
        {t + "/icons/kemi-192.png?v=2", Route::File, "icons/kemi-192.png"},
        {t + "/kemi%2Ewasm", Route::File, "kemi.wasm"},
    };
    for (const Case& c : cases) {
        const table::Resolved resolved = ResolveTarget(c.target, Code);
        EXPECT_EQ(resolved.route, c.route) << c.target;
        EXPECT_EQ(resolved.file, c.file) << c.target;
    }
}

// A path under /t/ whose code does not match is told apart from one that has no such place. An
// escaped letter is decoded before the comparison, but the last character of that code is wrong
// all the same.
TEST(SiteRequest, AWrongOrMissingCodeGetsNothing) {
    const std::vector<std::string> wrong = {
        "/t/abcdefghij0123456y/",  "/t/abcdefghij0123456/", "/t/abcdefghij0123456zz/", "/t/ABCDEFGHIJ0123456Z/",
        "/t//",                    "/t/x/follow.html",      "/t/%61bcdefghij0123456y/feed",
    };
    for (const std::string& target : wrong) EXPECT_EQ(ResolveTarget(target, Code).route, Route::WrongCode) << target;
    // Of these only "/t/" has a place for a code, an empty one, and so counts as a wrong code.
    // "/T/x/" is not found because capitals matter in the path.
    for (const std::string target : {"/t", "/t/", "/follow.html", "/kemi.wasm", "/feed", "/index.html", "/T/x/"})
        EXPECT_EQ(ResolveTarget(target, Code).route, target == std::string("/t/") ? Route::WrongCode : Route::NotFound)
            << target;
}

// Dots, slashes, backslashes and zero bytes are refused in plain and escaped form alike. "%252e"
// decodes once to "%2e" and is not decoded again, and "%c0%ae" is an overlong UTF-8 spelling of a
// dot. Empty segments, names that begin with a dot, a closing slash, spaces and bytes beyond ASCII
// find nothing either.
TEST(SiteRequest, NothingOutsideTheSiteInAnySpelling) {
    const std::string t = std::string("/t/") + Code;
    const std::vector<std::string> outside = {
        t + "/../kemi.html",         t + "/%2e%2e/%2e%2e/etc/passwd", t + "/%2E%2E/x", t + "/.%2e/x",
        t + "/%2e./x",               t + "/font/../../x",             t + "/./follow.html",
        t + "/%252e%252e/x",         t + "/%c0%ae%c0%ae/x",           t + "/%c0%af",
        t + "/..%2fx",               t + "/..%5cx",                   t + "/a\\..\\b",
        t + "/%00follow.html",       t + "/follow.html%00.png",       t + "//etc/passwd",
        t + "/font//kemi-vga.woff2", t + "/.hidden",                  t + "/font/",
        t + "/%2fetc%2fpasswd",      t + "/a b",                      t + "/caf\xc3\xa9",
    };
    for (const std::string& target : outside) {
        const table::Resolved resolved = ResolveTarget(target, Code);
        EXPECT_EQ(resolved.route, Route::NotFound) << target;
        // The name must be empty as well, so that no part of a refused path is handed on to the
        // caller.
        EXPECT_TRUE(resolved.file.empty()) << target;
    }
}

// These fail as targets before any lookup: no leading slash, an escape that is cut short or not
// hexadecimal, a fragment, or too much length. The last one is a slash plus the maximum, one
// character over the limit.
TEST(SiteRequest, WhatIsNoPathIsABadRequest) {
    for (const std::string& target :
         {std::string(""), std::string("*"), std::string("http://evil.test/"), std::string("t/x/"),
          std::string("/t/%zz"), std::string("/%4"), std::string("/%"), std::string("/#x"),
          "/" + std::string(table::MaxTargetLength, 'a')})
        EXPECT_EQ(ResolveTarget(target, Code).route, Route::BadRequest) << target.substr(0, 40);
}

// The origin must be plain http followed by the very host and port of the request, with letter
// case ignored. A missing port does not match a given one. The last case would compare two empty
// strings as equal, so an empty host has to be refused by itself.
TEST(SiteRequest, TheFeedIsForTheTablesOwnPage) {
    struct Case {
        const char* origin;
        const char* host;
        bool same;
    };
    const std::vector<Case> cases = {
        {"http://192.168.1.20:8032", "192.168.1.20:8032", true},
        {"http://kemi.local:8032", "KEMI.local:8032", true},
        {"http://[::1]:8032", "[::1]:8032", true},
        {"", "192.168.1.20:8032", false},
        {"null", "192.168.1.20:8032", false},
        {"https://192.168.1.20:8032", "192.168.1.20:8032", false},
        {"http://192.168.1.20:8033", "192.168.1.20:8032", false},
        {"http://192.168.1.20", "192.168.1.20:8032", false},
        {"http://evil.test:8032", "192.168.1.20:8032", false},
        {"http://192.168.1.20:8032", "", false},
        {"http://", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(table::SameOrigin(c.origin, c.host), c.same) << c.origin << " " << c.host;
}

// The type follows from the ending, which must be in small letters and have a name before its dot.
// Anything else gives an empty string, not a general type.
TEST(SiteRequest, FilesAreSentAsWhatTheyAre) {
    EXPECT_EQ(table::ContentTypeOf("follow.html"), "text/html; charset=utf-8");
    EXPECT_EQ(table::ContentTypeOf("follow.mjs"), "text/javascript; charset=utf-8");
    EXPECT_EQ(table::ContentTypeOf("kemi.wasm"), "application/wasm");
    EXPECT_EQ(table::ContentTypeOf("font/kemi-vga.woff2"), "font/woff2");
    for (const char* other : {"kemi", "x.exe", ".html", "html", "a.HTML"}) EXPECT_EQ(table::ContentTypeOf(other), "") << other;
}

}  // namespace
}  // namespace kemi::test
