/*
 * Tests how a font and background pair is graded against the AA minimums of 4.5:1 and 3:1, and how
 * ratios are shown as text. It also tests how the normal and highlighted pairs together become one
 * summary line and one warning. The last test reads the four colour options after applyDefaults
 * and changes them.
 */
#include "model/contrast.h"
#include "model/menu_tree.h"
#include "model/options.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

TEST(ContrastTest, PairsAreGradedAgainstTheAaMinimums) {
    const struct {
        const char* font;
        const char* background;
        Readability readability;
    } cases[] = {
        {"000000", "FFFFFF", Readability::Enough},
        {"767676", "FFFFFF", Readability::Enough},        // 4.54:1
        {"777777", "FFFFFF", Readability::LargeBoldOnly}, // 4.48:1
        {"949494", "FFFFFF", Readability::LargeBoldOnly}, // 3.03:1
        {"959595", "FFFFFF", Readability::TooLow},        // 2.99:1
        {"FFCC99", "FFCC99", Readability::TooLow},
        {"GGGGGG", "FFFFFF", Readability::Unknown},
        {"000000", "FFF", Readability::Unknown},
    };
    for (const auto& c : cases) {
        const PairContrast pair = pairContrast(c.font, c.background);
        EXPECT_EQ(pair.readability, c.readability) << c.font << " on " << c.background;
        // A ratio is present exactly when the pair is graded, and never for Unknown.
        EXPECT_EQ(pair.ratio.has_value(), c.readability != Readability::Unknown);
    }
}

TEST(ContrastTest, RatiosAreRoundedDownToOneDecimal) {
    EXPECT_EQ(ratioText(21.0), "21.0:1");
    EXPECT_EQ(ratioText(4.478), "4.4:1"); // never "4.5:1" for a pair below 4.5:1
    EXPECT_EQ(ratioText(4.542), "4.5:1");
    // 2.995 shows as 2.9:1, so a pair just below 3:1 never reads as 3.0:1.
    EXPECT_EQ(ratioText(2.995), "2.9:1");
    EXPECT_EQ(ratioText(1.0), "1.0:1");
}

// Builds a MenuContrast from the normal pair first and the highlighted pair second.
MenuContrast contrastOf(const char* font, const char* background, const char* fontHigh,
                        const char* backgroundHigh) {
    return {pairContrast(font, background), pairContrast(fontHigh, backgroundHigh)};
}

// The warning names the worse grade first: in "one of each" the highlighted TooLow comes before
// the normal LargeBoldOnly, and "Both" replaces the two names when they share a grade. A pair that
// cannot be read is shown as not readable in the summary but adds nothing to the warning, so with
// no pair readable the warning is empty.
TEST(ContrastTest, TheSummaryAndWarningSayWhichPairIsBelowWhichMinimum) {
    const struct {
        const char* name;
        MenuContrast contrast;
        const char* summary;
        const char* warning;
    } cases[] = {
        {"both readable", contrastOf("000000", "FFFFFF", "FFFFFF", "003366"),
         "Contrast: normal 21.0:1, highlighted 12.6:1", ""},
        {"both too low", contrastOf("FF5D00", "FFCC99", "FFCC99", "FF5D00"),
         "Contrast: normal 2.1:1, highlighted 2.1:1",
         "Both below 3:1, too low even for large bold text."},
        {"normal for large bold text only", contrastOf("777777", "FFFFFF", "FFFFFF", "000000"),
         "Contrast: normal 4.4:1, highlighted 21.0:1",
         "Normal below 4.5:1, enough for large bold text only."},
        {"one of each", contrastOf("777777", "FFFFFF", "959595", "FFFFFF"),
         "Contrast: normal 4.4:1, highlighted 2.9:1",
         "Highlighted below 3:1, too low even for large bold text; normal below 4.5:1, enough for "
         "large bold text only."},
        {"an unreadable colour text", contrastOf("FFCC9", "FFFFFF", "959595", "FFFFFF"),
         "Contrast: normal: colour not readable, highlighted 2.9:1",
         "Highlighted below 3:1, too low even for large bold text."},
        {"no colour readable", contrastOf("", "", "x", "y"),
         "Contrast: normal: colour not readable, highlighted: colour not readable", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contrastSummary(c.contrast), c.summary) << c.name;
        EXPECT_EQ(contrastWarning(c.contrast), c.warning) << c.name;
    }
}

TEST(ContrastTest, TheMenuContrastComesFromTheFourColourOptions) {
    GeneratorOptions options;
    MenuTree tree;
    applyDefaults(options, tree);
    // Default Settings' colours stay as they are; the contrast only tells.
    const MenuContrast defaults = menuContrast(options);
    EXPECT_EQ(contrastSummary(defaults), "Contrast: normal 2.1:1, highlighted 2.1:1");
    // Working out the contrast leaves the colour options as they were.
    EXPECT_EQ(options.text(Opt::FontColor), "FF5D00");

    options.setText(Opt::FontColor, "000000");
    options.setText(Opt::BgColor, "FFFFFF");
    options.setText(Opt::FontColorHigh, "FFFFFF");
    // White on 777777 comes to about 4.48:1, so highlighted drops to LargeBoldOnly and, rounded
    // down, shows as 4.4:1.
    options.setText(Opt::BgColorHigh, "777777");
    const MenuContrast changed = menuContrast(options);
    EXPECT_EQ(changed.normal.readability, Readability::Enough);
    EXPECT_EQ(changed.highlighted.readability, Readability::LargeBoldOnly);
    EXPECT_EQ(contrastSummary(changed), "Contrast: normal 21.0:1, highlighted 4.4:1");
}

} // namespace
} // namespace tarvinex
