#include "table/table_code.h"

#include <array>
#include <cerrno>
#include <sys/random.h>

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

std::optional<std::string> NewTableCode() {
    // Two bytes in a hundred are passed over: four times the bytes needed
    // almost never run out, and a second draw is taken when they do.
    for (int draw = 0; draw < 4; ++draw) {
        std::array<std::uint8_t, 4 * TableCodeLength> random{};
        std::size_t got = 0;
        while (got < random.size()) {
            const ssize_t n = getrandom(random.data() + got, random.size() - got, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            got += static_cast<std::size_t>(n);
        }
        if (std::optional<std::string> code = TableCodeFrom(random)) return code;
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
