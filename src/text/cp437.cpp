/*
 * Turns code page 437 bytes into UTF-8 and back, both ways from the one table Cp437Glyphs. Towards
 * UTF-8 a byte indexes the table and Utf8Of encodes the code point found there. Towards CP437,
 * DecodeUtf8 takes one code point at a time and a sorted inverse of the table, built on the first
 * call, gives its byte. Malformed input and code points without a glyph come out as '?', not as an
 * error.
 */
#include "text/cp437.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kemi::text {

std::string Utf8Of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // █ (U+2588) splits into 2, 0x16 and 0x08, giving E2 96 88.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    // The glyphs all lie below 0x10000, so three bytes each is the most the result can need.
    out.reserve(cp437.size() * 3);
    for (unsigned char c : cp437) out += Utf8Of(Cp437Glyphs[c]);
    return out;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) out += IsPrintableAscii(static_cast<unsigned char>(c)) ? c : '?';
    return out;
}

namespace {

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes give
// U+FFFD and advance by one.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) { ++i; return lead; }
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
    else { ++i; return 0xFFFD; }
    // i + extra is the sequence's last byte. A sequence cut off by the end of the text gives one
    // U+FFFD for each byte left.
    if (i + extra >= text.size()) { ++i; return 0xFFFD; }
    for (int k = 1; k <= extra; ++k) {
        // Advancing by one only lets the byte that broke the sequence be read again as a lead: E2
        // 41 42 gives '?', 'A', 'B'.
        if ((byte(i + k) & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

std::string Cp437(std::string_view utf8) {
    // The bytes above 127 and the control-code glyphs, by code point, sorted.
    static const std::vector<std::pair<char32_t, char>> reverse = [] {
        std::vector<std::pair<char32_t, char>> table;
        for (int b = 1; b < 256; ++b)
            if (Cp437Glyphs[b] >= 0x80) table.emplace_back(Cp437Glyphs[b], static_cast<char>(b));
        std::sort(table.begin(), table.end());
        return table;
    }();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, i);
        char byte = '?';
        if (cp < 0x80) {
            byte = static_cast<char>(cp);  // ASCII stands for itself
        } else {
            // lower_bound stops at the first entry not below cp, so the match must be checked: €
            // (U+20AC) would otherwise become ←.
            const auto it = std::lower_bound(reverse.begin(), reverse.end(), cp,
                                             [](const auto& entry, char32_t key) { return entry.first < key; });
            if (it != reverse.end() && it->first == cp) byte = it->second;
        }
        out += byte;
    }
    return out;
}

}  // namespace kemi::text
