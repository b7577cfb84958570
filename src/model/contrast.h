#pragma once

#include <optional>
#include <string>
#include <string_view>

// How well the menu's text can be read against its background: the contrast of the normal pair
// (FontColor on BgColor) and the highlighted pair (FontColorHigh on BgColorHigh), held against
// the WCAG AA minimums: 4.5:1 for text, 3:1 for large bold text. The window shows it beside the
// Sample, tarvinex-cli warns with the same words; neither changes a colour.

namespace tarvinex {

class GeneratorOptions;

inline constexpr double kTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;
inline constexpr std::string_view kContrastAdvice =
    "WCAG AA asks for a contrast of at least 4.5:1 for text and 3:1 for large text (18 point, or "
    "14 point bold).";

enum class Readability {
    Unknown,       // a colour text that is not a colour: no ratio
    Enough,        // 4.5:1 or more
    LargeBoldOnly, // 3:1 up to 4.5:1
    TooLow,        // below 3:1
};

struct PairContrast {
    std::optional<double> ratio;
    Readability readability = Readability::Unknown;
};

struct MenuContrast {
    PairContrast normal;
    PairContrast highlighted;
};

// The contrast of two colour texts (read as the menu script reads them).
PairContrast pairContrast(std::string_view fontColour, std::string_view backgroundColour);
MenuContrast menuContrast(const GeneratorOptions& options);

// "2.1:1": one decimal, rounded down, so that a ratio below a minimum never reads as reaching it.
std::string ratioText(double ratio);

// "Contrast: normal 2.1:1, highlighted 12.6:1"; a pair whose colour is not readable shows none.
std::string contrastSummary(const MenuContrast& contrast);
// What a pair below 4.5:1 means for readers, one sentence ("Both below 3:1, too low even for
// large bold text."); empty when no pair is below it.
std::string contrastWarning(const MenuContrast& contrast);

} // namespace tarvinex
