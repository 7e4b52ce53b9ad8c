/*
 * Appends to out, keeping what it already holds, one byte at a time.
 */
#include "text/json_text.h"

namespace kemi::text {

void AppendJsonString(std::string& out, std::string_view text, BeyondAscii beyond) {
    constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 on are negative: they would pass for control codes
        // and index Hex out of range.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || (u >= 0x7f && beyond == BeyondAscii::Escaped)) {
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace kemi::text
