/*
 * Edits and shows plain text on a QAbstractScrollArea, holding it as one UTF-8 string in which
 * every line, the last included, ends in CR LF. Line starts and line widths, in fixed-point units
 * of kUnit per pixel, are built once and patched by applyEdit on each change. Long lines get x
 * marks and non-ASCII text gets UTF-16 marks, both made lazily. Every edit passes through replace
 * or undoOrRedo, which keep the undo lists, caret, signals and accessibility events in step. Keys,
 * mouse, find field and accessible interface all work in byte positions and convert at the edges.
 */
#include "ui/controls/code_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <functional>
#include <limits>

namespace tarvinex::ui {

namespace {

// U+FFFD, drawn for C1 controls and written in place of bytes that are not UTF-8.
constexpr char32_t kReplacement = 0xFFFD;
// A tab is as wide as eight spaces wherever it stands; there are no tab stops.
constexpr int kTabSpaces = 8;

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at p (before end), or 0.
std::size_t sequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = p[0];
    std::size_t n = 0;
    char32_t c = 0;
    if (b < 0x80)
        return 1;
    // Leading bytes C0 and C1 could only start overlong two-byte forms, so the two-byte range
    // begins at C2; leading bytes above F4 would pass U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the range is invalid.
    if (static_cast<std::size_t>(end - p) < n)
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

// The code point whose sequence starts at p, in text known to be valid; its length in `length`.
char32_t decode(const char* s, std::size_t& length) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const unsigned char b = p[0];
    if (b < 0x80) {
        length = 1;
        return b;
    }
    if (b < 0xE0) {
        length = 2;
        return (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
    }
    if (b < 0xF0) {
        length = 3;
        return (char32_t(b & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    }
    length = 4;
    return (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
           (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
}

bool hasByte(std::uint64_t word, unsigned char b) {
    // XOR with b in every byte turns each matching byte to zero. The usual zero-byte test then
    // leaves a top bit set somewhere exactly when one of the eight bytes was zero.
    const std::uint64_t v = word ^ (0x0101010101010101ULL * b);
    return ((v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL) != 0;
}

// True when [p, end) holds valid UTF-8 and no CR.
bool cleanLine(const char* s, const char* e) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const auto* end = reinterpret_cast<const unsigned char*>(e);
    while (p < end) {
        // Eight ASCII bytes with no CR are passed over at once; any other word is checked byte by
        // byte.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) == 0 && !hasByte(word, '\r')) {
                p += 8;
                continue;
            }
        }
        if (*p < 0x80) {
            if (*p == '\r')
                return false;
            ++p;
            continue;
        }
        const std::size_t n = sequenceLength(p, end);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

// True when every line of `s` is followed by CR LF (the last may lack it: `lastOpen`), with no
// other CR or LF, and `s` is valid UTF-8; the lines' starts go to `starts` on the way.
bool wellFormed(std::string_view s, bool& lastOpen, std::vector<std::size_t>& starts) {
    lastOpen = true;
    std::size_t i = 0;
    while (i < s.size()) {
        // A start is recorded for each line before the line is checked, so on failure the vector
        // holds a partial index that the caller throws away.
        starts.push_back(i);
        const void* nl = std::memchr(s.data() + i, '\n', s.size() - i);
        if (!nl) {
            lastOpen = true;
            return cleanLine(s.data() + i, s.data() + s.size());
        }
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - s.data());
        // A line must end in CR LF with no other CR: an LF at a line's first byte (end == i), an
        // LF without a CR before it, or a CR inside the line fails the whole text.
        if (end == i || s[end - 1] != '\r' || !cleanLine(s.data() + i, s.data() + end - 1))
            return false;
        i = end + 1;
        lastOpen = false;
    }
    return true;
}

// `in` with CR LF, lone CR and lone LF written as CR LF and bytes that are no UTF-8 as U+FFFD.
void appendNormalized(std::string& out, std::string_view in) {
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* end = p + in.size();
    while (p < end) {
        const unsigned char b = *p;
        // Example: "a\rb\nc\r\n" becomes "a\r\nb\r\nc\r\n", each of the three line-end forms
        // counting as one line end.
        if (b == '\r' || b == '\n') {
            out += "\r\n";
            p += (b == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        } else if (b < 0x80) {
            out += static_cast<char>(b);
            ++p;
        } else if (const std::size_t n = sequenceLength(p, end)) {
            out.append(reinterpret_cast<const char*>(p), n);
            p += n;
        } else {
            // Each bad byte becomes one U+FFFD, in its three UTF-8 bytes, and scanning resumes at
            // the next byte.
            out += "\xEF\xBF\xBD";
            ++p;
        }
    }
}

std::string normalized(std::string_view in) {
    std::string out;
    // The input's size is enough for ASCII with CR LF ends; other text may grow past it.
    out.reserve(in.size());
    appendNormalized(out, in);
    return out;
}

std::size_t countNonAscii(const char* s, std::size_t n) {
    std::size_t count = 0;
    std::size_t i = 0;
    // Eight bytes at a time; a word adds at most 8, which fits in the byte the multiplication sums
    // into.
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

// UTF-16 code units of the bytes: a line end (CR LF) is one, a four-byte sequence two.
qsizetype utf16Units(const char* s, std::size_t n) {
    qsizetype units = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // A CR counts 0 and an LF 1, so a CR LF is one unit; a leading byte of F0 or more starts a
        // four-byte sequence, a surrogate pair in UTF-16.
        units += b == '\r' || isContinuation(b) ? 0 : (b >= 0xF0 ? 2 : 1);
    }
    return units;
}

// Characters that belong to the one before them.
bool extendsCluster(char32_t c) {
    // Code points below U+0300 are taken as never extending, which spares the category lookup for
    // most Latin text; one fixed range besides the marks also joins the character before it.
    if (c < 0x300)
        return false;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing || (c >= 0x1F3FB && c <= 0x1F3FF);
}
// A zero-width joiner ties the code point after it to the character before it, in nextChar,
// previousChar and painting.
constexpr char32_t kZeroWidthJoiner = 0x200D;

QString fromUtf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Clipboard data whose text is made when it is asked for.
class CodeMimeData : public QMimeData {
public:
    // The clipboard keeps the LF-only UTF-8 bytes and turns them into a QString only when text is
    // asked for, so a large copy costs no conversion until it is pasted.
    explicit CodeMimeData(std::string plain) : m_plain(std::move(plain)) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mimeType) const override {
        return mimeType == QLatin1String("text/plain");
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType != QLatin1String("text/plain"))
            return {};
        // A request for a byte array gets the UTF-8 bytes as they are; any other type gets a
        // QString.
        if (type.id() == QMetaType::QByteArray)
            return QByteArray(m_plain.data(), static_cast<qsizetype>(m_plain.size()));
        return fromUtf8(m_plain);
    }

private:
    std::string m_plain;
};

// Replaces `count` elements at `at` by `with`, moving the elements after them only when the
// count changes.
template <class T>
void replaceRange(std::vector<T>& v, std::size_t at, std::size_t count,
                  const std::vector<T>& with) {
    // Example: replacing 3 elements by 1 copies one and erases two; replacing 1 by 3 copies one
    // and inserts two after it.
    const std::size_t common = std::min(count, with.size());
    const auto pos = v.begin() + static_cast<std::ptrdiff_t>(at);
    std::copy_n(with.begin(), common, pos);
    if (with.size() > count)
        v.insert(pos + static_cast<std::ptrdiff_t>(count),
                 with.begin() + static_cast<std::ptrdiff_t>(common), with.end());
    else if (count > with.size())
        v.erase(pos + static_cast<std::ptrdiff_t>(common),
                pos + static_cast<std::ptrdiff_t>(count));
}

// Only A to Z fold, so other letters, non-ASCII included, match by their exact bytes.
bool foldedEqual(char a, char b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return fold(a) == fold(b);
}
// The hash folds case in the same way as FoldedEqual, so that characters the searcher takes as
// equal share a hash.
struct FoldedHash {
    std::size_t operator()(char c) const {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
};
struct FoldedEqual {
    bool operator()(char a, char b) const { return foldedEqual(a, b); }
};

} // namespace

// ----------------------------------------------------------------------------------------------
// The accessible interface: the text, the caret and the selection in UTF-16 offsets.

namespace {

// Exposes the view to assistive tools as editable multi-line text. Every offset it takes or gives
// is a UTF-16 offset into the text with LF line ends, converted through the view's offsetOf and
// positionAt.
class CodeViewAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit CodeViewAccessible(CodeView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    CodeView* view() const { return static_cast<CodeView*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return view()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // There is at most one selection, index 0; with none, both ends are 0.
        if (index != 0 || !view()->hasSelection())
            return;
        const qsizetype a = view()->offsetOf(view()->anchorPosition());
        const qsizetype c = view()->offsetOf(view()->cursorPosition());
        *start = int(std::min(a, c));
        *end = int(std::max(a, c));
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        // Setting the caret where it already stands collapses the selection onto it.
        if (index == 0)
            view()->setCursorPosition(view()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0)
            return;
        // The first call puts the anchor at start and the second, selecting, moves the caret to
        // end, so end may lie before start.
        view()->setCursorPosition(view()->positionAt(start));
        view()->setCursorPosition(view()->positionAt(end), true);
    }
    int cursorPosition() const override { return int(view()->offsetOf(view()->cursorPosition())); }
    void setCursorPosition(int position) override {
        view()->setCursorPosition(view()->positionAt(position));
    }
    QString text(int startOffset, int endOffset) const override {
        return view()->textBetween(startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return around(offset, boundary, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return around(offset, boundary, 1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return around(offset, boundary, 0, start, end);
    }
    int characterCount() const override { return int(view()->plainTextLength()); }
    QRect characterRect(int offset) const override {
        const QRect r = view()->characterRect(view()->positionAt(offset));
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return int(view()->offsetOf(view()->positionAtPoint(local)));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // The end is made visible first and the start last, so the start wins when both do not
        // fit.
        view()->ensureVisible(view()->positionAt(endIndex));
        view()->ensureVisible(view()->positionAt(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run of one look: the whole text.
        *startOffset = 0;
        *endOffset = characterCount();
        // An offset outside 0 to the character count gives -1 for both ends.
        if (offset < 0 || offset > *endOffset)
            *startOffset = *endOffset = -1;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        // The range is selected and the text typed over it as one undo step that never joins
        // typing.
        setSelection(0, startOffset, endOffset);
        view()->insertText(text);
    }

private:
    // The unit (character, word, line) at an offset, or the one before or after it.
    QString around(int offset, QAccessible::TextBoundaryType boundary, int step, int* start,
                   int* end) const {
        const int count = characterCount();
        *start = *end = -1;
        if (offset < 0 || offset > count)
            return {};
        // At the very end there is no character at or after the offset, so the answer is an empty
        // range at the end.
        if (offset == count && step >= 0 && boundary == QAccessible::CharBoundary) {
            *start = *end = count;
            return {};
        }
        if (boundary == QAccessible::NoBoundary) {
            if (step != 0)
                return {};
            *start = 0;
            *end = count;
            return view()->textBetween(0, count);
        }
        qsizetype from = 0;
        qsizetype to = 0;
        unitAt(offset, boundary, from, to);
        // The unit before is found from the offset just before the current unit's start, the unit
        // after from the offset at its end; none exists past either end of the text.
        if (step < 0) {
            if (from == 0)
                return {};
            unitAt(from - 1, boundary, from, to);
        } else if (step > 0) {
            if (to >= count)
                return {};
            unitAt(to, boundary, from, to);
        }
        *start = int(from);
        *end = int(to);
        return view()->textBetween(from, to);
    }

    void unitAt(qsizetype offset, QAccessible::TextBoundaryType boundary, qsizetype& from,
                qsizetype& to) const {
        const CodeView::Position pos = view()->positionAt(offset);
        const std::string_view line = view()->line(pos.line);
        // A character here is one code point, not a cluster: the range covers a leading byte and
        // the continuation bytes after it.
        if (boundary == QAccessible::CharBoundary) {
            from = view()->offsetOf(pos);
            if (pos.column >= line.size()) {
                to = from + 1; // the line end
                return;
            }
            std::size_t n = 1;
            while (pos.column + n < line.size() &&
                   isContinuation(static_cast<unsigned char>(line[pos.column + n])))
                ++n;
            to = view()->offsetOf({pos.line, pos.column + n});
            // The range is kept at least one unit long.
            if (to == from)
                to = from + 1;
            return;
        }
        if (boundary == QAccessible::WordBoundary) {
            // A run of letters and digits, of spaces or of other characters, within the line.
            const auto kind = [](char c) {
                const auto b = static_cast<unsigned char>(c);
                if (b == ' ' || b == '\t')
                    return 0;
                // Unlike charClass, any byte of 0x80 or more counts as a word byte, so every
                // non-ASCII character joins words.
                return (b >= 0x80 || std::isalnum(b) || b == '_') ? 1 : 2;
            };
            std::size_t a = pos.column;
            std::size_t b = pos.column;
            if (!line.empty()) {
                // At the line end the run just before the end is taken.
                if (a >= line.size())
                    a = b = line.size() - 1;
                const int k = kind(line[a]);
                while (a > 0 && kind(line[a - 1]) == k)
                    --a;
                while (b < line.size() && kind(line[b]) == k)
                    ++b;
                // The start is moved back off continuation bytes so that it falls on a character's
                // first byte.
                while (a > 0 && isContinuation(static_cast<unsigned char>(line[a])))
                    --a;
            }
            from = view()->offsetOf({pos.line, a});
            to = view()->offsetOf({pos.line, b});
            return;
        }
        // Sentences, paragraphs and lines: the line, with its line end when one follows.
        from = view()->offsetOf({pos.line, 0});
        to = view()->offsetOf({pos.line, line.size()});
        // Every line but the last is followed by a line end, which counts as one unit.
        if (pos.line + 1 < view()->lineCount())
            ++to;
    }
};

QAccessibleInterface* codeViewFactory(const QString& key, QObject* object) {
    // The factory is asked with the object's class name; only this view gets the interface, and
    // every other object is left to other factories.
    if (key == QLatin1String("tarvinex::ui::CodeView") && object && object->isWidgetType())
        return new CodeViewAccessible(static_cast<CodeView*>(object));
    return nullptr;
}

} // namespace

// ----------------------------------------------------------------------------------------------
// Construction and the text.

CodeView::CodeView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The static runs the installation once per process, whichever view is made first.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(codeViewFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    // A fixed-pitch font by default; a later font change is measured again in changeEvent.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter); // kept over the window font's hint
    setFont(fixed);
    measureFont();

    m_findField = new QLineEdit(this);
    m_findField->setObjectName(QStringLiteral("CodeFind"));
    m_findField->setAccessibleName(tr("Find in code"));
    m_findField->setPlaceholderText(tr("Find"));
    m_findField->setClearButtonEnabled(true);
    m_findField->hide();
    m_findField->installEventFilter(this);
    // Each edit of the field searches again from where the search began; Enter and the find keys
    // go through the event filter instead.
    connect(m_findField, &QLineEdit::textEdited, this, [this] { findFromField(false, false); });
    updateScrollBars();
}

CodeView::~CodeView() = default;

void CodeView::setLines(std::string bytes) {
    // Bytes of the right form are taken as they are and indexed while they are checked.
    std::vector<std::size_t> starts;
    // One start per LF, plus one for a last line without its line end.
    starts.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    bool lastOpen = true;
    if (!wellFormed(bytes, lastOpen, starts)) {
        bytes = normalized(bytes);
        // After normalization every line end is CR LF, so only a missing final one has to be
        // added.
        lastOpen = bytes.size() < kLineEnd || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0;
        starts.clear();
    }
    // The text always ends in CR LF: "a\r\n" is kept as the single line "a", and "a" becomes the
    // same text.
    if (lastOpen)
        bytes += "\r\n";
    takeText(std::move(bytes), std::move(starts));
}

void CodeView::setPlainText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16 + kLineEnd);
    appendNormalized(bytes, text);
    // Unlike setLines, a line end is always added, so text that ends in a newline gets an empty
    // last line: "a\n" becomes "a\r\n\r\n", two lines.
    bytes += "\r\n";
    takeText(std::move(bytes), {});
}

void CodeView::setPlainText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    setPlainText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void CodeView::takeText(std::string bytes, std::vector<std::size_t> starts) {
    // The old length serves only the accessibility event, so it is not worked out when no tool
    // listens.
    const qsizetype oldLength = QAccessible::isActive() ? plainTextLength() : 0;
    const std::size_t oldCursor = m_cursor;
    const bool hadSelection = hasSelection();
    m_text = std::move(bytes);
    // An empty starts vector makes takeText index the lines itself.
    if (starts.empty())
        indexLines();
    else
        m_starts = std::move(starts);
    m_nonAscii = countNonAscii(m_text.data(), m_text.size());
    // One UTF-16 mark, 0 at byte 0; the rest are made when an offset needs them.
    m_u16Marks.assign(1, 0);
    m_marks.clear();
    measureAllLines();
    m_cursor = m_anchor = 0;
    m_preferredX = -1;
    // New text clears both histories; undoAvailable and redoAvailable fire only for a list that
    // was not empty.
    const bool couldUndo = !m_undo.empty();
    const bool couldRedo = !m_redo.empty();
    m_undo.clear();
    m_redo.clear();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    if (QAccessible::isActive()) {
        // The whole old text is reported as replaced; only its length is kept, so it is given as
        // that many spaces.
        QAccessibleTextUpdateEvent event(this, 0, QString(oldLength, u' '), toPlainText());
        QAccessible::updateAccessibility(&event);
    }
    Q_EMIT textChanged();
    if (couldUndo)
        Q_EMIT undoAvailable(false);
    if (couldRedo)
        Q_EMIT redoAvailable(false);
    // The caret is now at 0, so it moved only if it stood elsewhere.
    if (oldCursor != 0)
        Q_EMIT cursorPositionChanged();
    if (hadSelection)
        Q_EMIT selectionChanged();
}

void CodeView::indexLines() {
    const std::size_t lines =
        static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), '\n'));
    m_starts.clear();
    m_starts.shrink_to_fit();
    m_starts.reserve(lines);
    std::size_t at = 0;
    // The text handed in ends in CR LF, so memchr finds an LF for each line and the loop steps
    // past it.
    while (at < m_text.size()) {
        m_starts.push_back(at);
        const void* nl = std::memchr(m_text.data() + at, '\n', m_text.size() - at);
        at = static_cast<std::size_t>(static_cast<const char*>(nl) - m_text.data()) + 1;
    }
}

std::string_view CodeView::line(std::size_t index) const {
    if (index >= m_starts.size())
        return {};
    return std::string_view(m_text).substr(lineStart(index), lineEnd(index) - lineStart(index));
}

std::size_t CodeView::lineEnd(std::size_t line) const {
    // The line's end is the byte of its CR: the next line's start, or the text's size for the last
    // line, less the CR LF.
    return (line + 1 < m_starts.size() ? m_starts[line + 1] : m_text.size()) - kLineEnd;
}

std::size_t CodeView::lineOf(std::size_t at) const {
    // upper_bound finds the first start after the byte; the line is the one before it.
    return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), at) -
                                    m_starts.begin()) -
           1;
}

CodeView::Position CodeView::positionOf(std::size_t at) const {
    const std::size_t line = lineOf(at);
    return {line, at - lineStart(line)};
}

std::size_t CodeView::byteOf(Position pos) const {
    // A line past the end is taken as the last, and a column past the end as the line end; a
    // column inside a character is moved back to its leading byte.
    const std::size_t line = std::min(pos.line, m_starts.size() - 1);
    std::size_t at = lineStart(line) + std::min(pos.column, lineEnd(line) - lineStart(line));
    while (at > lineStart(line) && isContinuation(static_cast<unsigned char>(m_text[at])))
        --at;
    return at;
}

std::string CodeView::plainBytes(std::size_t from, std::size_t to) const {
    std::string out;
    out.reserve(to - from);
    while (from < to) {
        // Copies the range without its CRs, so each CR LF comes out as LF.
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

QString CodeView::plainText(std::size_t from, std::size_t to) const {
    return fromUtf8(plainBytes(from, to));
}

QString CodeView::toPlainText() const {
    // The final CR LF is not part of the text.
    return plainText(0, m_text.size() - kLineEnd);
}

qsizetype CodeView::plainTextLength() const {
    return utf16Before(m_text.size() - kLineEnd);
}

QString CodeView::selectedText() const {
    return plainText(selectionStart(), selectionEnd());
}

// ----------------------------------------------------------------------------------------------
// UTF-16 offsets: the bytes before a position less its line ends' CRs, continuation bytes, and
// one more for each four-byte sequence.

qsizetype CodeView::utf16Before(std::size_t at) const {
    if (m_nonAscii == 0)
        return static_cast<qsizetype>(at - lineOf(at));
    // m_u16Marks[k] holds the units before byte k * kU16Step; marks up to k are made on demand,
    // each from the one before.
    std::size_t k = at / kU16Step;
    while (m_u16Marks.size() <= k) {
        const std::size_t from = (m_u16Marks.size() - 1) * kU16Step;
        m_u16Marks.push_back(m_u16Marks.back() + utf16Units(m_text.data() + from, kU16Step));
    }
    return m_u16Marks[k] + utf16Units(m_text.data() + k * kU16Step, at - k * kU16Step);
}

std::size_t CodeView::byteAtUtf16(qsizetype offset) const {
    const std::size_t end = m_text.size() - kLineEnd;
    if (offset <= 0)
        return 0;
    if (m_nonAscii == 0) {
        // Line i starts at UTF-16 offset starts[i] - i, which grows with i.
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset,
                                         [this](qsizetype o, const std::size_t& start) {
                                             const auto line =
                                                 static_cast<std::size_t>(&start - m_starts.data());
                                             return o < static_cast<qsizetype>(start - line);
                                         });
        const auto line = static_cast<std::size_t>(it - m_starts.begin()) - 1;
        const qsizetype column = offset - static_cast<qsizetype>(lineStart(line) - line);
        // An offset past a line's text lands on that line's end.
        return std::min(lineStart(line) + static_cast<std::size_t>(column), lineEnd(line));
    }
    // Find the last mark at or before the offset, making marks as far as needed.
    while (m_u16Marks.back() < offset && (m_u16Marks.size() - 1) * kU16Step + kU16Step <= end) {
        const std::size_t from = (m_u16Marks.size() - 1) * kU16Step;
        m_u16Marks.push_back(m_u16Marks.back() + utf16Units(m_text.data() + from, kU16Step));
    }
    std::size_t k = static_cast<std::size_t>(
        std::upper_bound(m_u16Marks.begin(), m_u16Marks.end(), offset) - m_u16Marks.begin() - 1);
    std::size_t at = k * kU16Step;
    // units is the count before byte at. Each step back below subtracts the units of the byte
    // stepped onto, so the pair stays in step even when a mark falls inside a character or between
    // CR and LF.
    qsizetype units = m_u16Marks[k];
    // Step back to a character's start, then walk.
    while (at > 0 && (isContinuation(static_cast<unsigned char>(m_text[at])) || m_text[at] == '\n'))
        --at, units -= utf16Units(m_text.data() + at, 1);
    // A CR LF is two bytes and one unit, a four-byte sequence two units. The walk stops before a
    // character that would pass the offset, so an offset inside a surrogate pair gives the pair's
    // start.
    while (at < end) {
        const auto b = static_cast<unsigned char>(m_text[at]);
        std::size_t n = 1;
        qsizetype u = 1;
        if (b == '\r') {
            n = 2;
        } else if (b >= 0x80) {
            decode(m_text.data() + at, n);
            u = n == 4 ? 2 : 1;
        }
        if (units + u > offset)
            break;
        units += u;
        at += n;
    }
    return at;
}

qsizetype CodeView::offsetOf(Position pos) const {
    return utf16Before(byteOf(pos));
}

CodeView::Position CodeView::positionAt(qsizetype offset) const {
    return positionOf(byteAtUtf16(offset));
}

QString CodeView::textBetween(qsizetype start, qsizetype end) const {
    // A negative end stands for the end of the text.
    if (end < 0)
        end = plainTextLength();
    if (end <= start)
        return {};
    return plainText(byteAtUtf16(start), byteAtUtf16(end));
}

// ----------------------------------------------------------------------------------------------
// Characters and words.

std::size_t CodeView::previousCodePoint(std::size_t at) const {
    const std::size_t line = lineOf(at);
    // At a line's start the step goes to the previous line's end, over its CR LF; at the top of
    // the text it stays put.
    if (at == lineStart(line))
        return line == 0 ? at : lineEnd(line - 1);
    --at;
    while (at > lineStart(line) && isContinuation(static_cast<unsigned char>(m_text[at])))
        --at;
    return at;
}

std::size_t CodeView::nextChar(std::size_t at) const {
    const std::size_t line = lineOf(at);
    const std::size_t end = lineEnd(line);
    // From a line end the next character is the next line's start; at the end of the last line the
    // position stays.
    if (at >= end)
        return line + 1 < m_starts.size() ? lineStart(line + 1) : end;
    std::size_t n = 0;
    decode(m_text.data() + at, n);
    at += n;
    // Marks stay with the character before them, and a zero-width joiner takes the next code point
    // with it, so a joined sequence moves as one.
    while (at < end) {
        const char32_t c = decode(m_text.data() + at, n);
        if (extendsCluster(c)) {
            at += n;
        } else if (c == kZeroWidthJoiner) {
            at += n;
            if (at < end) {
                decode(m_text.data() + at, n);
                at += n;
            }
        } else {
            break;
        }
    }
    return at;
}

std::size_t CodeView::previousChar(std::size_t at) const {
    const std::size_t line = lineOf(at);
    const std::size_t start = lineStart(line);
    if (at == start)
        return line == 0 ? at : lineEnd(line - 1);
    std::size_t p = previousCodePoint(at);
    for (;;) {
        std::size_t n = 0;
        // Going back, marks are stepped over to their base, and a code point after a joiner is
        // taken together with the one before the joiner.
        if (p > start && extendsCluster(decode(m_text.data() + p, n))) {
            p = previousCodePoint(p);
            continue;
        }
        if (p > start) {
            const std::size_t q = previousCodePoint(p);
            if (q > start && decode(m_text.data() + q, n) == kZeroWidthJoiner) {
                p = previousCodePoint(q);
                continue;
            }
        }
        return p;
    }
}

// 0: space, 1: letters, digits and '_', 2: anything else.
int CodeView::charClass(std::size_t at) const {
    std::size_t n = 0;
    const char32_t c = decode(m_text.data() + at, n);
    if (c == ' ' || c == '\t')
        return 0;
    // ASCII letters and digits are tested by isalnum, other characters by Qt's letter, number and
    // mark categories, so accented letters join words; non-ASCII spaces count as spaces.
    if (c == '_' || (c < 0x80 ? std::isalnum(static_cast<int>(c)) != 0
                              : QChar::isLetterOrNumber(c) || QChar::isMark(c)))
        return 1;
    if (c >= 0x80 && QChar::isSpace(c))
        return 0;
    return 2;
}

std::size_t CodeView::nextWord(std::size_t at) const {
    const std::size_t end = lineEnd(lineOf(at));
    if (at >= end)
        return nextChar(at);
    const int kind = charClass(at);
    // A word move skips the run of the character's class, then any spaces after it, and leaves the
    // line only when it starts at the line's end.
    if (kind != 0) {
        while (at < end && charClass(at) == kind)
            at = nextChar(at);
    }
    while (at < end && charClass(at) == 0)
        at = nextChar(at);
    return at;
}

std::size_t CodeView::previousWord(std::size_t at) const {
    const std::size_t start = lineStart(lineOf(at));
    if (at == start)
        return previousChar(at);
    // Spaces before the position are skipped first, then the run of the class before them; at the
    // line's start the move goes to the previous line's end.
    while (at > start && charClass(previousChar(at)) == 0)
        at = previousChar(at);
    if (at == start)
        return at;
    const int kind = charClass(previousChar(at));
    while (at > start && charClass(previousChar(at)) == kind)
        at = previousChar(at);
    return at;
}

void CodeView::wordAt(std::size_t at, std::size_t& from, std::size_t& to) const {
    const std::size_t line = lineOf(at);
    const std::size_t start = lineStart(line);
    const std::size_t end = lineEnd(line);
    from = to = at;
    // On an empty line the word is empty; at the line end the word just before the end is taken.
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

// ----------------------------------------------------------------------------------------------
// Measures. Every character has one advance wherever it stands (no kerning, no shaping across
// characters, tabs of a fixed width), so a line's width is the sum of its characters' and an
// edit changes it by the difference of what went and what came.

void CodeView::measureFont() {
    // Drawing uses a copy of the font with kerning off and shaping avoided, which the
    // one-advance-per-character measures rely on.
    m_drawFont = font();
    m_drawFont.setKerning(false);
    m_drawFont.setStyleStrategy(
        QFont::StyleStrategy(m_drawFont.styleStrategy() | QFont::PreferNoShaping));
    const QFont& f = m_drawFont;
    const QFontMetricsF fm(f);
    // Pixels are kept as integers of kUnit units, so summing advances gives no rounding drift.
    const auto units = [](qreal px) { return static_cast<Fixed>(std::llround(px * kUnit)); };
    for (int c = 0; c < 128; ++c) {
        // Control characters are measured as the control pictures that drawRun shows for them.
        if (c < 0x20 || c == 0x7F)
            m_ascii[c] = units(fm.horizontalAdvance(QChar(c == 0x7F ? 0x2421 : 0x2400 + c)));
        else
            m_ascii[c] = units(fm.horizontalAdvance(QChar(c)));
    }
    m_ascii[int('\t')] = kTabSpaces * m_ascii[int(' ')];
    // The cache of other characters' advances belonged to the old font.
    m_wide.clear();
    const QFontMetrics im(f);
    // At least one pixel, because positions are divided by the line height.
    m_lineHeight = std::max(1, im.lineSpacing());
    m_ascent = im.ascent();
}

CodeView::Fixed CodeView::wideAdvance(char32_t c) const {
    const auto it = m_wide.find(c);
    if (it != m_wide.end())
        return it->second;
    const QFontMetricsF fm(m_drawFont);
    qreal px = 0;
    // C1 controls are measured as U+FFFD, the way drawRun draws them; a code point past U+FFFF
    // needs a QString holding its surrogate pair.
    if (c >= 0x80 && c <= 0x9F)
        px = fm.horizontalAdvance(QChar(kReplacement));
    else if (c < 0x10000)
        px = fm.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    else
        px = fm.horizontalAdvance(QString::fromUcs4(&c, 1));
    const Fixed a = static_cast<Fixed>(std::llround(px * kUnit));
    m_wide.emplace(c, a);
    return a;
}

// The advances of the characters that start in [from, to); a character that starts before `to`
// counts whole, continuation bytes at `from` count nothing.
CodeView::Fixed CodeView::widthOf(const char* from, const char* to) const {
    Fixed w0 = 0;
    Fixed w1 = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(from);
    const auto* end = reinterpret_cast<const unsigned char*>(to);
    while (p < end) {
        // Four ASCII bytes at a time, into two sums that are added at the end.
        if (end - p >= 4 && ((p[0] | p[1] | p[2] | p[3]) & 0x80) == 0) {
            w0 += m_ascii[p[0]] + m_ascii[p[1]];
            w1 += m_ascii[p[2]] + m_ascii[p[3]];
            p += 4;
            continue;
        }
        if (*p < 0x80) {
            w0 += m_ascii[*p++];
        } else if (isContinuation(*p)) {
            ++p;
        } else {
            std::size_t n = 0;
            const char32_t c = decode(reinterpret_cast<const char*>(p), n);
            w0 += wideAdvance(c);
            p += n;
        }
    }
    return w0 + w1;
}

void CodeView::measureAllLines() {
    // Swapping with a fresh vector frees the old capacity.
    std::vector<Fixed>(m_starts.size()).swap(m_widths);
    m_maxWidth = 0;
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        m_widths[i] = widthOf(m_text.data() + lineStart(i), m_text.data() + lineEnd(i));
        m_maxWidth = std::max(m_maxWidth, m_widths[i]);
    }
    m_maxWidthKnown = true;
}

CodeView::Fixed CodeView::maxLineWidth() const {
    // The widest line is searched for again only after an edit removed the old widest.
    if (!m_maxWidthKnown) {
        m_maxWidth = m_widths.empty() ? 0 : *std::max_element(m_widths.begin(), m_widths.end());
        m_maxWidthKnown = true;
    }
    return m_maxWidth;
}

// The marks of a long line, made up to `column` or to x (whichever comes first); null for a short
// line.
const std::vector<CodeView::XMark>* CodeView::marksFor(std::size_t line, std::size_t column,
                                                       Fixed x) const {
    const std::size_t length = lineEnd(line) - lineStart(line);
    // A line of up to kMarkStep bytes is measured whole each time.
    if (length <= kMarkStep)
        return nullptr;
    std::vector<XMark>& marks = m_marks[line];
    if (marks.empty())
        marks.push_back({0, 0});
    const char* s = m_text.data() + lineStart(line);
    // There is a mark every kMarkStep bytes, made only up to the column and while the last mark's
    // x is not past x. A character that straddles a mark's column is counted before that mark, so
    // the mark's x lies after the character.
    while (marks.back().column + kMarkStep <= std::min(column, length) && marks.back().x <= x) {
        const std::size_t next = marks.back().column + kMarkStep;
        marks.push_back({next, marks.back().x + widthOf(s + marks.back().column, s + next)});
    }
    return &marks;
}

CodeView::Fixed CodeView::xAt(std::size_t line, std::size_t column) const {
    const char* s = m_text.data() + lineStart(line);
    std::size_t from = 0;
    Fixed x = 0;
    if (const std::vector<XMark>* marks =
            marksFor(line, column, std::numeric_limits<Fixed>::max())) {
        // The last mark at or before the column is the starting point.
        const auto it =
            std::upper_bound(marks->begin(), marks->end(), column,
                             [](std::size_t c, const XMark& m) { return c < m.column; });
        from = std::prev(it)->column;
        x = std::prev(it)->x;
    }
    // Without marks the x is measured from the line's start.
    return x + widthOf(s + from, s + column);
}

std::size_t CodeView::columnAtX(std::size_t line, Fixed x, Fixed* start, bool nearest) const {
    const std::size_t length = lineEnd(line) - lineStart(line);
    const char* s = m_text.data() + lineStart(line);
    std::size_t column = 0;
    Fixed at = 0;
    if (const std::vector<XMark>* marks = marksFor(line, length, x)) {
        // The marks are made until one passes x, and the last mark at or before x is the starting
        // point.
        const auto it = std::upper_bound(marks->begin(), marks->end(), x,
                                         [](Fixed v, const XMark& m) { return v < m.x; });
        column = std::prev(it)->column;
        at = std::prev(it)->x;
        // Back to the start of the character the mark falls in.
        while (column > 0 && isContinuation(static_cast<unsigned char>(s[column]))) {
            --column;
        }
        // A mark inside a character has that character's whole width in its x; taking it off gives
        // the x of the character's start.
        if (column != std::prev(it)->column)
            at -= widthOf(s + column, s + column + 1);
    }
    const std::size_t base = lineStart(line);
    while (column < length) {
        std::size_t next = column + 1;
        Fixed w = 0;
        const auto b = static_cast<unsigned char>(s[column]);
        // Two ASCII bytes in a row mean a one-byte character. Otherwise the whole cluster up to
        // nextChar is measured, so a point never lands inside one.
        if (b < 0x80 && (next == length || static_cast<unsigned char>(s[next]) < 0x80)) {
            w = m_ascii[b];
        } else {
            next = nextChar(base + column) - base;
            w = widthOf(s + column, s + next);
        }
        // With nearest, a point past half a character goes after it. Without it, the column is
        // that of the character holding x, and start receives the x of that character's start.
        if (at + (nearest ? w / 2 : w) > x)
            break;
        at += w;
        column = next;
    }
    if (start)
        *start = at;
    return column;
}

void CodeView::dropMarks(std::size_t firstLine, std::size_t lastLine, std::ptrdiff_t lineShift) {
    // Marks of the edited lines are dropped, and those of later lines move by the number of lines
    // gained or lost.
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

// ----------------------------------------------------------------------------------------------
// Editing.

void CodeView::applyEdit(std::size_t from, std::size_t to, std::string_view inserted) {
    const std::size_t l0 = lineOf(from);
    const std::size_t l1 = lineOf(to);
    const std::size_t fromColumn = from - lineStart(l0);
    const std::size_t toColumn = to - lineStart(l1);
    // Widths of the untouched parts of the first and last lines are kept, so only the inserted
    // text is measured: the first new line is prefix plus its first segment, and the last is its
    // last segment plus suffix.
    const Fixed prefix = xAt(l0, fromColumn);
    const Fixed xTo = xAt(l1, toColumn);
    const Fixed suffix = m_widths[l1] - xTo;
    // Whether the widest line is among those replaced.
    bool widestGoes = false;
    // The comparison means something only while m_maxWidth is known.
    for (std::size_t l = l0; l <= l1; ++l)
        widestGoes = widestGoes || m_widths[l] == m_maxWidth;
    m_nonAscii = m_nonAscii - countNonAscii(m_text.data() + from, to - from) +
                 countNonAscii(inserted.data(), inserted.size());

    // The new lines' starts and widths.
    std::vector<std::size_t> starts;
    std::vector<Fixed> widths;
    std::size_t segment = 0;
    for (;;) {
        const std::size_t nl = inserted.find('\n', segment);
        // Inserted text is normalized, so each LF has a CR before it, which the segment leaves
        // out.
        const std::size_t segmentEnd = nl == std::string_view::npos ? inserted.size() : nl - 1;
        const Fixed w = widthOf(inserted.substr(segment, segmentEnd - segment));
        // Example: inserting "x\r\ny" at column 2 of "abcd" gives widths w("ab") + w("x") and
        // w("y") + w("cd"), and one new start just after the LF.
        widths.push_back(w + (widths.empty() ? prefix : 0));
        if (nl == std::string_view::npos)
            break;
        starts.push_back(from + nl + 1);
        segment = nl + 1;
    }
    widths.back() += suffix;

    m_text.replace(from, to - from, inserted);
    const auto delta =
        static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(to - from);
    // The starts of lines l0 + 1 to l1 are replaced by the new ones, and the starts after them
    // shift by delta.
    replaceRange(m_starts, l0 + 1, l1 - l0, starts);
    for (std::size_t i = l0 + 1 + starts.size(); i < m_starts.size(); ++i)
        m_starts[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m_starts[i]) + delta);
    replaceRange(m_widths, l0, l1 - l0 + 1, widths);
    if (m_maxWidthKnown) {
        const Fixed widest = *std::max_element(widths.begin(), widths.end());
        // A new line as wide as the widest keeps or raises the maximum; a narrower result that
        // removed the widest line leaves the maximum unknown.
        if (widest >= m_maxWidth)
            m_maxWidth = widest;
        else if (widestGoes)
            m_maxWidthKnown = false; // found again when it is needed
    }

    // Marks of a long line: those before the edit stay, those after move with it.
    const auto lineShift =
        static_cast<std::ptrdiff_t>(starts.size()) - static_cast<std::ptrdiff_t>(l1 - l0);
    const auto it = m_marks.find(l0);
    // Marks inside the replaced columns go. Any edit that spans lines or inserts a line break
    // drops the marks of the lines it touches and renumbers the later ones.
    if (l0 == l1 && starts.empty() && it != m_marks.end()) {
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
    // UTF-16 marks past the edit's start no longer hold; they are made again when needed.
    m_u16Marks.resize(std::min(m_u16Marks.size(), from / kU16Step + 1));
}

void CodeView::replace(std::size_t from, std::size_t to, std::string inserted, EditKind kind) {
    // Replacing nothing with nothing is no edit and leaves the undo steps as they are.
    if (from == to && inserted.empty())
        return;
    const std::size_t oldCursor = m_cursor;
    const std::size_t oldAnchor = m_anchor;
    // The step keeps the removed bytes and the caret and anchor from before the edit, which undo
    // brings back.
    Edit edit{from, m_text.substr(from, to - from), std::move(inserted), m_cursor, m_anchor, kind};
    applyEdit(from, to, edit.inserted);
    // Afterwards the caret stands after the inserted text, with no selection.
    m_cursor = m_anchor = from + edit.inserted.size();
    m_preferredX = -1;

    // A typed character, Backspace or Delete joins the step of the same keys before it.
    bool joined = false;
    if (kind != EditKind::Other && !m_undo.empty() && m_undo.back().kind == kind) {
        Edit& last = m_undo.back();
        // Typing joins when it goes on where the last typed text ended; Backspace joins when it
        // removes the bytes just before the last removal, which then starts earlier; Delete joins
        // when it removes at the same place again. Typing "a", then "b", at byte 10 gives one step
        // inserting "ab" at 10.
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
    const bool couldUndo = !m_undo.empty();
    const bool couldRedo = !m_redo.empty();
    // The event describes this edit alone, even when it joins an earlier step.
    announceEdit(edit.at, edit.removed, edit.inserted);
    if (!joined)
        m_undo.push_back(std::move(edit));
    // Any new edit drops the redo list.
    m_redo.clear();
    updateScrollBars();
    ensureVisibleAt(m_cursor);
    viewport()->update();
    restartBlink();
    Q_EMIT textChanged();
    if (!couldUndo)
        Q_EMIT undoAvailable(true);
    if (couldRedo)
        Q_EMIT redoAvailable(false);
    caretMoved(oldCursor, oldAnchor);
}

void CodeView::undoOrRedo(std::vector<Edit>& from, std::vector<Edit>& to, bool undoing) {
    if (from.empty())
        return;
    Edit edit = std::move(from.back());
    from.pop_back();
    const std::size_t oldCursor = m_cursor;
    const std::size_t oldAnchor = m_anchor;
    // Undo takes the inserted bytes out and puts the removed ones back at the same place; redo
    // does the reverse.
    const std::string& gone = undoing ? edit.inserted : edit.removed;
    const std::string& back = undoing ? edit.removed : edit.inserted;
    applyEdit(edit.at, edit.at + gone.size(), back);
    if (undoing) {
        // Undo restores the caret and selection from before the edit; redo leaves the caret after
        // the text it put back.
        m_cursor = edit.cursorBefore;
        m_anchor = edit.anchorBefore;
    } else {
        m_cursor = m_anchor = edit.at + back.size();
    }
    m_preferredX = -1;
    announceEdit(edit.at, gone, back);
    // A step that was undone or redone never joins with later typing.
    edit.kind = EditKind::Other;
    const bool hadTo = !to.empty();
    to.push_back(std::move(edit));
    updateScrollBars();
    ensureVisibleAt(m_cursor);
    viewport()->update();
    Q_EMIT textChanged();
    // The availability signals fire only when a list becomes empty or stops being empty.
    if (from.empty()) {
        if (undoing)
            Q_EMIT undoAvailable(false);
        else
            Q_EMIT redoAvailable(false);
    }
    if (!hadTo) {
        if (undoing)
            Q_EMIT redoAvailable(true);
        else
            Q_EMIT undoAvailable(true);
    }
    caretMoved(oldCursor, oldAnchor);
}

void CodeView::undo() {
    undoOrRedo(m_undo, m_redo, true);
}

void CodeView::redo() {
    undoOrRedo(m_redo, m_undo, false);
}

void CodeView::insertTyped(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Text goes through normalization, so a newline becomes CR LF; typed text may join the typing
    // step before it.
    replace(selectionStart(), selectionEnd(),
            normalized(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))),
            EditKind::Typing);
}

void CodeView::insertText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Inserted text is its own undo step and never joins typing.
    replace(selectionStart(), selectionEnd(),
            normalized(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))),
            EditKind::Other);
}

void CodeView::deleteRange(std::size_t from, std::size_t to) {
    replace(from, to, {}, EditKind::Other);
}

void CodeView::selectAll() {
    // The selection stops before the final CR LF, which is not text.
    setSelection(0, m_text.size() - kLineEnd);
    toSelectionClipboard();
}

void CodeView::copy() const {
    // Without a selection nothing is copied, and the clipboard keeps what it held.
    if (hasSelection())
        QGuiApplication::clipboard()->setMimeData(
            new CodeMimeData(plainBytes(selectionStart(), selectionEnd())));
}

void CodeView::cut() {
    if (!hasSelection())
        return;
    copy();
    deleteRange(selectionStart(), selectionEnd());
}

void CodeView::paste() {
    // The text becomes one undo step, normalized by insertText.
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        insertText(text);
}

void CodeView::toSelectionClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only a platform with a selection clipboard gets the data, which is made anew each time it is
    // called.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(new CodeMimeData(plainBytes(selectionStart(), selectionEnd())),
                               QClipboard::Selection);
}

// ----------------------------------------------------------------------------------------------
// The caret.

void CodeView::setCursorPosition(Position pos, bool select) {
    moveCursor(byteOf(pos), select);
}

void CodeView::moveCursor(std::size_t to, bool select, bool keepPreferredX) {
    setSelection(select ? m_anchor : to, to);
    if (!keepPreferredX)
        m_preferredX = -1;
}

void CodeView::setSelection(std::size_t anchor, std::size_t cursor) {
    const std::size_t oldCursor = m_cursor;
    const std::size_t oldAnchor = m_anchor;
    m_anchor = anchor;
    m_cursor = cursor;
    // Typing elsewhere starts a new undo step.
    if (!m_undo.empty() && (cursor != oldCursor || anchor != oldAnchor))
        m_undo.back().kind = EditKind::Other;
    ensureVisibleAt(m_cursor);
    restartBlink();
    if (oldCursor != m_cursor || oldAnchor != m_anchor)
        viewport()->update();
    caretMoved(oldCursor, oldAnchor);
}

void CodeView::caretMoved(std::size_t oldCursor, std::size_t oldAnchor) {
    // The selection counts as moved when there was one or is one and its range differs; a bare
    // caret moving on its own does not count.
    const bool selectionMoved = (oldCursor != oldAnchor || hasSelection()) &&
                                (std::min(oldCursor, oldAnchor) != selectionStart() ||
                                 std::max(oldCursor, oldAnchor) != selectionEnd());
    if (oldCursor != m_cursor || selectionMoved)
        announceCaret(oldCursor, oldAnchor);
    if (oldCursor != m_cursor)
        Q_EMIT cursorPositionChanged();
    if (selectionMoved)
        Q_EMIT selectionChanged();
}

void CodeView::restartBlink() {
    m_caretOn = true;
    const int period = QApplication::cursorFlashTime();
    // The caret is shown at once and toggles every half flash period; without focus, or with
    // blinking turned off, the timer stops and it stays shown.
    if (hasFocus() && period > 0)
        m_blink.start(period / 2, this);
    else
        m_blink.stop();
}

// ----------------------------------------------------------------------------------------------
// Accessibility updates, as QPlainTextEdit sends them.

void CodeView::announceEdit(std::size_t at, const std::string& removed, std::string_view inserted) {
    if (!QAccessible::isActive())
        return;
    // Positions are UTF-16 offsets and the texts lose their CRs, so tools see LF line ends as in
    // toPlainText.
    const auto position = static_cast<int>(utf16Before(at));
    const auto plain = [](std::string_view bytes) {
        std::string out;
        out.reserve(bytes.size());
        for (const char c : bytes) {
            if (c != '\r')
                out += c;
        }
        return fromUtf8(out);
    };
    if (removed.empty()) {
        QAccessibleTextInsertEvent event(this, position, plain(inserted));
        QAccessible::updateAccessibility(&event);
    } else if (inserted.empty()) {
        QAccessibleTextRemoveEvent event(this, position, plain(removed));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, position, plain(removed), plain(inserted));
        QAccessible::updateAccessibility(&event);
    }
}

void CodeView::announceCaret(std::size_t oldCursor, std::size_t oldAnchor) {
    if (!QAccessible::isActive())
        return;
    const auto cursor = static_cast<int>(utf16Before(m_cursor));
    // A selection event goes out when a selection exists or existed, so a collapsed selection is
    // reported too.
    if (hasSelection() || oldCursor != oldAnchor) {
        QAccessibleTextSelectionEvent event(this, static_cast<int>(utf16Before(selectionStart())),
                                            static_cast<int>(utf16Before(selectionEnd())));
        event.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&event);
    }
    if (oldCursor != m_cursor) {
        QAccessibleTextCursorEvent event(this, cursor);
        QAccessible::updateAccessibility(&event);
    }
}

// ----------------------------------------------------------------------------------------------
// Scrolling and drawing.

int CodeView::visibleLines() const {
    // At least one line, so paging always moves.
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

// The vertical scroll bar counts lines, the horizontal one pixels.
int CodeView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

double CodeView::scrollX() const {
    return horizontalScrollBar()->value();
}

void CodeView::updateScrollBars() {
    const int lines = static_cast<int>(std::min<std::size_t>(m_starts.size(), INT_MAX));
    const int page = visibleLines();
    // The range ends where the last line reaches the bottom of the view.
    verticalScrollBar()->setRange(0, std::max(0, lines - page));
    verticalScrollBar()->setPageStep(page);
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // The widest line rounded up to whole pixels, plus both margins and room for the caret after
    // it.
    const qint64 width = (maxLineWidth() + kUnit - 1) / kUnit + 2 * kMargin + caretWidth;
    const int view = viewport()->width();
    horizontalScrollBar()->setRange(0,
                                    static_cast<int>(std::clamp<qint64>(width - view, 0, INT_MAX)));
    horizontalScrollBar()->setPageStep(view);
}

void CodeView::ensureVisibleAt(std::size_t at) {
    const Position pos = positionOf(at);
    const int line = static_cast<int>(pos.line);
    const int first = firstVisibleLine();
    const int page = visibleLines();
    // Vertically the view scrolls just far enough to bring the caret's line in at the top or the
    // bottom.
    if (line < first)
        verticalScrollBar()->setValue(line);
    else if (line >= first + page)
        verticalScrollBar()->setValue(line - page + 1);
    const Fixed caretX = xAt(pos.line, pos.column);
    const qint64 x = caretX / kUnit;
    const qint64 right = (caretX + kUnit - 1) / kUnit;
    const qint64 left = horizontalScrollBar()->value();
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const qint64 room = viewport()->width() - 2 * kMargin - caretWidth;
    // A caret left of the view comes back with a quarter of the room before it, and a caret right
    // of it is brought to the right edge: with room 400, a caret at x 1000 left of the view
    // scrolls to 900.
    if (x < left)
        horizontalScrollBar()->setValue(static_cast<int>(std::max<qint64>(0, x - room / 4)));
    else if (right > left + room)
        horizontalScrollBar()->setValue(static_cast<int>(std::min<qint64>(right - room, INT_MAX)));
}

void CodeView::ensureVisible(Position pos) {
    ensureVisibleAt(byteOf(pos));
}

QPoint CodeView::caretPoint(std::size_t at) const {
    const Position pos = positionOf(at);
    // The content x less the scroll, plus the margin.
    const auto x = static_cast<int>(xAt(pos.line, pos.column) / kUnit - scrollX()) + kMargin;
    const int y = kMargin + (static_cast<int>(pos.line) - firstVisibleLine()) * m_lineHeight;
    return {x, y};
}

QRect CodeView::characterRect(Position pos) const {
    const std::size_t at = byteOf(pos);
    const QPoint p = caretPoint(at);
    const std::size_t next = at < lineEnd(lineOf(at)) ? nextChar(at) : at;
    // A line end, which has no width, gets a rectangle one pixel wide.
    const auto w = static_cast<int>(
        std::max<Fixed>(widthOf(m_text.data() + at, m_text.data() + next), kUnit) / kUnit);
    return {p, QSize(w, m_lineHeight)};
}

CodeView::Position CodeView::positionAtPoint(QPoint point) const {
    // Points above the top margin give a row below zero, so a drag above the view reaches the
    // lines before the first one shown.
    const int row = point.y() < kMargin ? -1 - (kMargin - point.y()) / m_lineHeight
                                        : (point.y() - kMargin) / m_lineHeight;
    // The line is clamped into the text.
    const qint64 line =
        std::clamp<qint64>(qint64(firstVisibleLine()) + row, 0, qint64(m_starts.size()) - 1);
    const Fixed x = static_cast<Fixed>((point.x() - kMargin + scrollX()) * kUnit);
    const auto l = static_cast<std::size_t>(line);
    return {l, columnAtX(l, x, nullptr, true)};
}

// Scrolling only needs a repaint, because painting works out every position from the scroll bars.
void CodeView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

void CodeView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // The find field follows the viewport's top-right corner.
    placeFindField();
}

CodeView::Fixed CodeView::drawRun(QPainter& painter, const char* from, const char* to, Fixed x,
                                  Fixed left, int baseline) const {
    QString run;
    Fixed runX = x;
    const auto flush = [&] {
        if (!run.isEmpty())
            painter.drawText(QPointF(double(runX - left) / kUnit + kMargin, baseline), run);
        run.clear();
    };
    const char* p = from;
    while (p < to) {
        const auto b = static_cast<unsigned char>(*p);
        // Printable ASCII is gathered into one run and drawn with a single drawText at the run's
        // start x.
        if (b >= 0x20 && b < 0x7F) {
            if (run.isEmpty())
                runX = x;
            run += QLatin1Char(static_cast<char>(b));
            x += m_ascii[b];
            ++p;
            continue;
        }
        flush();
        // A tab draws nothing and advances by eight spaces.
        if (b == '\t') {
            x += m_ascii[b];
            ++p;
        } else if (b < 0x80) {
            // Other control characters are drawn one by one as their control pictures.
            const QChar picture(b == 0x7F ? 0x2421 : 0x2400 + b);
            painter.drawText(QPointF(double(x - left) / kUnit + kMargin, baseline),
                             QString(picture));
            x += m_ascii[b];
            ++p;
        } else {
            // A character with the marks that go with it, drawn on its own.
            const std::size_t at = static_cast<std::size_t>(p - m_text.data());
            const auto* end = m_text.data() +
                              std::min(nextChar(at), static_cast<std::size_t>(to - m_text.data()));
            // The cluster always advances at least one byte.
            if (end <= p)
                end = p + 1;
            std::size_t n = 0;
            const char32_t c = decode(p, n);
            // C1 controls are drawn as U+FFFD, the way they were measured.
            const QString cluster =
                c >= 0x80 && c <= 0x9F
                    ? QString(QChar(kReplacement))
                    : fromUtf8(std::string_view(p, static_cast<std::size_t>(end - p)));
            painter.drawText(QPointF(double(x - left) / kUnit + kMargin, baseline), cluster);
            // The cluster advances by the sum of its code points' advances, as widthOf measures
            // it, so drawing and measuring agree.
            x += widthOf(p, end);
            p = end;
        }
    }
    flush();
    return x;
}

void CodeView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setFont(m_drawFont);
    const QPalette& pal = palette();
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const int first = firstVisibleLine();
    // Two rows more than fit cover a row cut off at the bottom.
    const int rows = viewport()->height() / m_lineHeight + 2;
    // The view's left and right edges, in content units.
    const Fixed left = static_cast<Fixed>(scrollX()) * kUnit;
    const Fixed right = left + static_cast<Fixed>(viewport()->width()) * kUnit;
    const std::size_t selFrom = selectionStart();
    const std::size_t selTo = selectionEnd();
    const Fixed lineEndWidth = m_ascii[int(' ')];
    for (int row = 0; row < rows; ++row) {
        const auto line = static_cast<std::size_t>(first + row);
        if (line >= m_starts.size())
            break;
        const int top = kMargin + row * m_lineHeight;
        const int baseline = top + m_ascent;
        const std::size_t start = lineStart(line);
        const std::size_t end = lineEnd(line);
        Fixed x = 0;
        // Each line is drawn from the character at the view's left edge, at that character's x, so
        // text scrolled off to the left costs nothing.
        const std::size_t firstColumn = columnAtX(line, left, &x, false);
        const std::size_t from = start + firstColumn;
        // The selected part of the line, and its line end when the selection goes on past it.
        std::size_t a = std::clamp(selFrom, start, end);
        std::size_t b = std::clamp(selTo, start, end);
        const bool selectedEnd = selFrom <= end && selTo > end;
        if (selFrom < selTo && (a < b || selectedEnd)) {
            const Fixed xa = xAt(line, a - start);
            // A selected line end is shown as one space's width.
            const Fixed xb = xAt(line, b - start) + (selectedEnd ? lineEndWidth : 0);
            // The fill is clamped to one pixel left of the view and to its right edge.
            const double l = std::max<double>(double(xa - left) / kUnit, -1) + kMargin;
            const double r =
                std::min<double>(double(xb - left) / kUnit, viewport()->width()) + kMargin;
            painter.fillRect(QRectF(l, top, r - l, m_lineHeight),
                             pal.brush(group, QPalette::Highlight));
        }
        // The text from the first character in view to the last, in up to three runs.
        const std::size_t runs[4] = {from, std::max(from, a), std::max(from, b), end};
        for (int i = 0; i < 3 && x <= right; ++i) {
            std::size_t p = runs[i];
            const std::size_t q = std::max(p, runs[i + 1]);
            // The middle run, the selected one, uses the highlighted-text colour.
            painter.setPen(pal.color(group, i == 1 ? QPalette::HighlightedText : QPalette::Text));
            // Draw in pieces so that a long line stops where the view ends.
            while (p < q && x <= right) {
                // Pieces of about 256 bytes, grown so as not to split a character or part it from
                // its marks.
                std::size_t piece = std::min(q, p + 256);
                while (piece < q && isContinuation(static_cast<unsigned char>(m_text[piece])))
                    ++piece;
                // Keep a character's marks with it.
                while (piece < q) {
                    std::size_t n = 0;
                    const char32_t c = decode(m_text.data() + piece, n);
                    if (!extendsCluster(c) && c != kZeroWidthJoiner)
                        break;
                    piece += n;
                }
                x = drawRun(painter, m_text.data() + p, m_text.data() + piece, x, left, baseline);
                p = piece;
            }
        }
    }
    // The caret.
    if (hasFocus() && m_caretOn) {
        const QPoint c = caretPoint(m_cursor);
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
        // The caret is drawn only when its row is at least partly in view.
        if (c.y() + m_lineHeight > 0 && c.y() < viewport()->height())
            painter.fillRect(QRect(c.x(), c.y(), width, m_lineHeight),
                             pal.color(group, QPalette::Text));
    }
}

bool CodeView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The keys the view uses are its own, not the window's shortcuts'.
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Accepting the override sends these keys to keyPressEvent instead of the window's
        // actions. A key the view handles that is left off this list is taken by a window shortcut
        // first.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
            key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo) ||
            key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::Find) || key->matches(QKeySequence::FindNext) ||
            key->matches(QKeySequence::FindPrevious) ||
            key->matches(QKeySequence::DeleteStartOfWord) ||
            key->matches(QKeySequence::DeleteEndOfWord) ||
            (key->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
            key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Left ||
            key->key() == Qt::Key_Right || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
            key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace ||
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (!key->text().isEmpty() && key->text().at(0).isPrint() &&
             !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Paint: {
        const bool done = QAbstractScrollArea::event(event);
        // The frame is painted on the widget itself, after the scroll area has painted, so it
        // surrounds the viewport.
        if (hasFocus()) {
            // The keyboard focus shows as a frame in the highlight colour.
            QPainter painter(this);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return done;
    }
    default:
        break;
    }
    return QAbstractScrollArea::event(event);
}

void CodeView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureFont();
        // A new font changes every advance, so marks, widths and the scroll range are made again.
        m_marks.clear();
        measureAllLines();
        updateScrollBars();
        viewport()->update();
    }
}

void CodeView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    // The widget repaints for its focus frame and the viewport for the caret.
    update();
    viewport()->update();
}

void CodeView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    update();
    viewport()->update();
}

void CodeView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_blink.timerId()) {
        m_caretOn = !m_caretOn;
        const QPoint c = caretPoint(m_cursor);
        // A blink repaints only a narrow strip around the caret.
        viewport()->update(QRect(c.x() - 1, c.y(), 4, m_lineHeight));
    } else if (event->timerId() == m_dragScroll.timerId()) {
        // While a drag stays outside the view, each tick moves the caret toward the mouse, and
        // ensureVisibleAt scrolls the view after it.
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        const Position pos = positionAtPoint(point);
        moveCursor(byteOf(pos), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// ----------------------------------------------------------------------------------------------
// Keys.

bool CodeView::handleMoveKey(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        int what;
    };
    enum { Left, Right, WordLeft, WordRight, Up, Down, PageUp, PageDown, Home, End, Top, Bottom };
    // Each entry pairs a move with its selecting form; the first entry whose key matches wins.
    // Block starts and ends act as line starts and ends.
    static const Move moves[] = {
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Left},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Right},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, WordLeft},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, WordRight},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Up},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Down},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, PageUp},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, PageDown},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Home},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, End},
        {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, Home},
        {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, End},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Top},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Bottom},
    };
    for (const Move& m : moves) {
        const bool select = event->matches(m.select);
        if (!select && !event->matches(m.move))
            continue;
        const Position pos = positionOf(m_cursor);
        std::size_t to = m_cursor;
        bool keepX = false;
        switch (m.what) {
        case Left:
            // Left or Right without Shift collapses a selection to its start or end instead of
            // moving.
            to = hasSelection() && !select ? selectionStart() : previousChar(m_cursor);
            break;
        case Right:
            to = hasSelection() && !select ? selectionEnd() : nextChar(m_cursor);
            break;
        case WordLeft:
            to = previousWord(m_cursor);
            break;
        case WordRight:
            to = nextWord(m_cursor);
            break;
        case Up:
        case Down:
        case PageUp:
        case PageDown: {
            const qint64 step = m.what == Up       ? -1
                                : m.what == Down   ? 1
                                : m.what == PageUp ? -qint64(visibleLines())
                                                   : qint64(visibleLines());
            // The x of the first vertical move is kept, so passing through short lines returns to
            // the same column; keepX makes moveCursor keep it.
            if (m_preferredX < 0)
                m_preferredX = xAt(pos.line, pos.column);
            const qint64 target = qint64(pos.line) + step;
            // Going above the first line goes to the start of the text, and going below the last
            // goes to its end.
            if (target < 0) {
                to = 0;
            } else if (target >= qint64(m_starts.size())) {
                to = m_text.size() - kLineEnd;
            } else {
                const auto line = static_cast<std::size_t>(target);
                to = lineStart(line) + columnAtX(line, m_preferredX, nullptr, true);
                keepX = true;
            }
            if (m.what == PageUp || m.what == PageDown)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + int(step));
            break;
        }
        case Home:
            to = lineStart(pos.line);
            break;
        case End:
            to = lineEnd(pos.line);
            break;
        case Top:
            to = 0;
            break;
        case Bottom:
            to = m_text.size() - kLineEnd;
            break;
        }
        moveCursor(to, select, keepX);
        // A selection made with the keys goes to the selection clipboard.
        if (select)
            toSelectionClipboard();
        return true;
    }
    return false;
}

bool CodeView::handleEditKey(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo) ||
               (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        // Ctrl+Y redoes as well as the platform's Redo key.
        redo();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Find)) {
        openFind();
    } else if (event->matches(QKeySequence::FindNext) ||
               event->matches(QKeySequence::FindPrevious)) {
        // FindNext or FindPrevious with nothing to find opens the field.
        if (m_findField->text().isEmpty())
            openFind();
        else
            find(m_findField->text(), event->matches(QKeySequence::FindPrevious));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (hasSelection())
            deleteRange(selectionStart(), selectionEnd());
        else
            deleteRange(previousWord(m_cursor), m_cursor);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        if (hasSelection())
            deleteRange(selectionStart(), selectionEnd());
        else
            deleteRange(m_cursor, nextWord(m_cursor));
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // Backspace removes one code point, so a character's marks go one at a time; Delete
        // removes the whole character with its marks. Backspace is taken only with no modifier but
        // Shift or keypad.
        if (hasSelection())
            deleteRange(selectionStart(), selectionEnd());
        else
            replace(previousCodePoint(m_cursor), m_cursor, {}, EditKind::Backspace);
    } else if (event->matches(QKeySequence::Delete)) {
        if (hasSelection())
            deleteRange(selectionStart(), selectionEnd());
        else
            replace(m_cursor, nextChar(m_cursor), {}, EditKind::Delete);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A line break is an undo step of its own.
        replace(selectionStart(), selectionEnd(), "\r\n", EditKind::Other);
    } else {
        return false;
    }
    return true;
}

void CodeView::keyPressEvent(QKeyEvent* event) {
    if (handleMoveKey(event) || handleEditKey(event)) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const QString text = event->text();
    // Format characters and surrogate halves count as printable, so such text from the keyboard is
    // inserted.
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isPrint() || c.category() == QChar::Other_Format || c.isSurrogate();
    });
    // Tab and Backtab are left for focus changes, and Alt is let through only together with the
    // group switch, so Alt shortcuts stay shortcuts.
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab && printable &&
        !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
        (!(mods & Qt::AltModifier) || (mods & Qt::GroupSwitchModifier))) {
        insertTyped(text);
        event->accept();
        return;
    }
    // Ignored keys go on to the parent.
    event->ignore();
}

void CodeView::inputMethodEvent(QInputMethodEvent* event) {
    // Committed text is typed over the selection; with an empty commit and a replacement length,
    // the selection is deleted.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        insertTyped(event->commitString());
    event->accept();
}

QVariant CodeView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(viewport()->mapTo(this, caretPoint(m_cursor)), QSize(1, m_lineHeight));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection: {
        // The caret's line, or a part of it around the caret for a long one.
        const std::size_t line = lineOf(m_cursor);
        // Up to 512 bytes on each side of the caret within its line, both ends moved to character
        // starts; positions are counted in UTF-16 units from the window's start.
        const std::size_t from = std::max(lineStart(line), m_cursor > 512 ? m_cursor - 512 : 0);
        const std::size_t to = std::min(lineEnd(line), m_cursor + 512);
        std::size_t a = from;
        while (a < m_cursor && isContinuation(static_cast<unsigned char>(m_text[a])))
            ++a;
        std::size_t b = to;
        while (b > m_cursor && b < lineEnd(line) &&
               isContinuation(static_cast<unsigned char>(m_text[b])))
            --b;
        if (query == Qt::ImSurroundingText)
            return plainText(a, b);
        if (query == Qt::ImCurrentSelection)
            return selectedText();
        // The anchor is clamped into the window, since the selection may reach beyond it.
        const std::size_t at =
            query == Qt::ImCursorPosition ? m_cursor : std::clamp(m_anchor, a, b);
        return static_cast<int>(utf16Units(m_text.data() + a, at - a));
    }
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ----------------------------------------------------------------------------------------------
// The mouse.

void CodeView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const std::size_t at = byteOf(positionAtPoint(point));
    if (event->button() == Qt::LeftButton) {
        // A third press within the double-click interval of a double click, and near the same
        // point, is a triple click.
        const bool tripleClick =
            m_clicks == 2 &&
            QDateTime::currentMSecsSinceEpoch() - m_doubleClickTime <
                QApplication::doubleClickInterval() &&
            (point - m_clickPoint).manhattanLength() < QApplication::startDragDistance();
        if (tripleClick) {
            const std::size_t line = lineOf(at);
            m_clickFrom = lineStart(line);
            // A triple click selects the line with its line end, up to the next line's start; the
            // last line has none.
            m_clickTo = line + 1 < m_starts.size() ? lineStart(line + 1) : lineEnd(line);
            m_clicks = 3;
            setSelection(m_clickFrom, m_clickTo);
        } else {
            m_clicks = 1;
            // Shift with a click extends the selection from its anchor.
            moveCursor(at, event->modifiers().testFlag(Qt::ShiftModifier));
        }
        m_dragging = true;
        event->accept();
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        // A middle click moves the caret to the click and pastes the selection clipboard there, on
        // platforms that have one.
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        moveCursor(at, false);
        if (!text.isEmpty())
            insertText(text);
        event->accept();
    } else if (event->button() == Qt::RightButton && !hasSelection()) {
        // A right click moves the caret only when there is no selection, so the menu can act on
        // one.
        moveCursor(at, false);
    }
}

void CodeView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    const std::size_t at = byteOf(positionAtPoint(point));
    if (m_clicks >= 2) {
        // Dragging after a double or triple click selects whole words or lines.
        std::size_t from = at;
        std::size_t to = at;
        if (m_clicks == 2) {
            wordAt(at, from, to);
        } else {
            const std::size_t line = lineOf(at);
            from = lineStart(line);
            to = line + 1 < m_starts.size() ? lineStart(line + 1) : lineEnd(line);
        }
        // Dragging before the word or line first clicked anchors at its end, and dragging after it
        // anchors at its start, so the first one stays selected: double-click "foo" in "foo bar"
        // and drag into "bar" to select "foo bar".
        if (from < m_clickFrom)
            setSelection(m_clickTo, from);
        else
            setSelection(m_clickFrom, std::max(to, m_clickTo));
    } else {
        moveCursor(at, true);
    }
    // Outside the viewport a 50 ms timer keeps moving the caret, so the view scrolls while the
    // mouse stands still.
    if (viewport()->rect().contains(point))
        m_dragScroll.stop();
    else if (!m_dragScroll.isActive())
        m_dragScroll.start(50, this);
}

void CodeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_dragScroll.stop();
    // The finished selection goes to the selection clipboard.
    toSelectionClipboard();
}

void CodeView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click of another button acts as a single press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    wordAt(byteOf(positionAtPoint(point)), m_clickFrom, m_clickTo);
    setSelection(m_clickFrom, m_clickTo);
    m_clicks = 2;
    // The time and the point let the next press count as a triple click.
    m_clickPoint = point;
    m_doubleClickTime = QDateTime::currentMSecsSinceEpoch();
    m_dragging = true;
    toSelectionClipboard();
}

void CodeView::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard the menu opens at the caret.
    if (event->reason() == QContextMenuEvent::Keyboard)
        showContextMenu(viewport()->mapToGlobal(caretPoint(m_cursor) + QPoint(0, m_lineHeight)));
    else
        showContextMenu(event->globalPos());
}

void CodeView::showContextMenu(QPoint globalPos) {
    // The menu is made anew each time and deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("CodeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         std::function<void()> action) {
        QAction* a = menu->addAction(text);
        // The shortcuts are shown beside the items; the keys themselves are handled by
        // handleEditKey.
        a->setShortcut(key);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, std::move(action));
        return a;
    };
    const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelection(), [this] { cut(); });
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(), [this] { copy(); });
    add(tr("&Paste"), QKeySequence::Paste, canPaste, [this] { paste(); });
    add(tr("Delete"), QKeySequence::UnknownKey, hasSelection(),
        [this] { deleteRange(selectionStart(), selectionEnd()); });
    menu->addSeparator();
    // Select All is offered only when there is text before the final CR LF.
    add(tr("Select All"), QKeySequence::SelectAll, m_text.size() > kLineEnd,
        [this] { selectAll(); });
    menu->addSeparator();
    add(tr("&Find..."), QKeySequence::Find, true, [this] { openFind(); });
    menu->popup(globalPos);
}

// ----------------------------------------------------------------------------------------------
// Find.

void CodeView::placeFindField() {
    const QRect area = viewport()->geometry();
    // At most 220 pixels wide, 3 pixels in from the viewport's top-right corner.
    const int width = std::min(area.width() - 8, 220);
    const int height = m_findField->sizeHint().height();
    m_findField->setGeometry(area.right() - width - 3, area.top() + 3, width, height);
}

void CodeView::openFind() {
    // A selection within one line and of up to 1000 bytes becomes the text to find.
    if (hasSelection() && lineOf(selectionStart()) == lineOf(selectionEnd()) &&
        selectionEnd() - selectionStart() <= 1000)
        m_findField->setText(selectedText());
    // Typing in the field searches again from the selection's start.
    m_findFrom = selectionStart();
    placeFindField();
    m_findField->show();
    m_findField->raise();
    m_findField->selectAll();
    m_findField->setFocus(Qt::ShortcutFocusReason);
}

void CodeView::closeFind() {
    m_findField->hide();
    setFocus(Qt::OtherFocusReason);
}

bool CodeView::find(const QString& text, bool backward) {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view needle(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    // Empty text, or text with a line break, is never found, since the search runs over bytes in
    // which lines end in CR LF.
    if (needle.empty() || needle.find_first_of("\r\n") != std::string_view::npos)
        return false;
    const std::string_view hay(m_text);
    // Matching folds only ASCII letters; every other byte must be equal.
    const std::boyer_moore_horspool_searcher forward(needle.begin(), needle.end(), FoldedHash{},
                                                     FoldedEqual{});
    std::size_t found = std::string_view::npos;
    if (!backward) {
        // The first match from the selection's end, else from the top.
        for (const std::size_t from : {selectionEnd(), std::size_t{0}}) {
            // The search runs over the whole byte string, final CR LF included.
            const auto it =
                std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), forward);
            if (it != hay.end()) {
                found = static_cast<std::size_t>(it - hay.begin());
                break;
            }
        }
    } else {
        // The reversed needle is run over the reversed text, starting `before` bytes from the
        // front. In "abcab", searching back for "ab" from 5 finds a match at the reversed start,
        // so rend - it is 5 and the match begins at 3.
        const std::string reversed(needle.rbegin(), needle.rend());
        const std::boyer_moore_horspool_searcher back(reversed.begin(), reversed.end(),
                                                      FoldedHash{}, FoldedEqual{});
        // The last match that ends before the selection's start, else from the bottom.
        for (const std::size_t before : {selectionStart(), hay.size()}) {
            const auto rbegin = hay.rbegin() + static_cast<std::ptrdiff_t>(hay.size() - before);
            const auto it = std::search(rbegin, hay.rend(), back);
            if (it != hay.rend()) {
                found = static_cast<std::size_t>(hay.rend() - it) - needle.size();
                break;
            }
        }
    }
    if (found == std::string_view::npos)
        return false;
    setSelection(found, found + needle.size());
    // The anchor is made visible before the caret, so the caret's end wins.
    ensureVisibleAt(m_anchor);
    ensureVisibleAt(m_cursor);
    return true;
}

void CodeView::findFromField(bool again, bool backward) {
    const QString text = m_findField->text();
    bool found = false;
    if (!again) {
        // Typing searches again from where the search began.
        const std::size_t from = std::min(m_findFrom, m_text.size() - kLineEnd);
        setSelection(from, from);
        found = find(text);
    } else {
        found = find(text, backward);
    }
    // The next change typed in the field searches from the match just found.
    if (found)
        m_findFrom = selectionStart();
    QPalette p = m_findField->palette();
    // The field turns pink when the text is not found; empty text is not a failure.
    p.setColor(QPalette::Base,
               found || text.isEmpty() ? palette().color(QPalette::Base) : QColor(255, 200, 200));
    m_findField->setPalette(p);
}

bool CodeView::eventFilter(QObject* watched, QEvent* event) {
    // Escape closes the field and gives the focus back, Enter finds the next match and Shift+Enter
    // the previous one, and every other key goes to the field.
    if (watched == m_findField && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            closeFind();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            findFromField(true, key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
        if (key->matches(QKeySequence::FindNext) || key->matches(QKeySequence::FindPrevious)) {
            findFromField(true, key->matches(QKeySequence::FindPrevious));
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace tarvinex::ui
