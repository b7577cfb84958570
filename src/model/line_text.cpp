/*
 * Holds an editor's text as one byte string in which every line, the last included, ends in CR LF,
 * with a table of line starts beside it. setLines and setPlainText bring any input to that form
 * and reset all state through take. replace, undo and redo all reach applyEdit, which patches the
 * text, the line starts, the non-ASCII byte count and the cached UTF-16 marks together. Positions
 * are byte offsets; the UTF-16 functions map them to and from offsets of a UTF-16 view in which
 * each CR LF is one unit.
 */
#include "model/line_text.h"

#include "model/char_kind.h"
#include "model/lines.h"
#include "model/replace_range.h"
#include "model/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>

namespace tarvinex {

namespace {

// The line starts of `s` when every line of it is followed by CR LF (the last may lack it:
// `lastOpen`), with no other CR or LF, and `s` is valid UTF-8.
bool wellFormed(std::string_view s, bool& lastOpen, std::vector<std::size_t>& starts) {
    // The survey's line bound only sizes the reservation, and its ASCII flag lets a pure ASCII
    // text skip the UTF-8 check.
    const LineSurvey survey = surveyLines(s);
    starts.reserve(survey.lineBound);
    lastOpen = true;
    if (!survey.ascii && !isValidUtf8(s))
        return false;
    const char* const begin = s.data();
    const char* const end = begin + s.size();
    const char* p = begin;
    while (p != end) {
        starts.push_back(static_cast<std::size_t>(p - begin));
        const char* const lineEnd = findLineEnd(p, end, false);
        // Reaching the end with no line end leaves the last line open; its start is already
        // listed, so the CR LF setLines appends needs no new start.
        if (lineEnd == end) {
            lastOpen = true;
            return true;
        }
        // Any line end that is not a CR followed by an LF fails the form, and the caller then
        // normalizes the whole text.
        if (*lineEnd != '\r' || lineEnd + 1 == end || lineEnd[1] != '\n')
            return false;
        p = lineEnd + 2;
        lastOpen = false;
    }
    return true;
}

// `in` in the form kept, appended to out.
void appendNormalized(std::string& out, std::string_view in) {
    // Each line's bytes go through appendValidUtf8 and each line end becomes CR LF; nothing is
    // added after an open last line, so "a\nb\r\nc" gives "a\r\nb\r\nc".
    const char* p = in.data();
    const char* const end = p + in.size();
    while (p != end) {
        const char* const lineEnd = findLineEnd(p, end, false);
        appendValidUtf8(out, std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
        if (lineEnd == end)
            return;
        out += "\r\n";
        // A CR LF pair is stepped over as one line end, any other line-end byte alone, so each
        // turns into exactly one CR LF.
        p = lineEnd + (*lineEnd == '\r' && lineEnd + 1 != end && lineEnd[1] == '\n' ? 2 : 1);
    }
}

// Counts bytes with the top bit set, not characters: "é" counts two.
std::size_t countNonAscii(const char* s, std::size_t n) {
    std::size_t count = 0;
    std::size_t i = 0;
    // Each byte's share of the sum is at most eight, so no carry crosses into the top byte; the
    // tail under eight bytes is counted one by one.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        // The top bits, moved to the bottom of each byte and added up in the top byte.
        count += static_cast<std::size_t>(
            (((word >> 7) & 0x0101010101010101ULL) * 0x0101010101010101ULL) >> 56);
    }
    for (; i < n; ++i)
        count += static_cast<unsigned char>(s[i]) >> 7;
    return count;
}

std::size_t countNonAscii(std::string_view s) {
    return countNonAscii(s.data(), s.size());
}

// Folds only A to Z, so the search ignores case for ASCII letters alone.
char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// The hash folds too, because the searcher needs bytes that compare equal to hash equally.
struct FoldedHash {
    std::size_t operator()(char c) const { return static_cast<unsigned char>(foldCase(c)); }
};
struct FoldedEqual {
    bool operator()(char a, char b) const { return foldCase(a) == foldCase(b); }
};

} // namespace

// ----------------------------------------------------------------------------------------------
// The text and its lines.

std::string LineText::normalized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendNormalized(out, text);
    return out;
}

// A text already ending in a line end keeps it and an open last line gets one, so "a\r\nb" becomes
// "a\r\nb\r\n" while "a\r\n" stays one line.
void LineText::setLines(std::string bytes) {
    // Bytes of the right form are taken as they are and indexed while they are checked.
    std::vector<std::size_t> starts;
    bool lastOpen = true;
    if (!wellFormed(bytes, lastOpen, starts)) {
        bytes = normalized(bytes);
        // After normalizing, only the end needs a look; an empty result counts as open and becomes
        // a single empty line.
        lastOpen = bytes.size() < kLineEnd || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0;
        // wellFormed may have listed starts before it failed; clearing them makes take index the
        // normalized text.
        starts.clear();
    }
    if (lastOpen)
        bytes += "\r\n";
    take(std::move(bytes), std::move(starts));
}

// Unlike setLines, this always appends a line end, so "a\n" becomes the two lines "a" and "".
void LineText::setPlainText(std::string_view text) {
    std::string bytes;
    // The extra sixteenth is headroom for lone line ends that grow into CR LF.
    bytes.reserve(text.size() + text.size() / 16 + kLineEnd);
    appendNormalized(bytes, text);
    bytes += "\r\n";
    take(std::move(bytes), {});
}

// Empty starts mean the text is indexed here; the selection and both histories are reset, as the
// old positions no longer apply.
void LineText::take(std::string bytes, std::vector<std::size_t> starts) {
    m_text = std::move(bytes);
    if (starts.empty())
        indexLines();
    else
        m_starts = std::move(starts);
    m_nonAscii = countNonAscii(m_text);
    // One mark of 0 for byte 0; the rest are made on demand by extendU16Marks.
    m_u16Marks.assign(1, 0);
    m_cursor = m_anchor = 0;
    m_undo.clear();
    m_redo.clear();
}

// One start per LF: "a\r\nb\r\n" gives starts 0 and 3.
void LineText::indexLines() {
    const auto lines = static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), '\n'));
    m_starts.clear();
    // shrink_to_fit gives up an earlier, larger buffer before the new reservation.
    m_starts.shrink_to_fit();
    m_starts.reserve(lines);
    std::size_t at = 0;
    while (at < m_text.size()) {
        m_starts.push_back(at);
        // memchr always finds an LF here because the text ends in CR LF, so nl is never null.
        const void* nl = std::memchr(m_text.data() + at, '\n', m_text.size() - at);
        at = static_cast<std::size_t>(static_cast<const char*>(nl) - m_text.data()) + 1;
    }
}

// An index past the last line gives an empty view; the line's CR LF is never part of it.
std::string_view LineText::line(std::size_t index) const {
    if (index >= m_starts.size())
        return {};
    return std::string_view(m_text).substr(lineStart(index), lineEnd(index) - lineStart(index));
}

// The position of the line's CR: the next line's start, or the text's end, less the length of a
// line end.
std::size_t LineText::lineEnd(std::size_t line) const {
    return (line + 1 < m_starts.size() ? m_starts[line + 1] : m_text.size()) - kLineEnd;
}

// The last start at or before at, so both bytes of a CR LF belong to the line they end.
std::size_t LineText::lineOf(std::size_t at) const {
    return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), at) -
                                    m_starts.begin()) -
           1;
}

LineText::Position LineText::positionOf(std::size_t at) const {
    const std::size_t line = lineOf(at);
    return {line, at - lineStart(line)};
}

// Clamps the line to the last one and the column to the line's length, then backs off to a UTF-8
// sequence's start: column 1 on a line "é" gives the line's start.
std::size_t LineText::byteOf(Position pos) const {
    const std::size_t line = std::min(pos.line, m_starts.size() - 1);
    std::size_t at = lineStart(line) + std::min(pos.column, lineEnd(line) - lineStart(line));
    while (at > lineStart(line) && isUtf8Continuation(static_cast<unsigned char>(m_text[at])))
        --at;
    return at;
}

// Copies the bytes from from up to to without their CRs, so "a\r\nb" comes out as "a\nb".
std::string LineText::plainBytes(std::size_t from, std::size_t to) const {
    std::string out;
    out.reserve(to - from);
    while (from < to) {
        const void* cr = std::memchr(m_text.data() + from, '\r', to - from);
        const std::size_t end =
            cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - m_text.data()) : to;
        out.append(m_text, from, end - from);
        if (!cr)
            break;
        from = end + 1; // the LF stays, the CR goes
    }
    return out;
}

// ----------------------------------------------------------------------------------------------
// UTF-16 offsets: the bytes before a position less its line ends' CRs, continuation bytes, and
// one more for each four-byte sequence.

std::ptrdiff_t LineText::utf16Units(const char* s, std::size_t n) {
    std::ptrdiff_t units = 0;
    // Counting per byte lets a count start or stop inside a sequence: the lead byte carries the
    // whole count (two, a surrogate pair, for a four-byte sequence), CR and continuation bytes
    // none, LF one.
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        units += b == '\r' || isUtf8Continuation(b) ? 0 : (b >= 0xF0 ? 2 : 1);
    }
    return units;
}

// m_u16Marks[k] is the number of UTF-16 units before byte k times kU16Step; each new mark reads a
// whole step of bytes, so callers ask only for marks whose bytes lie in the text.
void LineText::extendU16Marks(std::size_t upTo) const {
    while (m_u16Marks.size() <= upTo) {
        const std::size_t from = (m_u16Marks.size() - 1) * kU16Step;
        m_u16Marks.push_back(m_u16Marks.back() + utf16Units(m_text.data() + from, kU16Step));
    }
}

std::ptrdiff_t LineText::utf16Before(std::size_t at) const {
    // With only ASCII, each earlier line drops one CR: in "ab\r\ncd\r\n" byte 4 is offset 3.
    if (m_nonAscii == 0)
        return static_cast<std::ptrdiff_t>(at - lineOf(at));
    // Otherwise the count goes on from the nearest mark at or below at, making marks up to it
    // first.
    const std::size_t k = at / kU16Step;
    extendU16Marks(k);
    return m_u16Marks[k] + utf16Units(m_text.data() + k * kU16Step, at - k * kU16Step);
}

// Gives the start of the character that holds the offset, and 0 for any offset up to zero.
std::size_t LineText::byteAtUtf16(std::ptrdiff_t offset) const {
    const std::size_t last = end();
    if (offset <= 0)
        return 0;
    if (m_nonAscii == 0) {
        // Line i starts at UTF-16 offset starts[i] - i, which grows with i.
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset,
                                         [this](std::ptrdiff_t o, const std::size_t& start) {
                                             // The line number comes from the element's place in
                                             // m_starts.
                                             const auto line =
                                                 static_cast<std::size_t>(&start - m_starts.data());
                                             return o < static_cast<std::ptrdiff_t>(start - line);
                                         });
        const auto line = static_cast<std::size_t>(it - m_starts.begin()) - 1;
        const std::ptrdiff_t column = offset - static_cast<std::ptrdiff_t>(lineStart(line) - line);
        return std::min(lineStart(line) + static_cast<std::size_t>(column), lineEnd(line));
    }
    // Find the last mark at or before the offset, making marks as far as needed.
    while (m_u16Marks.back() < offset && (m_u16Marks.size() - 1) * kU16Step + kU16Step <= last)
        extendU16Marks(m_u16Marks.size());
    // Marks never decrease, so this is the last mark not above the offset; mark 0 is 0 and the
    // offset is positive, so there is always one.
    const auto k = static_cast<std::size_t>(
        std::upper_bound(m_u16Marks.begin(), m_u16Marks.end(), offset) - m_u16Marks.begin() - 1);
    // A mark may fall inside a UTF-8 sequence or between CR and LF; stepping back takes off the
    // units of each byte stepped onto, so the walk below starts at a lead byte or CR with a
    // matching count.
    std::size_t at = k * kU16Step;
    std::ptrdiff_t units = m_u16Marks[k];
    // Step back to a character's start, then walk.
    while (at > 0 &&
           (isUtf8Continuation(static_cast<unsigned char>(m_text[at])) || m_text[at] == '\n'))
        --at, units -= utf16Units(m_text.data() + at, 1);
    while (at < last) {
        const auto b = static_cast<unsigned char>(m_text[at]);
        std::size_t n = 1;
        std::ptrdiff_t u = 1;
        // CR LF is two bytes and one unit, so no offset lands between them.
        if (b == '\r') {
            n = 2;
        } else if (b >= 0x80) {
            decodeUtf8(m_text.data() + at, n);
            u = n == 4 ? 2 : 1;
        }
        // A character that would pass the offset is not taken: in "a", U+1F600, "b", offset 2 lies
        // inside the pair and gives byte 1.
        if (units + u > offset)
            break;
        units += u;
        at += n;
    }
    return at;
}

// ----------------------------------------------------------------------------------------------
// Characters and words.

bool LineText::extendsCluster(char32_t c) {
    // Combining marks and the emoji skin tone modifiers U+1F3FB to U+1F3FF attach to the code
    // point before; code points below U+0300 skip the charKind lookup.
    return c >= 0x300 && (charKind(c) == CharKind::Mark || (c >= 0x1F3FB && c <= 0x1F3FF));
}

// At a line start this steps back to the previous line's CR, so CR LF is passed as one; at byte 0
// it stays.
std::size_t LineText::previousCodePoint(std::size_t at) const {
    const std::size_t line = lineOf(at);
    if (at == lineStart(line))
        return line == 0 ? at : lineEnd(line - 1);
    --at;
    while (at > lineStart(line) && isUtf8Continuation(static_cast<unsigned char>(m_text[at])))
        --at;
    return at;
}

// Moves over one character as drawn: a code point, then any extending code points, and after each
// zero-width joiner the code point it joins, so U+1F44D U+1F3FD is one step; at a line end it goes
// to the next line's start, staying put on the last line.
std::size_t LineText::nextChar(std::size_t at) const {
    const std::size_t line = lineOf(at);
    const std::size_t end = lineEnd(line);
    if (at >= end)
        return line + 1 < m_starts.size() ? lineStart(line + 1) : end;
    std::size_t n = 0;
    decodeUtf8(m_text.data() + at, n);
    at += n;
    while (at < end) {
        const char32_t c = decodeUtf8(m_text.data() + at, n);
        if (extendsCluster(c)) {
            at += n;
        } else if (c == kZeroWidthJoiner) {
            at += n;
            // A joiner at the line's end has nothing after it to take.
            if (at < end) {
                decodeUtf8(m_text.data() + at, n);
                at += n;
            }
        } else {
            break;
        }
    }
    return at;
}

// Mirrors nextChar, stepping back past extenders and joined pairs to the base code point; the
// line's first code point is never looked at as an extender.
std::size_t LineText::previousChar(std::size_t at) const {
    const std::size_t line = lineOf(at);
    const std::size_t start = lineStart(line);
    if (at == start)
        return line == 0 ? at : lineEnd(line - 1);
    std::size_t p = previousCodePoint(at);
    for (;;) {
        std::size_t n = 0;
        if (p > start && extendsCluster(decodeUtf8(m_text.data() + p, n))) {
            p = previousCodePoint(p);
            continue;
        }
        if (p > start) {
            const std::size_t q = previousCodePoint(p);
            // A joiner just before p means p was joined to what precedes it, so p, the joiner and
            // the code point before it go as one.
            if (q > start && decodeUtf8(m_text.data() + q, n) == kZeroWidthJoiner) {
                p = previousCodePoint(q);
                continue;
            }
        }
        return p;
    }
}

// 0: space, 1: letters, digits and '_', 2: anything else.
int LineText::charClass(std::size_t at) const {
    std::size_t n = 0;
    const char32_t c = decodeUtf8(m_text.data() + at, n);
    if (c == ' ' || c == '\t')
        return 0;
    // ASCII goes by isalnum and '_'; other code points go by charKind, with marks counted as word
    // characters so a combined letter stays inside its word.
    if (c < 0x80)
        return c == '_' || std::isalnum(static_cast<int>(c)) ? 1 : 2;
    switch (charKind(c)) {
    case CharKind::Word:
    case CharKind::Mark:
        return 1;
    case CharKind::Space:
        return 0;
    case CharKind::Other:
        break;
    }
    return 2;
}

// Skips the run of the class at at, unless it is space, then the spaces after it, never leaving
// the line: in "foo  bar" from 0 it stops at 5; from a line end it moves to the next line.
std::size_t LineText::nextWord(std::size_t at) const {
    const std::size_t end = lineEnd(lineOf(at));
    if (at >= end)
        return nextChar(at);
    const int kind = charClass(at);
    if (kind != 0) {
        while (at < end && charClass(at) == kind)
            at = nextChar(at);
    }
    while (at < end && charClass(at) == 0)
        at = nextChar(at);
    return at;
}

// In "foo  bar" from 8 this gives 5, and from 5 it passes the spaces and then "foo" to give 0.
std::size_t LineText::previousWord(std::size_t at) const {
    const std::size_t start = lineStart(lineOf(at));
    if (at == start)
        return previousChar(at);
    while (at > start && charClass(previousChar(at)) == 0)
        at = previousChar(at);
    if (at == start)
        return at;
    const int kind = charClass(previousChar(at));
    while (at > start && charClass(previousChar(at)) == kind)
        at = previousChar(at);
    return at;
}

// The run of one class around at, spaces included; at a line end the character before decides, and
// an empty line gives the empty range at at.
void LineText::wordAt(std::size_t at, std::size_t& from, std::size_t& to) const {
    const std::size_t line = lineOf(at);
    const std::size_t start = lineStart(line);
    const std::size_t end = lineEnd(line);
    from = to = at;
    if (start == end)
        return;
    if (at == end)
        at = previousChar(at);
    const int kind = charClass(at);
    from = at;
    while (from > start && charClass(previousChar(from)) == kind)
        from = previousChar(from);
    to = at;
    while (to < end && charClass(to) == kind)
        to = nextChar(to);
}

// to includes the line's CR LF, except on the last line, where stopping at lineEnd leaves the
// text's final CR LF out of the range.
void LineText::lineAt(std::size_t at, std::size_t& from, std::size_t& to) const {
    const std::size_t line = lineOf(at);
    from = lineStart(line);
    to = line + 1 < m_starts.size() ? lineStart(line + 1) : lineEnd(line);
}

// ----------------------------------------------------------------------------------------------
// The selection and editing.

void LineText::select(std::size_t anchor, std::size_t cursor) {
    // Typing elsewhere starts a new undo step.
    if (!m_undo.empty() && (cursor != m_cursor || anchor != m_anchor))
        m_undo.back().kind = EditKind::Other;
    // Marking the last step Other is what keeps replace from joining the next keystroke to it.
    m_anchor = anchor;
    m_cursor = cursor;
}

// The change's line numbers are those of its start and end in the text before the edit.
void LineText::applyEdit(const Change& change) {
    const std::size_t from = change.at;
    const std::size_t l0 = change.firstLine;
    const std::size_t l1 = change.lastLine;
    const std::string_view inserted = change.inserted;
    // The count is kept by subtraction, so an edit never rescans the whole text.
    m_nonAscii = m_nonAscii - countNonAscii(change.removed) + countNonAscii(inserted);

    // The new lines' starts.
    std::vector<std::size_t> starts;
    // Each LF in inserted starts a new line one byte after it.
    for (std::size_t nl = inserted.find('\n'); nl != std::string_view::npos;
         nl = inserted.find('\n', nl + 1))
        starts.push_back(from + nl + 1);

    m_text.replace(from, change.removed.size(), inserted);
    const auto delta = static_cast<std::ptrdiff_t>(inserted.size()) -
                       static_cast<std::ptrdiff_t>(change.removed.size());
    // Lines l0+1 to l1 began inside the removed bytes, so their starts give way to the new ones
    // and all later starts move by delta: removing bytes 1 to 4 of "ab\r\ncd\r\n" drops start 4
    // and leaves "ad\r\n".
    replaceRange(m_starts, l0 + 1, l1 - l0, starts);
    for (std::size_t i = l0 + 1 + starts.size(); i < m_starts.size(); ++i)
        m_starts[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_starts[i]) + delta);
    // Marks at or before from still count unchanged bytes; later ones are dropped and remade on
    // demand.
    m_u16Marks.resize(std::min(m_u16Marks.size(), from / kU16Step + 1));
}

// Returns false and records nothing when nothing is removed or inserted.
bool LineText::replace(std::size_t from, std::size_t to, std::string inserted, EditKind kind) {
    if (from == to && inserted.empty())
        return false;
    // The cursor and anchor are taken before the edit so that undo can put them back.
    Edit edit{from, m_text.substr(from, to - from), std::move(inserted), m_cursor, m_anchor, kind};
    // Line numbers are read before applyEdit changes the text, as it needs them.
    const Change change{from, edit.removed, edit.inserted, lineOf(from), lineOf(to)};
    if (m_observer)
        m_observer->replacing(change);
    applyEdit(change);
    m_cursor = m_anchor = from + edit.inserted.size();

    // A typed character, Backspace or Delete joins the step of the same keys before it.
    bool joined = false;
    // Typing "a" at 5 and then "b" at 6 makes one step inserting "ab" at 5; Backspace removing
    // 4..5 and then 3..4 makes one step at 3. A joined step keeps its first cursor, so undo
    // returns to where the run began.
    if (kind != EditKind::Other && !m_undo.empty() && m_undo.back().kind == kind) {
        Edit& last = m_undo.back();
        if (kind == EditKind::Typing && edit.removed.empty() &&
            last.at + last.inserted.size() == from) {
            last.inserted += edit.inserted;
            joined = true;
        } else if (kind == EditKind::Backspace && last.inserted.empty() && to == last.at) {
            last.removed.insert(0, edit.removed);
            last.at = from;
            joined = true;
        } else if (kind == EditKind::Delete && last.inserted.empty() && from == last.at) {
            last.removed += edit.removed;
            joined = true;
        }
    }
    // Unless joined, edit has been moved onto the stack and done follows it there; either way the
    // observer is told of this edit alone.
    const Edit* done = &edit;
    if (!joined) {
        m_undo.push_back(std::move(edit));
        done = &m_undo.back();
    }
    // A new edit ends any redo history.
    m_redo.clear();
    if (m_observer)
        m_observer->replaced(
            {from, done->removed, done->inserted, change.firstLine, change.lastLine});
    return true;
}

void LineText::undoOrRedo(std::vector<Edit>& from, std::vector<Edit>& to, bool undoing) {
    Edit edit = std::move(from.back());
    from.pop_back();
    // gone and back refer into edit, which is moved by the push below, so the observer's strings
    // are read from to.back() instead.
    const std::string& gone = undoing ? edit.inserted : edit.removed;
    const std::string& back = undoing ? edit.removed : edit.inserted;
    const Change change{edit.at, gone, back, lineOf(edit.at), lineOf(edit.at + gone.size())};
    if (m_observer)
        m_observer->replacing(change);
    applyEdit(change);
    // Undo restores the selection from before the edit; redo puts the cursor after the text it
    // puts back.
    if (undoing) {
        m_cursor = edit.cursorBefore;
        m_anchor = edit.anchorBefore;
    } else {
        m_cursor = m_anchor = edit.at + back.size();
    }
    // A step that has been undone or redone never joins a later keystroke.
    edit.kind = EditKind::Other;
    to.push_back(std::move(edit));
    if (m_observer) {
        const Edit& done = to.back();
        m_observer->replaced({done.at, undoing ? done.inserted : done.removed,
                              undoing ? done.removed : done.inserted, change.firstLine,
                              change.lastLine});
    }
}

bool LineText::undo() {
    if (m_undo.empty())
        return false;
    undoOrRedo(m_undo, m_redo, true);
    return true;
}

bool LineText::redo() {
    if (m_redo.empty())
        return false;
    undoOrRedo(m_redo, m_undo, false);
    return true;
}

// ----------------------------------------------------------------------------------------------
// Search.

std::size_t LineText::find(std::string_view needle, bool backward) const {
    // An empty needle or one holding CR or LF finds nothing, so a match never crosses a line end.
    if (needle.empty() || needle.find_first_of("\r\n") != std::string_view::npos)
        return std::string_view::npos;
    const std::string_view hay(m_text);
    if (!backward) {
        // Only ASCII letters fold, so "É" never matches "é".
        const std::boyer_moore_horspool_searcher forward(needle.begin(), needle.end(), FoldedHash{},
                                                         FoldedEqual{});
        // The first match from the selection's end, else from the top.
        for (const std::size_t from : {selectionEnd(), std::size_t{0}}) {
            // When nothing lies after the selection, the second pass wraps the search to byte 0.
            const auto it =
                std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), forward);
            if (it != hay.end())
                return static_cast<std::size_t>(it - hay.begin());
        }
        return std::string_view::npos;
    }
    // The backward search runs the reversed needle over the reversed text, starting at before.
    const std::string reversed(needle.rbegin(), needle.rend());
    const std::boyer_moore_horspool_searcher back(reversed.begin(), reversed.end(), FoldedHash{},
                                                  FoldedEqual{});
    // The last match that ends before the selection's start, else from the bottom.
    for (const std::size_t before : {selectionStart(), hay.size()}) {
        const auto rbegin = hay.rbegin() + static_cast<std::ptrdiff_t>(hay.size() - before);
        const auto it = std::search(rbegin, hay.rend(), back);
        // For "abcabc" and "bc" searched from the end, the reversed match starts at reverse
        // distance 0, so rend less it is 6 and the result 4.
        if (it != hay.rend())
            return static_cast<std::size_t>(hay.rend() - it) - needle.size();
    }
    return std::string_view::npos;
}

} // namespace tarvinex
