#include "model/lines.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

TEST(LinesTest, SplitLinesIgnoresOneFinalBreak) {
    EXPECT_EQ(splitLines("a\r\nb\r\n"), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(splitLines("a\nb"), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(splitLines("a\r\n\r\n"), (std::vector<std::string_view>{"a", ""}));
    EXPECT_TRUE(splitLines("").empty());
}

} // namespace
} // namespace tarvinex
