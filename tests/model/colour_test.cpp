#include "io/error.h"
#include "model/colour.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

TEST(ColourTest, HexToColor) {
    EXPECT_EQ(hexToColor("FFCC99"), colorValue(0xFF, 0xCC, 0x99));
    EXPECT_EQ(hexToColor("ffcc99"), hexToColor("FFCC99"));
    EXPECT_EQ(hexToColor("FFCC99AB"), hexToColor("FFCC99"));
    EXPECT_EQ(hexToColor("FFCC9"), 0u); // fewer than six: black, no error
    EXPECT_EQ(hexToColor(""), 0u);
    EXPECT_EQ(hexToColor("123456"), 0x563412u);
}

TEST(ColourTest, InvalidPairNamesItself) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {{"GGCC99", "'$GG' is not a valid integer value"},
                 {"FFC-99", "'$C-' is not a valid integer value"},
                 {"FFCC 9", "'$ 9' is not a valid integer value"}};
    for (const auto& c : cases) {
        try {
            hexToColor(c.text);
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(ColourTest, ColorToHex) {
    EXPECT_EQ(colorToHex(colorValue(18, 52, 86)), "123456");
    EXPECT_EQ(colorToHex(colorValue(0, 0, 255)), "0000FF");
    EXPECT_EQ(colorToHex(hexToColor("FEEFE6")), "FEEFE6");
}

} // namespace
} // namespace tarvinex
