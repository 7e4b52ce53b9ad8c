// Reads arbitrary bytes as what a follower sends the table's server: an
// HTTP request parsed by Beast under the server's bounds, its target and
// Origin read by the table's rules, and a feed message. A crash, a hang or a
// sanitizer report is a failure; so is a file path that could leave the
// site (a name that is empty, begins with a dot or holds another character
// than the plain ones).
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "table/feed.h"
#include "table/site_request.h"
#include "terminal/table/server.h"

namespace {

constexpr std::string_view Code = "abcdefghijklmnopqr";

void CheckFile(const std::string& file) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = file.find('/', start);
        const std::string_view name =
            std::string_view(file).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (name.empty() || name.front() == '.') std::abort();
        for (const char c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_' || c == '~' || c == '.'))
                std::abort();
        if (slash == std::string::npos) return;
        start = slash + 1;
    }
}

void CheckTarget(std::string_view target) {
    const kemi::table::Resolved resolved = kemi::table::ResolveTarget(target, Code);
    if (resolved.route == kemi::table::Route::File || resolved.route == kemi::table::Route::Follow)
        CheckFile(resolved.file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace beast = boost::beast;
    namespace http = beast::http;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The bytes as a target and as a feed message, whatever the request.
    CheckTarget(text);
    (void)kemi::table::ReadFollowerMessage(text);

    http::request_parser<http::empty_body> parser;
    parser.header_limit(kemi::table::ServerLimits{}.headerBytes);
    parser.body_limit(0);
    parser.eager(true);
    beast::error_code error;
    std::size_t used = 0;
    while (used < size && !parser.is_done()) {
        const std::size_t n = parser.put(boost::asio::buffer(data + used, size - used), error);
        if (error == http::error::need_more) break;
        if (error) return 0;
        if (n == 0) break;
        used += n;
    }
    if (!parser.is_header_done()) return 0;
    const auto& request = parser.get();
    CheckTarget(std::string_view(request.target().data(), request.target().size()));
    const auto origin = request[http::field::origin];
    const auto host = request[http::field::host];
    (void)kemi::table::SameOrigin(std::string_view(origin.data(), origin.size()), std::string_view(host.data(), host.size()));
    return 0;
}
