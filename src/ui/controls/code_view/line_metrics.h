#pragma once

#include "model/line_text.h"

#include <QFont>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvinex::ui {

// Lengths across the code view: the advance of each character in the view's font, the width of
// each line, the x of a column and the column at an x.
//
// Every character has one advance wherever it stands (no kerning, no shaping across characters,
// tabs as wide as eight spaces), so a line's width is the sum of its characters' and an edit
// changes it by the difference of what went and what came. A long line keeps the x of a column
// every few thousand bytes, so that finding a place in a line of megabytes costs a few thousand
// bytes' measuring.
class LineMetrics {
public:
    // Lengths in 1/64 pixel, as the font engine gives advances, so that sums are exact.
    using Fixed = std::int64_t;
    static constexpr Fixed kUnit = 64;

    explicit LineMetrics(const LineText& text) : m_text(text) {}

    // Measures the font; measureLines() then measures the lines in it.
    void setFont(const QFont& font);
    // The font without kerning, which the measures are of and the view draws with.
    const QFont& drawFont() const { return m_drawFont; }
    int lineHeight() const { return m_lineHeight; }
    int ascent() const { return m_ascent; }
    // The advance of an ASCII byte (a tab's, a control character's picture's).
    Fixed asciiAdvance(unsigned char b) const { return m_ascii[b]; }
    // The advances of the characters that start in [from, to); a character that starts before
    // `to` counts whole, continuation bytes at `from` count nothing.
    Fixed widthOf(const char* from, const char* to) const;
    Fixed widthOf(std::string_view bytes) const {
        return widthOf(bytes.data(), bytes.data() + bytes.size());
    }

    // Measures every line of the text, as it is now.
    void measureLines();
    Fixed maxLineWidth() const;
    Fixed xAt(std::size_t line, std::size_t column) const;
    // The start of the character drawn at x (or, with `nearest`, the nearest boundary), and its
    // x in `start`.
    std::size_t columnAtX(std::size_t line, Fixed x, Fixed* start, bool nearest) const;
    // Keeps the widths in step with an edit; called before the text changes.
    void replacing(const LineText::Change& change);

private:
    // A point of a long line whose x is known: byte column and x from the line's start.
    struct XMark {
        std::size_t column;
        Fixed x;
    };
    // A long line keeps an x every kMarkStep bytes.
    static constexpr std::size_t kMarkStep = 4096;

    Fixed wideAdvance(char32_t c) const;
    const std::vector<XMark>* marksFor(std::size_t line, std::size_t column, Fixed x) const;
    void dropMarks(std::size_t firstLine, std::size_t lastLine, std::ptrdiff_t lineShift);

    const LineText& m_text;
    QFont m_drawFont;
    // The advance of each ASCII byte and, once measured, of other characters.
    Fixed m_ascii[128] = {};
    mutable std::unordered_map<char32_t, Fixed> m_wide;
    int m_lineHeight = 1;
    int m_ascent = 0;

    std::vector<Fixed> m_widths{0};
    mutable Fixed m_maxWidth = 0;
    mutable bool m_maxWidthKnown = true;
    mutable std::unordered_map<std::size_t, std::vector<XMark>> m_marks;
};

} // namespace tarvinex::ui
