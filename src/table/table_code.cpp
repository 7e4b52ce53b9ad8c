#include "table/table_code.h"

#include <array>

namespace kemi::table {

namespace {

constexpr std::string_view Symbols = "abcdefghijklmnopqrstuvwxyz0123456789";
// The largest multiple of 36 that a byte holds.
constexpr unsigned Fair = 252;

}  // namespace

std::optional<std::string> TableCodeFrom(std::span<const std::uint8_t> random) {
    std::string code;
    for (const std::uint8_t byte : random) {
        if (byte >= Fair) continue;
        code += Symbols[byte % Symbols.size()];
        if (code.size() == TableCodeLength) return code;
    }
    return std::nullopt;
}

bool SameCode(std::string_view given, std::string_view code) {
    // Every byte of the code is compared, whatever the given text's length.
    unsigned differ = given.size() == code.size() ? 0 : 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const unsigned char a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        differ |= a ^ static_cast<unsigned char>(code[i]);
    }
    return differ == 0;
}

}  // namespace kemi::table
