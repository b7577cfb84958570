/*
 * The editing widget itself: it keeps the text, caret, selection, undo steps and search in the
 * LineText held in m_text, keeps widths and font measures in m_metrics, and turns keys, mouse,
 * input method, clipboard and menu actions into calls on them. Every path that changes text or
 * caret first takes a Before snapshot, lets m_text change, then refreshes scroll bars and painting
 * and emits only the signals whose state differs from the snapshot. m_text reports each
 * replacement back through replacing and replaced, which keep the measures and the accessible
 * announcements in step. Painting touches only the rows in view and, within a row, only the bytes
 * from the left edge of the view to just past its right edge.
 */
#include "ui/controls/code_view/code_view.h"

#include "model/text_encoding.h"
#include "ui/controls/code_view/code_view_accessible.h"
#include "ui/controls/code_view/find_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <functional>

namespace tarvinex::ui {

namespace {

using EditKind = LineText::EditKind;

// Drawn in place of the C1 control code points U+0080 to U+009F, which have no picture of their
// own.
constexpr char16_t kReplacement = 0xFFFD;

QString fromUtf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Goes through a QByteArray, so the bytes are copied once more into the std::string.
std::string toUtf8(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Clipboard data whose text is made when it is asked for.
class CodeMimeData : public QMimeData {
public:
    // Holds the plain bytes (lines joined by "\n"); the QString is built only when a reader asks
    // for one.
    explicit CodeMimeData(std::string plain) : m_plain(std::move(plain)) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mimeType) const override {
        return mimeType == QLatin1String("text/plain");
    }

protected:
    // A request for a QByteArray gets the UTF-8 bytes as stored; any other type gets them decoded
    // to a QString; any other MIME type gets an empty variant.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType != QLatin1String("text/plain"))
            return {};
        if (type.id() == QMetaType::QByteArray)
            return QByteArray(m_plain.data(), static_cast<qsizetype>(m_plain.size()));
        return fromUtf8(m_plain);
    }

private:
    std::string m_plain;
};

} // namespace

// ----------------------------------------------------------------------------------------------
// Construction and the text.

CodeView::CodeView(QWidget* parent) : QAbstractScrollArea(parent) {
    // A function-local static runs its initialiser once, so the accessible factory is installed by
    // the first view built and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(codeViewAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter); // kept over the window font's hint
    setFont(fixed);
    // From here on m_text calls replacing and replaced on this view for each change it makes.
    m_text.setObserver(this);
    m_metrics.setFont(font());
    m_findBar = new FindBar(this);
    // Sets the ranges for the one empty line the view starts with.
    updateScrollBars();
}

CodeView::~CodeView() = default;

// The four values that decide, after a change, which signals must be sent.
CodeView::Before CodeView::before() const {
    return {m_text.cursor(), m_text.anchor(), m_text.canUndo(), m_text.canRedo()};
}

void CodeView::setLines(std::string bytes) {
    const Before was = before();
    // The old length is worked out only while an assistive client is active; otherwise 0 is passed
    // on to textSet.
    const qsizetype oldLength = QAccessible::isActive() ? plainTextLength() : 0;
    m_text.setLines(std::move(bytes));
    textSet(was, oldLength);
}

void CodeView::setPlainText(std::string_view text) {
    const Before was = before();
    const qsizetype oldLength = QAccessible::isActive() ? plainTextLength() : 0;
    m_text.setPlainText(text);
    textSet(was, oldLength);
}

// The QByteArray lives until the call returns, so the string_view handed on stays valid.
void CodeView::setPlainText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    setPlainText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// Sets the view up after a whole new text: all lines are measured again before the scroll bars,
// whose horizontal range depends on the widest line, and the view goes back to the top left.
// Signals follow the snapshot: undo and redo availability are reported false only when they were
// true before, and cursorPositionChanged only when the caret was not already at 0; e.g. cursor 0
// with anchor 10 gives selectionChanged but no cursorPositionChanged.
void CodeView::textSet(const Before& was, qsizetype oldLength) {
    m_metrics.measureLines();
    m_preferredX = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    announceNewText(this, oldLength);
    Q_EMIT textChanged();
    if (was.canUndo)
        Q_EMIT undoAvailable(false);
    if (was.canRedo)
        Q_EMIT redoAvailable(false);
    if (was.cursor != 0)
        Q_EMIT cursorPositionChanged();
    if (was.cursor != was.anchor)
        Q_EMIT selectionChanged();
}

QString CodeView::plainText(std::size_t from, std::size_t to) const {
    return fromUtf8(m_text.plainBytes(from, to));
}

QString CodeView::toPlainText() const {
    return plainText(0, m_text.end());
}

QString CodeView::selectedText() const {
    return plainText(m_text.selectionStart(), m_text.selectionEnd());
}

// A negative end stands for the end of the text. Each UTF-16 offset becomes a byte through
// byteAtUtf16, so an offset inside a surrogate pair counts from the character's start.
QString CodeView::textBetween(qsizetype start, qsizetype end) const {
    if (end < 0)
        end = plainTextLength();
    if (end <= start)
        return {};
    return plainText(m_text.byteAtUtf16(start), m_text.byteAtUtf16(end));
}

// m_text calls this for each replacement so that m_metrics can bring its line widths and marks up
// to date with the change.
void CodeView::replacing(const LineText::Change& change) {
    m_metrics.replacing(change);
}

// The accessible side is told what bytes at which offset were removed and inserted.
void CodeView::replaced(const LineText::Change& change) {
    announceEdit(this, change.at, change.removed, change.inserted);
}

// ----------------------------------------------------------------------------------------------
// Editing.

void CodeView::edit(std::size_t from, std::size_t to, std::string inserted, EditKind kind) {
    // When m_text.replace reports no change, nothing is repainted and no signal goes out.
    const Before was = before();
    if (!m_text.replace(from, to, std::move(inserted), kind))
        return;
    // The caret shows solid again after each edit instead of staying in an off phase.
    restartBlink();
    edited(was);
}

// Scroll bars come before ensureVisibleAt because the widest line may have changed. The undo and
// redo signals go out only when availability flips: the first edit after setLines sends
// undoAvailable(true), the next ones nothing. caretMoved comes last and compares the snapshot with
// the caret now in m_text.
void CodeView::edited(const Before& was) {
    m_preferredX = -1;
    updateScrollBars();
    ensureVisibleAt(m_text.cursor());
    viewport()->update();
    Q_EMIT textChanged();
    if (was.canUndo != m_text.canUndo())
        Q_EMIT undoAvailable(m_text.canUndo());
    if (was.canRedo != m_text.canRedo())
        Q_EMIT redoAvailable(m_text.canRedo());
    caretMoved(was.cursor, was.anchor);
}

// Nothing is refreshed when m_text had no step to undo.
void CodeView::undo() {
    const Before was = before();
    if (m_text.undo())
        edited(was);
}

void CodeView::redo() {
    const Before was = before();
    if (m_text.redo())
        edited(was);
}

// The Typing kind lets m_text join a run of typed keys into one undo step; normalized brings the
// text to the stored form before it goes in.
void CodeView::insertTyped(const QString& text) {
    edit(m_text.selectionStart(), m_text.selectionEnd(), LineText::normalized(toUtf8(text)),
         EditKind::Typing);
}

// The Other kind keeps each call a step of its own, so a paste is undone in one go and never joins
// typing.
void CodeView::insertText(const QString& text) {
    edit(m_text.selectionStart(), m_text.selectionEnd(), LineText::normalized(toUtf8(text)),
         EditKind::Other);
}

void CodeView::deleteRange(std::size_t from, std::size_t to) {
    edit(from, to, {}, EditKind::Other);
}

// A select-all also goes to the X selection, as a mouse selection does.
void CodeView::selectAll() {
    setSelection(0, m_text.end());
    toSelectionClipboard();
}

// QClipboard takes ownership of the QMimeData; only the plain bytes are made here, the QString
// when a reader asks.
void CodeView::copy() const {
    if (hasSelection())
        QGuiApplication::clipboard()->setMimeData(
            new CodeMimeData(m_text.plainBytes(m_text.selectionStart(), m_text.selectionEnd())));
}

void CodeView::cut() {
    if (!hasSelection())
        return;
    // The copy must come first: the deletion empties the selection it reads.
    copy();
    deleteRange(m_text.selectionStart(), m_text.selectionEnd());
}

void CodeView::paste() {
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard makes no edit, so no empty undo step is recorded.
    if (!text.isEmpty())
        insertText(text);
}

void CodeView::toSelectionClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With no selection the X selection keeps what it held, as it does on platforms that have
    // none.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setMimeData(
            new CodeMimeData(m_text.plainBytes(m_text.selectionStart(), m_text.selectionEnd())),
            QClipboard::Selection);
}

// ----------------------------------------------------------------------------------------------
// The caret.

void CodeView::setCursorPosition(Position pos, bool select) {
    // byteOf clamps the position to the text and to the start of a character.
    moveCursor(m_text.byteOf(pos), select);
}

// Without `select` the anchor goes with the caret and the selection collapses. Only the vertical
// moves pass keepPreferredX, so a run of Up and Down keeps the x they started from.
void CodeView::moveCursor(std::size_t to, bool select, bool keepPreferredX) {
    setSelection(select ? m_text.anchor() : to, to);
    if (!keepPreferredX)
        m_preferredX = -1;
}

// Every change of caret or selection goes through here: it scrolls the caret into view and
// restarts the blink, repaints only when something moved, and leaves signals to caretMoved.
void CodeView::setSelection(std::size_t anchor, std::size_t cursor) {
    const std::size_t oldCursor = m_text.cursor();
    const std::size_t oldAnchor = m_text.anchor();
    m_text.select(anchor, cursor);
    ensureVisibleAt(cursor);
    restartBlink();
    if (oldCursor != cursor || oldAnchor != anchor)
        viewport()->update();
    caretMoved(oldCursor, oldAnchor);
}

void CodeView::caretMoved(std::size_t oldCursor, std::size_t oldAnchor) {
    // A selection counts as moved when there was or is one and its bounds differ. Example: cursor
    // 3 with anchor 7 becoming cursor 7 with anchor 3 keeps the bounds 3..7, so only
    // cursorPositionChanged is sent; 5/5 becoming 5/5 sends nothing.
    const bool selectionMoved = (oldCursor != oldAnchor || hasSelection()) &&
                                (std::min(oldCursor, oldAnchor) != m_text.selectionStart() ||
                                 std::max(oldCursor, oldAnchor) != m_text.selectionEnd());
    if (oldCursor != m_text.cursor() || selectionMoved)
        announceCaret(this, oldCursor, oldAnchor);
    if (oldCursor != m_text.cursor())
        Q_EMIT cursorPositionChanged();
    if (selectionMoved)
        Q_EMIT selectionChanged();
}

// cursorFlashTime is a whole on-and-off cycle, so the caret toggles every half of it; a period of
// 0 or less, or no focus, stops the timer with the caret left on.
void CodeView::restartBlink() {
    m_caretOn = true;
    const int period = QApplication::cursorFlashTime();
    if (hasFocus() && period > 0)
        m_blink.start(period / 2, this);
    else
        m_blink.stop();
}

// ----------------------------------------------------------------------------------------------
// Scrolling and drawing.

int CodeView::visibleLines() const {
    // Whole rows that fit under the top margin, never fewer than one: a 404-pixel view with
    // 20-pixel lines gives (404 - 4) / 20 = 20.
    return std::max(1, (viewport()->height() - kMargin) / m_metrics.lineHeight());
}

// The vertical scroll bar counts lines, so its value is the first line drawn.
int CodeView::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

double CodeView::scrollX() const {
    return horizontalScrollBar()->value();
}

// The vertical range ends where the last page starts with the last line in view, and the line
// count is held to INT_MAX for the int scroll bar. The horizontal range is in pixels: the widest
// line rounded up from 1/64 pixel, both margins and the caret. Example: a width of 6400 (100 px),
// margins 8 and caret 1 give 109, so an 80-pixel view gets the range 0 to 29.
void CodeView::updateScrollBars() {
    const int lines = static_cast<int>(std::min<std::size_t>(m_text.lineCount(), INT_MAX));
    const int page = visibleLines();
    verticalScrollBar()->setRange(0, std::max(0, lines - page));
    verticalScrollBar()->setPageStep(page);
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const qint64 width = (m_metrics.maxLineWidth() + kUnit - 1) / kUnit + 2 * kMargin + caretWidth;
    const int view = viewport()->width();
    horizontalScrollBar()->setRange(0,
                                    static_cast<int>(std::clamp<qint64>(width - view, 0, INT_MAX)));
    horizontalScrollBar()->setPageStep(view);
}

// Scrolls as little as needed vertically. Sideways, a caret left of the view puts it a quarter of
// the room in from the left edge, and one past the right edge puts it at the right edge. Example:
// room 400, caret at 1000 with the view at 1200 scrolls to 900.
void CodeView::ensureVisibleAt(std::size_t at) {
    const Position pos = m_text.positionOf(at);
    const int line = static_cast<int>(pos.line);
    const int first = firstVisibleLine();
    const int page = visibleLines();
    if (line < first)
        verticalScrollBar()->setValue(line);
    else if (line >= first + page)
        verticalScrollBar()->setValue(line - page + 1);
    const Fixed caretX = m_metrics.xAt(pos.line, pos.column);
    const qint64 x = caretX / kUnit;
    const qint64 right = (caretX + kUnit - 1) / kUnit;
    const qint64 left = horizontalScrollBar()->value();
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const qint64 room = viewport()->width() - 2 * kMargin - caretWidth;
    if (x < left)
        horizontalScrollBar()->setValue(static_cast<int>(std::max<qint64>(0, x - room / 4)));
    else if (right > left + room)
        horizontalScrollBar()->setValue(static_cast<int>(std::min<qint64>(right - room, INT_MAX)));
}

void CodeView::ensureVisible(Position pos) {
    ensureVisibleAt(m_text.byteOf(pos));
}

// The top left of the caret in viewport coordinates; lines above the view give negative y.
QPoint CodeView::caretPoint(std::size_t at) const {
    const Position pos = m_text.positionOf(at);
    const auto x =
        static_cast<int>(m_metrics.xAt(pos.line, pos.column) / kUnit - scrollX()) + kMargin;
    const int y =
        kMargin + (static_cast<int>(pos.line) - firstVisibleLine()) * m_metrics.lineHeight();
    return {x, y};
}

QRect CodeView::characterRect(Position pos) const {
    const std::size_t at = m_text.byteOf(pos);
    const QPoint p = caretPoint(at);
    // At a line end there is no character to measure, so the width is zero and goes up to the
    // one-pixel minimum below.
    const std::size_t next = at < m_text.lineEnd(m_text.lineOf(at)) ? m_text.nextChar(at) : at;
    const char* const bytes = m_text.bytes().data();
    const auto w = static_cast<int>(
        std::max<Fixed>(m_metrics.widthOf(bytes + at, bytes + next), kUnit) / kUnit);
    return {p, QSize(w, m_metrics.lineHeight())};
}

CodeView::Position CodeView::positionAtPoint(QPoint point) const {
    const int lineHeight = m_metrics.lineHeight();
    // Integer division rounds toward zero, so points above the top margin get their own branch to
    // count rows upward: y = 0 with 20-pixel lines gives row -1, the line above the first one in
    // view, and dragging there selects upward.
    const int row = point.y() < kMargin ? -1 - (kMargin - point.y()) / lineHeight
                                        : (point.y() - kMargin) / lineHeight;
    const qint64 line =
        std::clamp<qint64>(qint64(firstVisibleLine()) + row, 0, qint64(m_text.lineCount()) - 1);
    // x from the line's start in 1/64 pixel, the unit columnAtX works in.
    const Fixed x = static_cast<Fixed>((point.x() - kMargin + scrollX()) * kUnit);
    const auto l = static_cast<std::size_t>(line);
    return {l, m_metrics.columnAtX(l, x, nullptr, true)};
}

// Painting reads the scroll bar values itself, so a scroll only needs a repaint.
void CodeView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

void CodeView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // The find bar keeps its place at the top right of the resized view.
    m_findBar->place();
}

// Draws bytes from `from` to `to` starting at x and returns the x after them. Printable ASCII is
// gathered into one drawText string; any other byte flushes it first, so each piece starts at an x
// the measures gave and columns stay in line with xAt and the caret. A tab only moves x by its
// measured advance; other control bytes show as their Control Pictures (byte b as U+2400 + b, DEL
// as U+2421).
CodeView::Fixed CodeView::drawRun(QPainter& painter, const char* from, const char* to, Fixed x,
                                  Fixed left, int baseline) const {
    const char* const bytes = m_text.bytes().data();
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
        if (b >= 0x20 && b < 0x7F) {
            if (run.isEmpty())
                runX = x;
            run += QLatin1Char(static_cast<char>(b));
            x += m_metrics.asciiAdvance(b);
            ++p;
            continue;
        }
        flush();
        if (b == '\t') {
            x += m_metrics.asciiAdvance(b);
            ++p;
        } else if (b < 0x80) {
            const QChar picture(b == 0x7F ? 0x2421 : 0x2400 + b);
            painter.drawText(QPointF(double(x - left) / kUnit + kMargin, baseline),
                             QString(picture));
            x += m_metrics.asciiAdvance(b);
            ++p;
        } else {
            // A character with the marks that go with it, drawn on its own.
            const auto at = static_cast<std::size_t>(p - bytes);
            // The cluster runs to the next character boundary but not past `to`; if that gives no
            // bytes, one byte is taken so the loop always moves on.
            const auto* end =
                bytes + std::min(m_text.nextChar(at), static_cast<std::size_t>(to - bytes));
            if (end <= p)
                end = p + 1;
            std::size_t n = 0;
            const char32_t c = decodeUtf8(p, n);
            const QString cluster =
                c >= 0x80 && c <= 0x9F
                    ? QString(QChar(kReplacement))
                    : fromUtf8(std::string_view(p, static_cast<std::size_t>(end - p)));
            painter.drawText(QPointF(double(x - left) / kUnit + kMargin, baseline), cluster);
            // The advance comes from the measures, not from how the font draws the cluster, so the
            // x of what follows matches xAt.
            x += m_metrics.widthOf(p, end);
            p = end;
        }
    }
    flush();
    return x;
}

void CodeView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    painter.setFont(m_metrics.drawFont());
    const QPalette& pal = palette();
    // Disabled, active and inactive windows each draw in their own palette colours.
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const char* const bytes = m_text.bytes().data();
    const int lineHeight = m_metrics.lineHeight();
    const int first = firstVisibleLine();
    // Two rows more than fit whole, for the part-shown row at the bottom and the margin.
    const int rows = viewport()->height() / lineHeight + 2;
    const Fixed left = static_cast<Fixed>(scrollX()) * kUnit;
    const Fixed right = left + static_cast<Fixed>(viewport()->width()) * kUnit;
    const std::size_t selFrom = m_text.selectionStart();
    const std::size_t selTo = m_text.selectionEnd();
    const Fixed lineEndWidth = m_metrics.asciiAdvance(' ');
    for (int row = 0; row < rows; ++row) {
        const auto line = static_cast<std::size_t>(first + row);
        if (line >= m_text.lineCount())
            break;
        const int top = kMargin + row * lineHeight;
        const int baseline = top + m_metrics.ascent();
        const std::size_t start = m_text.lineStart(line);
        const std::size_t end = m_text.lineEnd(line);
        Fixed x = 0;
        // The drawing of a line starts at the character under the left edge of the view, with its
        // x in x, so a long line costs only its part in view.
        const std::size_t firstColumn = m_metrics.columnAtX(line, left, &x, false);
        const std::size_t from = start + firstColumn;
        // The selected part of the line, and its line end when the selection goes on past it.
        std::size_t a = std::clamp(selFrom, start, end);
        std::size_t b = std::clamp(selTo, start, end);
        // The selection takes in this line's end when it goes on past it; the highlight then
        // reaches one space further to show it.
        const bool selectedEnd = selFrom <= end && selTo > end;
        if (selFrom < selTo && (a < b || selectedEnd)) {
            const Fixed xa = m_metrics.xAt(line, a - start);
            const Fixed xb = m_metrics.xAt(line, b - start) + (selectedEnd ? lineEndWidth : 0);
            // The left edge is held at one pixel left of the view so far-off x values do not reach
            // fillRect.
            const double l = std::max<double>(double(xa - left) / kUnit, -1) + kMargin;
            const double r =
                std::min<double>(double(xb - left) / kUnit, viewport()->width()) + kMargin;
            painter.fillRect(QRectF(l, top, r - l, lineHeight),
                             pal.brush(group, QPalette::Highlight));
        }
        // The text from the first character in view to the last, in up to three runs.
        const std::size_t runs[4] = {from, std::max(from, a), std::max(from, b), end};
        for (int i = 0; i < 3 && x <= right; ++i) {
            std::size_t p = runs[i];
            const std::size_t q = std::max(p, runs[i + 1]);
            painter.setPen(pal.color(group, i == 1 ? QPalette::HighlightedText : QPalette::Text));
            // Draw in pieces so that a long line stops where the view ends.
            while (p < q && x <= right) {
                // Pieces of about 256 bytes, moved on to the next character start and past any
                // combining marks or joiner, so a character never splits between two drawText
                // calls.
                std::size_t piece = std::min(q, p + 256);
                while (piece < q && isUtf8Continuation(static_cast<unsigned char>(bytes[piece])))
                    ++piece;
                // Keep a character's marks with it.
                while (piece < q) {
                    std::size_t n = 0;
                    const char32_t c = decodeUtf8(bytes + piece, n);
                    if (!LineText::extendsCluster(c) && c != LineText::kZeroWidthJoiner)
                        break;
                    piece += n;
                }
                x = drawRun(painter, bytes + p, bytes + piece, x, left, baseline);
                p = piece;
            }
        }
    }
    // The caret.
    if (hasFocus() && m_caretOn) {
        const QPoint c = caretPoint(m_text.cursor());
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
        // The caret is drawn only when its row is at least partly in the viewport.
        if (c.y() + lineHeight > 0 && c.y() < viewport()->height())
            painter.fillRect(QRect(c.x(), c.y(), width, lineHeight),
                             pal.color(group, QPalette::Text));
    }
}

bool CodeView::event(QEvent* event) {
    switch (event->type()) {
    // Accepting the override keeps a window shortcut on the same key from taking a key the view
    // handles; printable text without Ctrl, Alt or Meta counts too, so typing never sets off a
    // shortcut.
    case QEvent::ShortcutOverride: {
        // The keys the view uses are its own, not the window's shortcuts'.
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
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
        // The frame is drawn on the widget itself after its own painting, round the viewport.
        const bool done = QAbstractScrollArea::event(event);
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
        // The measures are taken from the new font before the scroll bars, which read the widest
        // line.
        m_metrics.setFont(font());
        m_metrics.measureLines();
        updateScrollBars();
        viewport()->update();
    }
}

void CodeView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    // update() redraws the focus frame, the viewport update the caret.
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
        const QPoint c = caretPoint(m_text.cursor());
        // Only a strip 4 pixels wide from one pixel left of the caret is repainted.
        viewport()->update(QRect(c.x() - 1, c.y(), 4, m_metrics.lineHeight()));
    } else if (event->timerId() == m_dragScroll.timerId()) {
        // Every 50 ms while a drag is outside the view the caret follows the pointer;
        // positionAtPoint gives lines beyond the view, so each tick scrolls on.
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        moveCursor(m_text.byteOf(positionAtPoint(point)), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// ----------------------------------------------------------------------------------------------
// Keys.

bool CodeView::handleMoveKey(QKeyEvent* event) {
    // Each move is found by its standard key pair, the select sequence being checked first; block
    // start and end act as line start and end.
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        int what;
    };
    enum { Left, Right, WordLeft, WordRight, Up, Down, PageUp, PageDown, Home, End, Top, Bottom };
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
        const std::size_t cursor = m_text.cursor();
        const Position pos = m_text.positionOf(cursor);
        std::size_t to = cursor;
        bool keepX = false;
        switch (m.what) {
        case Left:
            // Left or Right without Shift on a selection collapses it to that side instead of
            // stepping a character.
            to = hasSelection() && !select ? m_text.selectionStart() : m_text.previousChar(cursor);
            break;
        case Right:
            to = hasSelection() && !select ? m_text.selectionEnd() : m_text.nextChar(cursor);
            break;
        case WordLeft:
            to = m_text.previousWord(cursor);
            break;
        case WordRight:
            to = m_text.nextWord(cursor);
            break;
        case Up:
        case Down:
        case PageUp:
        case PageDown: {
            const qint64 step = m.what == Up       ? -1
                                : m.what == Down   ? 1
                                : m.what == PageUp ? -qint64(visibleLines())
                                                   : qint64(visibleLines());
            // The x is taken from the caret only on the first of a run of vertical moves: from
            // column 30, Down onto a 5-character line lands at its end, and the next Down onto a
            // long line goes back to column 30.
            if (m_preferredX < 0)
                m_preferredX = m_metrics.xAt(pos.line, pos.column);
            const qint64 target = qint64(pos.line) + step;
            // Moving past the first or last line goes to the start or end of the text, and the
            // kept x is dropped.
            if (target < 0) {
                to = 0;
            } else if (target >= qint64(m_text.lineCount())) {
                to = m_text.end();
            } else {
                const auto line = static_cast<std::size_t>(target);
                to =
                    m_text.lineStart(line) + m_metrics.columnAtX(line, m_preferredX, nullptr, true);
                keepX = true;
            }
            // Page keys also scroll a page, so the caret keeps its row in the view.
            if (m.what == PageUp || m.what == PageDown)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + int(step));
            break;
        }
        case Home:
            to = m_text.lineStart(pos.line);
            break;
        case End:
            to = m_text.lineEnd(pos.line);
            break;
        case Top:
            to = 0;
            break;
        case Bottom:
            to = m_text.end();
            break;
        }
        moveCursor(to, select, keepX);
        // A selection made by keys also goes to the X selection.
        if (select)
            toSelectionClipboard();
        return true;
    }
    return false;
}

bool CodeView::handleEditKey(QKeyEvent* event) {
    const std::size_t cursor = m_text.cursor();
    // With a selection the deletion key removes it as a step of its own; without, it removes the
    // given range with the given kind.
    const auto deleteSelectionOr = [&](std::size_t from, std::size_t to, EditKind kind) {
        if (hasSelection())
            deleteRange(m_text.selectionStart(), m_text.selectionEnd());
        else
            edit(from, to, {}, kind);
    };
    if (event->matches(QKeySequence::Undo)) {
        undo();
    } else if (event->matches(QKeySequence::Redo) ||
               (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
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
        // Find next or previous with an empty find field opens the field instead.
        if (m_findBar->text().isEmpty())
            openFind();
        else
            find(m_findBar->text(), event->matches(QKeySequence::FindPrevious));
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteSelectionOr(m_text.previousWord(cursor), cursor, EditKind::Other);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteSelectionOr(cursor, m_text.nextWord(cursor), EditKind::Other);
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // Backspace removes one code point, not a grapheme: after a letter with a combining accent
        // it takes only the accent. Shift and the keypad flag are allowed with it.
        deleteSelectionOr(m_text.previousCodePoint(cursor), cursor, EditKind::Backspace);
    } else if (event->matches(QKeySequence::Delete)) {
        // Delete removes the whole grapheme after the caret.
        deleteSelectionOr(cursor, m_text.nextChar(cursor), EditKind::Delete);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A line break is an undo step of its own.
        edit(m_text.selectionStart(), m_text.selectionEnd(), "\r\n", EditKind::Other);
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
    // Format characters such as joiners and the halves of a surrogate pair count as typed text
    // too.
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isPrint() || c.category() == QChar::Other_Format || c.isSurrogate();
    });
    // Tab and Backtab are left unhandled so the focus moves on; Alt is taken as typing only with
    // the group switch that AltGr sets.
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab && printable &&
        !(mods & (Qt::ControlModifier | Qt::MetaModifier)) &&
        (!(mods & Qt::AltModifier) || (mods & Qt::GroupSwitchModifier))) {
        insertTyped(text);
        event->accept();
        return;
    }
    // An ignored key goes on to the parent widget.
    event->ignore();
}

void CodeView::inputMethodEvent(QInputMethodEvent* event) {
    // Only the commit string is used; pre-edit text is not shown. An empty commit with a
    // replacement length still replaces the selection with nothing.
    if (!event->commitString().isEmpty() || event->replacementLength() > 0)
        insertTyped(event->commitString());
    event->accept();
}

QVariant CodeView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const std::size_t cursor = m_text.cursor();
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(viewport()->mapTo(this, caretPoint(cursor)), QSize(1, m_metrics.lineHeight()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection: {
        // The caret's line, or a part of it around the caret for a long one.
        const std::string& bytes = m_text.bytes();
        const std::size_t line = m_text.lineOf(cursor);
        const std::size_t lineEnd = m_text.lineEnd(line);
        // Up to 512 bytes either side of the caret, within its line. Example: caret at 2000 in a
        // line from 0 to 5000 gives 1488 to 2512.
        const std::size_t from = std::max(m_text.lineStart(line), cursor > 512 ? cursor - 512 : 0);
        const std::size_t to = std::min(lineEnd, cursor + 512);
        std::size_t a = from;
        // Both ends are moved to the nearest character start toward the caret; the line end is
        // already a boundary, so b is left there.
        while (a < cursor && isUtf8Continuation(static_cast<unsigned char>(bytes[a])))
            ++a;
        std::size_t b = to;
        while (b > cursor && b < lineEnd &&
               isUtf8Continuation(static_cast<unsigned char>(bytes[b])))
            --b;
        if (query == Qt::ImSurroundingText)
            return plainText(a, b);
        if (query == Qt::ImCurrentSelection)
            return selectedText();
        // Positions are counted in UTF-16 units from the window's start; an anchor outside the
        // window is clamped to its edge.
        const std::size_t at =
            query == Qt::ImCursorPosition ? cursor : std::clamp(m_text.anchor(), a, b);
        return static_cast<int>(LineText::utf16Units(bytes.data() + a, at - a));
    }
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ----------------------------------------------------------------------------------------------
// The mouse.

void CodeView::mousePressEvent(QMouseEvent* event) {
    // Every button places by the character boundary nearest the point.
    const QPoint point = event->position().toPoint();
    const std::size_t at = m_text.byteOf(positionAtPoint(point));
    if (event->button() == Qt::LeftButton) {
        // A third click soon after a double click, near it, is a triple click: soon by the
        // events' own clock.
        const bool tripleClick =
            m_clicks == 2 && event->timestamp() >= m_doubleClickTime &&
            event->timestamp() - m_doubleClickTime <
                static_cast<quint64>(QApplication::doubleClickInterval()) &&
            (point - m_clickPoint).manhattanLength() < QApplication::startDragDistance();
        if (tripleClick) {
            m_text.lineAt(at, m_clickFrom, m_clickTo);
            m_clicks = 3;
            setSelection(m_clickFrom, m_clickTo);
        } else {
            m_clicks = 1;
            // Shift+click extends the selection from its anchor.
            moveCursor(at, event->modifiers().testFlag(Qt::ShiftModifier));
        }
        m_dragging = true;
        event->accept();
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        // The middle button pastes the X selection at the clicked point, dropping any selection
        // first.
        moveCursor(at, false);
        if (!text.isEmpty())
            insertText(text);
        event->accept();
    } else if (event->button() == Qt::RightButton && !hasSelection()) {
        moveCursor(at, false);
    }
}

void CodeView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    const std::size_t at = m_text.byteOf(positionAtPoint(point));
    // The double-clicked word (or triple-clicked line) stays selected and grows by whole words or
    // lines. Example: word 10..15 double-clicked, drag to a word at 0..5 gives anchor 15 and caret
    // 0; drag to a word at 20..25 gives anchor 10 and caret 25.
    if (m_clicks >= 2) {
        // Dragging after a double or triple click selects whole words or lines.
        std::size_t from = at;
        std::size_t to = at;
        if (m_clicks == 2)
            m_text.wordAt(at, from, to);
        else
            m_text.lineAt(at, from, to);
        if (from < m_clickFrom)
            setSelection(m_clickTo, from);
        else
            setSelection(m_clickFrom, std::max(to, m_clickTo));
    } else {
        moveCursor(at, true);
    }
    // Outside the view the timer keeps the drag going even when the mouse stops moving.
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
    // A finished mouse selection goes to the X selection.
    toSelectionClipboard();
}

void CodeView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Other buttons treat the second click as an ordinary press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // The second click of a double click selects a word and keeps the time and point a third click
    // must be near to count as a triple click.
    m_text.wordAt(m_text.byteOf(positionAtPoint(point)), m_clickFrom, m_clickTo);
    setSelection(m_clickFrom, m_clickTo);
    m_clicks = 2;
    m_clickPoint = point;
    m_doubleClickTime = event->timestamp();
    m_dragging = true;
    toSelectionClipboard();
}

void CodeView::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard the menu opens at the caret.
    if (event->reason() == QContextMenuEvent::Keyboard)
        showContextMenu(viewport()->mapToGlobal(caretPoint(m_text.cursor()) +
                                                QPoint(0, m_metrics.lineHeight())));
    else
        showContextMenu(event->globalPos());
}

void CodeView::showContextMenu(QPoint globalPos) {
    // The menu deletes itself when it closes.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("CodeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                         std::function<void()> action) {
        QAction* a = menu->addAction(text);
        // The keys are shown for reference; the view's own key handling performs them.
        a->setShortcut(key);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, std::move(action));
        return a;
    };
    // Paste is enabled by the clipboard's text as it is when the menu opens.
    const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
    add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelection(), [this] { cut(); });
    add(tr("&Copy"), QKeySequence::Copy, hasSelection(), [this] { copy(); });
    add(tr("&Paste"), QKeySequence::Paste, canPaste, [this] { paste(); });
    add(tr("Delete"), QKeySequence::UnknownKey, hasSelection(),
        [this] { deleteRange(m_text.selectionStart(), m_text.selectionEnd()); });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !m_text.empty(), [this] { selectAll(); });
    menu->addSeparator();
    add(tr("&Find..."), QKeySequence::Find, true, [this] { openFind(); });
    menu->popup(globalPos);
}

// ----------------------------------------------------------------------------------------------
// Find.

void CodeView::openFind() {
    m_findBar->open();
}

QLineEdit* CodeView::findField() const {
    return m_findBar;
}

bool CodeView::find(const QString& text, bool backward) {
    // The needle is searched as UTF-8 bytes, and m_text.find gives the byte offset of the hit or
    // npos.
    const std::string needle = toUtf8(text);
    const std::size_t found = m_text.find(needle, backward);
    if (found == std::string::npos)
        return false;
    // The anchor goes to the match's start and the caret to its end.
    setSelection(found, found + needle.size());
    // The start is scrolled into view first and the end after, so the end wins when a long match
    // does not fit.
    ensureVisibleAt(m_text.anchor());
    ensureVisibleAt(m_text.cursor());
    return true;
}

} // namespace tarvinex::ui
