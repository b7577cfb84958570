/*
 * Tests the colour helpers on fixed values. hexToColor reads the first six hex digits as three
 * byte pairs and throws an Error on a pair that is not hexadecimal, and colorToHex writes the
 * pairs back. readColourText is the lenient reader and gives no colour instead. relativeLuminance
 * and contrastRatio are checked against known values.
 */
#include "io/error.h"
#include "model/colour.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tarvinex {
namespace {

TEST(ColourTest, HexToColor) {
    EXPECT_EQ(hexToColor("FFCC99"), colorValue(0xFF, 0xCC, 0x99));
    EXPECT_EQ(hexToColor("ffcc99"), hexToColor("FFCC99"));
    // Digits past the sixth are ignored, so a seventh and eighth pair change nothing.
    EXPECT_EQ(hexToColor("FFCC99AB"), hexToColor("FFCC99"));
    EXPECT_EQ(hexToColor("FFCC9"), 0u); // fewer than six: black, no error
    EXPECT_EQ(hexToColor(""), 0u);
    // The first pair lands in the lowest byte: 12 becomes red at 0x12 and 56 becomes blue at
    // 0x560000, together 0x563412.
    EXPECT_EQ(hexToColor("123456"), 0x563412u);
}

// The message quotes the first pair that is not hexadecimal, with a '$' before it, whichever pair
// that is; a blank or a dash inside a pair counts as bad too.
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

// Unlike hexToColor, this reader allows blanks around the text and one leading '#'. A short or
// non-hex text gives nullopt instead of black or an Error, and a second '#' or a blank inside is
// refused.
TEST(ColourTest, ColourTextsReadAsTheMenuScriptReadsThem) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> colour;
    } cases[] = {
        {"FFCC99", colorValue(0xFF, 0xCC, 0x99)},
        {"ffcc99", colorValue(0xFF, 0xCC, 0x99)},
        {"#102030", colorValue(0x10, 0x20, 0x30)},
        {"  0a0B0c\t", colorValue(0x0A, 0x0B, 0x0C)},
        {"FFCC99AB", colorValue(0xFF, 0xCC, 0x99)},
        {"FFCC9", std::nullopt}, // too short: no colour (hexToColor would give black)
        {"", std::nullopt},
        {"#", std::nullopt},
        {"GGCC99", std::nullopt}, // not hexadecimal: no colour, no error
        {"FF CC99", std::nullopt},
        {"##FFCC99", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readColourText(c.text), c.colour) << '"' << c.text << '"';
}

TEST(ColourTest, RelativeLuminanceWeighsTheChannelsAsWcagDoes) {
    EXPECT_DOUBLE_EQ(relativeLuminance(colorValue(0, 0, 0)), 0.0);
    EXPECT_NEAR(relativeLuminance(colorValue(255, 255, 255)), 1.0, 1e-12);
    EXPECT_NEAR(relativeLuminance(colorValue(255, 0, 0)), 0.2126, 1e-12);
    EXPECT_NEAR(relativeLuminance(colorValue(0, 255, 0)), 0.7152, 1e-12);
    // The three weights sum to one, which is why white comes to 1.0 above.
    EXPECT_NEAR(relativeLuminance(colorValue(0, 0, 255)), 0.0722, 1e-12);
    // Below the knee of the sRGB curve a channel is linear: 10 / 255 / 12.92.
    EXPECT_NEAR(relativeLuminance(colorValue(10, 10, 10)), 10 / 255.0 / 12.92, 1e-12);
    // Mid grey is far darker than half in linear light.
    EXPECT_NEAR(relativeLuminance(colorValue(0x80, 0x80, 0x80)), 0.2158605, 1e-6);
}

TEST(ColourTest, ContrastRatiosOfKnownPairs) {
    const struct {
        const char* a;
        const char* b;
        double ratio;
    } cases[] = {
        {"000000", "FFFFFF", 21.0},
        {"FFFFFF", "000000", 21.0},
        {"FFCC99", "FFCC99", 1.0},
        {"777777", "FFFFFF", 4.478}, // the grey just too light for normal text
        {"767676", "FFFFFF", 4.542}, // the lightest grey that reaches 4.5:1
        {"949494", "FFFFFF", 3.033},
        {"959595", "FFFFFF", 2.995},
        {"FF5D00", "FFCC99", 2.105}, // Default Settings' normal pair
    };
    // Order does not matter: black on white and white on black both give 21, and each ratio must
    // be within 0.001 of the listed value.
    for (const auto& c : cases) {
        EXPECT_NEAR(contrastRatio(hexToColor(c.a), hexToColor(c.b)), c.ratio, 0.001)
            << c.a << " on " << c.b;
    }
}

} // namespace
} // namespace tarvinex
