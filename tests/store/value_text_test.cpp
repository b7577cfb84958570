/*
 * Checks the conversions between setting texts and integers or booleans. textToInteger reads an
 * optional sign and decimal or hexadecimal digits after leading spaces, and gives 0 for anything
 * it cannot read whole.
 */
#include "store/value_text.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

// $, x, X and 0x all mark hex, so "$10" is 16; one past either int32 end gives 0, not a wrapped
// value.
TEST(ValueTextTest, TextToInteger) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {" 42", 42},
        {"-5", -5},
        {"+7", 7},
        {"$10", 16},
        {"x1F", 31},
        {"X1f", 31},
        {"0x10", 16},
        {"-$10", -16},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"", 0},
        {"abc", 0},
        {"42 ", 0},
        {"4x", 0},
        {"$", 0},
        {"-", 0},
        {"yes", 0},
        {"true", 0},
        {"99999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToInteger(c.text), c.value) << '"' << c.text << '"';
}

// The true texts are all nonzero integers in any accepted form, so "-1" and "$1" count, while
// "1.0" and words are false.
TEST(ValueTextTest, TextToBool) {
    for (const char* t : {"1", "2", "-1", " 1", "$1"})
        EXPECT_TRUE(textToBool(t)) << t;
    for (const char* t : {"0", "", "yes", "true", "on", "1.0"})
        EXPECT_FALSE(textToBool(t)) << t;
}

TEST(ValueTextTest, Writing) {
    EXPECT_EQ(integerToText(-5), "-5");
    EXPECT_EQ(integerToText(0), "0");
    EXPECT_EQ(boolToText(true), "1");
    EXPECT_EQ(boolToText(false), "0");
}

} // namespace
} // namespace tarvinex
