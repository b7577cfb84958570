/*
 * Checks when errorBoxText adds a full stop: it adds one unless the message already ends in a full
 * stop, a double quote or a dash.
 */
#include "io/error.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

TEST(ErrorTest, FullStopRule) {
    EXPECT_EQ(errorBoxText("Cannot open file x"), "Cannot open file x.");
    EXPECT_EQ(errorBoxText("'$GG' is not a valid integer value"),
              "'$GG' is not a valid integer value.");
    EXPECT_EQ(errorBoxText("Invalid level (3) for item \"B\""), "Invalid level (3) for item \"B\"");
    EXPECT_EQ(errorBoxText("Done."), "Done.");
    // A slash is not one of those endings.
    EXPECT_EQ(errorBoxText("path /"), "path /.");
    EXPECT_EQ(errorBoxText("x -"), "x -");
}

} // namespace
} // namespace tarvinex
