// The table code drawn from the system's random source.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/kept_turn.h"
#include "table/table_code.h"
#include "terminal/table/machine.h"

namespace kemi::test {
namespace {

using table::TableCodeLength;

TEST(TableCode, TheSystemGivesEnoughBitsAndNewCodesEachTime) {
    // 36^18 codes: 93 bits, more than the 64 asked for.
    EXPECT_GE(TableCodeLength * 5.16, 64.0);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::optional<std::string> code = table::NewTableCode();
        ASSERT_TRUE(code);
        EXPECT_TRUE(movement::IsTableCode(*code)) << *code;
        seen.insert(*code);
    }
    EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace kemi::test
