/*
 * Measures text for the code view in units of 1/64 px. setFont fills a table of ASCII advances and
 * clears the cache of other characters' advances; measureLines then measures every line. replacing
 * adjusts the per-line widths from the parts of the lines an edit leaves in place, and it must run
 * before the text changes because it reads the old line starts. xAt and columnAtX measure within a
 * line, starting from the nearest saved mark on lines longer than kMarkStep. The widest line is
 * tracked lazily: it is recomputed only after the widest line was replaced by narrower ones.
 */
#include "ui/controls/code_view/line_metrics.h"

#include "model/replace_range.h"
#include "model/text_encoding.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace tarvinex::ui {

namespace {

constexpr int kTabSpaces = 8;
// C1 control code points (0x80–0x9F) are measured as U+FFFD.
constexpr char16_t kReplacement = 0xFFFD;

} // namespace

void LineMetrics::setFont(const QFont& font) {
    m_drawFont = font;
    // Without kerning and shaping, a character's advance does not depend on its neighbours, which
    // is what lets line widths be plain sums.
    m_drawFont.setKerning(false);
    m_drawFont.setStyleStrategy(
        QFont::StyleStrategy(m_drawFont.styleStrategy() | QFont::PreferNoShaping));
    const QFontMetricsF fm(m_drawFont);
    const auto units = [](qreal px) { return static_cast<Fixed>(std::llround(px * kUnit)); };
    for (int c = 0; c < 128; ++c) {
        // Control characters show as their pictures.
        if (c < 0x20 || c == 0x7F)
            m_ascii[c] = units(fm.horizontalAdvance(QChar(c == 0x7F ? 0x2421 : 0x2400 + c)));
        else
            m_ascii[c] = units(fm.horizontalAdvance(QChar(c)));
    }
    // The tab's picture advance is replaced by eight spaces.
    m_ascii[int('\t')] = kTabSpaces * m_ascii[int(' ')];
    // Cached advances belong to the old font.
    m_wide.clear();
    const QFontMetrics im(m_drawFont);
    // The line height is never below 1.
    m_lineHeight = std::max(1, im.lineSpacing());
    m_ascent = im.ascent();
}

LineMetrics::Fixed LineMetrics::wideAdvance(char32_t c) const {
    const auto it = m_wide.find(c);
    if (it != m_wide.end())
        return it->second;
    const QFontMetricsF fm(m_drawFont);
    qreal px = 0;
    // Code points above U+FFFF need a surrogate pair, so they are measured as a QString built with
    // fromUcs4.
    if (c >= 0x80 && c <= 0x9F)
        px = fm.horizontalAdvance(QChar(kReplacement));
    else if (c < 0x10000)
        px = fm.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    else
        px = fm.horizontalAdvance(QString::fromUcs4(&c, 1));
    // Rounded to whole 1/64 px; for example, 7.3 px gives llround(467.2) = 467.
    const Fixed a = static_cast<Fixed>(std::llround(px * kUnit));
    m_wide.emplace(c, a);
    return a;
}

LineMetrics::Fixed LineMetrics::widthOf(const char* from, const char* to) const {
    Fixed w0 = 0;
    Fixed w1 = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(from);
    const auto* end = reinterpret_cast<const unsigned char*>(to);
    while (p < end) {
        // Four bytes with no high bit set are all ASCII and are summed straight from the table
        // into two independent totals.
        if (end - p >= 4 && ((p[0] | p[1] | p[2] | p[3]) & 0x80) == 0) {
            w0 += m_ascii[p[0]] + m_ascii[p[1]];
            w1 += m_ascii[p[2]] + m_ascii[p[3]];
            p += 4;
            continue;
        }
        if (*p < 0x80) {
            w0 += m_ascii[*p++];
        } else if (isUtf8Continuation(*p)) {
            ++p;
        } else {
            std::size_t n = 0;
            const char32_t c = decodeUtf8(reinterpret_cast<const char*>(p), n);
            w0 += wideAdvance(c);
            p += n;
        }
    }
    return w0 + w1;
}

void LineMetrics::measureLines() {
    m_marks.clear();
    // Swapping with a fresh vector sizes it to the line count, zeroes it and drops the old
    // capacity; marks from the old text are cleared just above.
    std::vector<Fixed>(m_text.lineCount()).swap(m_widths);
    m_maxWidth = 0;
    const char* const bytes = m_text.bytes().data();
    for (std::size_t i = 0; i < m_widths.size(); ++i) {
        m_widths[i] = widthOf(bytes + m_text.lineStart(i), bytes + m_text.lineEnd(i));
        m_maxWidth = std::max(m_maxWidth, m_widths[i]);
    }
    m_maxWidthKnown = true;
}

LineMetrics::Fixed LineMetrics::maxLineWidth() const {
    if (!m_maxWidthKnown) {
        m_maxWidth = m_widths.empty() ? 0 : *std::max_element(m_widths.begin(), m_widths.end());
        m_maxWidthKnown = true;
    }
    return m_maxWidth;
}

// The marks of a long line, made up to `column` or to x (whichever comes first); null for a short
// line.
const std::vector<LineMetrics::XMark>* LineMetrics::marksFor(std::size_t line, std::size_t column,
                                                             Fixed x) const {
    const std::size_t length = m_text.lineEnd(line) - m_text.lineStart(line);
    // Lines of at most kMarkStep bytes have no marks and are measured directly.
    if (length <= kMarkStep)
        return nullptr;
    std::vector<XMark>& marks = m_marks[line];
    if (marks.empty())
        marks.push_back({0, 0});
    const char* s = m_text.bytes().data() + m_text.lineStart(line);
    // Marks are added only as far as asked. For example, with column 10000 and an unlimited x,
    // marks go to 0, 4096 and 8192, then stop because 12288 is past 10000.
    while (marks.back().column + kMarkStep <= std::min(column, length) && marks.back().x <= x) {
        const std::size_t next = marks.back().column + kMarkStep;
        marks.push_back({next, marks.back().x + widthOf(s + marks.back().column, s + next)});
    }
    return &marks;
}

LineMetrics::Fixed LineMetrics::xAt(std::size_t line, std::size_t column) const {
    const char* s = m_text.bytes().data() + m_text.lineStart(line);
    std::size_t from = 0;
    Fixed x = 0;
    if (const std::vector<XMark>* marks =
            marksFor(line, column, std::numeric_limits<Fixed>::max())) {
        const auto it =
            std::upper_bound(marks->begin(), marks->end(), column,
                             [](std::size_t c, const XMark& m) { return c < m.column; });
        // The last mark at or before the column. For column 10000 that is 8192, so only 1808 bytes
        // are measured.
        from = std::prev(it)->column;
        x = std::prev(it)->x;
    }
    return x + widthOf(s + from, s + column);
}

std::size_t LineMetrics::columnAtX(std::size_t line, Fixed x, Fixed* start, bool nearest) const {
    const std::size_t base = m_text.lineStart(line);
    const std::size_t length = m_text.lineEnd(line) - base;
    const char* s = m_text.bytes().data() + base;
    std::size_t column = 0;
    Fixed at = 0;
    // Marks are built only up to x, and upper_bound picks the last mark whose x is not past it.
    if (const std::vector<XMark>* marks = marksFor(line, length, x)) {
        const auto it = std::upper_bound(marks->begin(), marks->end(), x,
                                         [](Fixed v, const XMark& m) { return v < m.x; });
        column = std::prev(it)->column;
        at = std::prev(it)->x;
        // Back to the start of the character the mark falls in.
        while (column > 0 && isUtf8Continuation(static_cast<unsigned char>(s[column])))
            --column;
        if (column != std::prev(it)->column)
            at -= widthOf(s + column, s + column + 1);
    }
    while (column < length) {
        std::size_t next = column + 1;
        Fixed w = 0;
        const auto b = static_cast<unsigned char>(s[column]);
        if (b < 0x80 && (next == length || static_cast<unsigned char>(s[next]) < 0x80)) {
            w = m_ascii[b];
        } else {
            next = m_text.nextChar(base + column) - base;
            w = widthOf(s + column, s + next);
        }
        // Example: with 512-unit characters and x = 800, plain mode stops at column 1, since 512 +
        // 512 > 800; nearest mode goes on to column 2, since 512 + 256 = 768 is not past 800.
        if (at + (nearest ? w / 2 : w) > x)
            break;
        at += w;
        column = next;
    }
    if (start)
        *start = at;
    return column;
}

// Marks of lines firstLine..lastLine are discarded; earlier lines keep theirs, and later lines are
// renumbered by lineShift.
void LineMetrics::dropMarks(std::size_t firstLine, std::size_t lastLine, std::ptrdiff_t lineShift) {
    if (m_marks.empty())
        return;
    std::unordered_map<std::size_t, std::vector<XMark>> kept;
    for (auto& [line, marks] : m_marks) {
        if (line < firstLine)
            kept.emplace(line, std::move(marks));
        else if (line > lastLine)
            kept.emplace(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line) + lineShift),
                         std::move(marks));
    }
    m_marks = std::move(kept);
}

void LineMetrics::replacing(const LineText::Change& change) {
    const std::size_t l0 = change.firstLine;
    const std::size_t l1 = change.lastLine;
    // Byte columns of the edit's start in its first line and of its end in its last line, both
    // taken from the text before the change.
    const std::size_t fromColumn = change.at - m_text.lineStart(l0);
    const std::size_t toColumn = change.at + change.removed.size() - m_text.lineStart(l1);
    const std::string_view inserted = change.inserted;
    const Fixed prefix = xAt(l0, fromColumn);
    const Fixed xTo = xAt(l1, toColumn);
    // The width left after the removed part on the last line, which ends up at the end of the last
    // new line.
    const Fixed suffix = m_widths[l1] - xTo;
    // Whether the widest line is among those replaced.
    bool widestGoes = false;
    for (std::size_t l = l0; l <= l1; ++l)
        widestGoes = widestGoes || m_widths[l] == m_maxWidth;

    // The new lines' widths: the part of the first line before the edit, the inserted lines, the
    // part of the last line after it.
    std::vector<Fixed> widths;
    std::size_t segment = 0;
    for (;;) {
        const std::size_t nl = inserted.find('\n', segment);
        // segmentEnd stops one byte before each '\n', which leaves out the CR of a CR LF. For
        // "ab\r\ncd" the segments are "ab" and "cd".
        const std::size_t segmentEnd = nl == std::string_view::npos ? inserted.size() : nl - 1;
        const Fixed w = widthOf(inserted.substr(segment, segmentEnd - segment));
        widths.push_back(w + (widths.empty() ? prefix : 0));
        if (nl == std::string_view::npos)
            break;
        segment = nl + 1;
    }
    // For a one-line result the width is prefix + inserted width + suffix.
    widths.back() += suffix;
    replaceRange(m_widths, l0, l1 - l0 + 1, widths);
    // A new line at least as wide as the old maximum becomes the maximum; if the widest line was
    // replaced by narrower ones, maxLineWidth finds it again later.
    if (m_maxWidthKnown) {
        const Fixed widest = *std::max_element(widths.begin(), widths.end());
        if (widest >= m_maxWidth)
            m_maxWidth = widest;
        else if (widestGoes)
            m_maxWidthKnown = false; // found again when it is needed
    }

    // Marks of a long line: those before the edit stay, those after move with it.
    const auto lineShift =
        static_cast<std::ptrdiff_t>(widths.size() - 1) - static_cast<std::ptrdiff_t>(l1 - l0);
    const auto it = m_marks.find(l0);
    // An edit within one line that stays one line keeps its marks. Those before the edit stay,
    // those after shift by the byte delta and width change (for example, 10 bytes inserted at
    // column 100 move a mark at 4096 to 4106), and those inside the removed range are dropped.
    if (l0 == l1 && widths.size() == 1 && it != m_marks.end()) {
        const auto delta = static_cast<std::ptrdiff_t>(inserted.size()) -
                           static_cast<std::ptrdiff_t>(change.removed.size());
        const Fixed dx = widths.front() - (xTo + suffix); // the line's new width less its old
        std::vector<XMark> kept;
        for (const XMark& m : it->second) {
            if (m.column <= fromColumn)
                kept.push_back(m);
            else if (m.column >= toColumn)
                kept.push_back(
                    {static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m.column) + delta),
                     m.x + dx});
        }
        it->second = std::move(kept);
    } else {
        dropMarks(l0, l1, lineShift);
    }
}

} // namespace tarvinex::ui
