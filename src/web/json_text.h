// JSON text for the page, written piece by piece without a library (the
// page's build counts every byte).
#pragma once

#include <string>
#include <string_view>

namespace kemi::web {

// A JSON string: the text between double quotes, with what JSON asks
// escaped; other bytes (UTF-8 among them) as they are.
inline void AppendJsonString(std::string& out, std::string_view text) {
    constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace kemi::web
