// The table code: made from random bytes without bias, always a code a
// kept turn can hold, and compared whole.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "rules/kept_turn.h"
#include "table/table_code.h"

namespace kemi::test {
namespace {

using table::SameCode;
using table::TableCodeFrom;
using table::TableCodeLength;

TEST(TableCode, BytesGiveSymbolsWithoutBias) {
    // 0..251 give the 36 symbols seven times over, in order; 252..255 are
    // passed over.
    std::vector<std::uint8_t> bytes = {252, 253, 254, 255, 0, 1, 25, 26, 35, 36, 251};
    bytes.resize(TableCodeLength + 4, 7);
    const std::optional<std::string> code = TableCodeFrom(bytes);
    ASSERT_TRUE(code);
    EXPECT_EQ(code->substr(0, 7), "abz09a9");
    EXPECT_EQ(code->size(), TableCodeLength);
    EXPECT_TRUE(movement::IsTableCode(*code));
    // Too few usable bytes give none.
    EXPECT_FALSE(TableCodeFrom(std::vector<std::uint8_t>(TableCodeLength - 1, 3)));
    EXPECT_FALSE(TableCodeFrom(std::vector<std::uint8_t>(100, 255)));
}

TEST(TableCode, OnlyTheWholeCodeMatches) {
    const std::string code = "k3v9x0a1b2c3d4e5f6";
    struct Case {
        std::string given;
        bool same;
    };
    const std::vector<Case> cases = {
        {code, true},
        {"", false},
        {code.substr(0, code.size() - 1), false},
        {code + "7", false},
        {"K3V9X0A1B2C3D4E5F6", false},  // codes are lower case: a capital is another code
        {"x" + code.substr(1), false},
        {code.substr(0, code.size() - 1) + "7", false},
        {std::string(code.size(), '\0'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameCode(c.given, code), c.same) << c.given;
}

}  // namespace
}  // namespace kemi::test
