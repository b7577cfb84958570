/*
 * Turns the menu's two colour-text pairs into contrast ratios, readability classes and the summary
 * and warning sentences shown to the user. pairContrast reads each text with readColourText and
 * grades the ratio against kTextContrast and kLargeTextContrast. menuContrast applies it to the
 * normal and highlighted option pairs, and contrastSummary and contrastWarning only format what
 * those produced.
 */
#include "model/contrast.h"

#include "model/colour.h"
#include "model/options.h"

#include <cmath>
#include <cstdio>

namespace tarvinex {

namespace {

std::string pairText(std::string_view name, const PairContrast& pair) {
    std::string text(name);
    // A pair with either colour unreadable has no ratio, so it shows the fixed note instead of a
    // number.
    if (pair.ratio)
        return text + ' ' + ratioText(*pair.ratio);
    return text + ": colour not readable";
}

// Who a part of the warning is about: "Both", "Normal", "Highlighted" (lower case after the
// first part).
std::string subject(bool normal, bool highlighted, bool first) {
    std::string text = normal && highlighted ? "both" : (normal ? "normal" : "highlighted");
    if (first)
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

PairContrast pairContrast(std::string_view fontColour, std::string_view backgroundColour) {
    const std::optional<std::uint32_t> font = readColourText(fontColour);
    const std::optional<std::uint32_t> background = readColourText(backgroundColour);
    PairContrast pair;
    // Either text unreadable leaves ratio empty and readability Unknown, a class that
    // contrastWarning never names.
    if (!font || !background)
        return pair;
    const double ratio = contrastRatio(*font, *background);
    pair.ratio = ratio;
    // A ratio exactly at a minimum counts as reaching it: 4.5 is Enough, 4.49 is LargeBoldOnly and
    // 2.99 is TooLow.
    if (ratio >= kTextContrast)
        pair.readability = Readability::Enough;
    else if (ratio >= kLargeTextContrast)
        pair.readability = Readability::LargeBoldOnly;
    else
        pair.readability = Readability::TooLow;
    return pair;
}

MenuContrast menuContrast(const GeneratorOptions& o) {
    return {pairContrast(o.text(Opt::FontColor), o.text(Opt::BgColor)),
            pairContrast(o.text(Opt::FontColorHigh), o.text(Opt::BgColorHigh))};
}

std::string ratioText(double ratio) {
    char text[32];
    // Flooring to tenths keeps 4.49 from reading as 4.5: it shows "4.4:1".
    std::snprintf(text, sizeof text, "%.1f:1", std::floor(ratio * 10) / 10);
    return text;
}

std::string contrastSummary(const MenuContrast& c) {
    return "Contrast: " + pairText("normal", c.normal) + ", " +
           pairText("highlighted", c.highlighted);
}

std::string contrastWarning(const MenuContrast& c) {
    std::string text;
    const auto part = [&](Readability r, const char* says) {
        const bool normal = c.normal.readability == r;
        const bool highlighted = c.highlighted.readability == r;
        if (!normal && !highlighted)
            return;
        if (!text.empty())
            text += "; ";
        // Only the first part gets a capital, since text is still empty then. For example, normal
        // TooLow and highlighted LargeBoldOnly give "Normal below 3:1, too low even for large bold
        // text; highlighted below 4.5:1, enough for large bold text only."
        text += subject(normal, highlighted, text.empty());
        text += says;
    };
    // TooLow is listed before LargeBoldOnly, so the worse class comes first; two pairs in the same
    // class are named once as "Both".
    part(Readability::TooLow, " below 3:1, too low even for large bold text");
    part(Readability::LargeBoldOnly, " below 4.5:1, enough for large bold text only");
    if (!text.empty())
        text += '.';
    return text;
}

} // namespace tarvinex
