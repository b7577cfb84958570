/*
 * Exposes the code view to Qt's accessibility framework as an editable, multi-line text widget.
 * CodeViewAccessible answers the text and editable-text interfaces in UTF-16 offsets, using the
 * view's positionAt and offsetOf to convert between offsets and line/column positions. around and
 * unitAt find the character, word or line at, before or after an offset by scanning the line's
 * UTF-8 bytes. Edits select the range and then insert through the view. The announce functions
 * send Qt's text, selection and caret events for changes and do nothing while no assistive tool is
 * listening.
 */
#include "ui/controls/code_view/code_view_accessible.h"

#include "model/text_encoding.h"
#include "ui/controls/code_view/code_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <cctype>
#include <string>

namespace tarvinex::ui {

namespace {

class CodeViewAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit CodeViewAccessible(CodeView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    CodeView* view() const { return static_cast<CodeView*>(widget()); }

    // Returns this object cast to the requested interface, so Qt's textInterface() and
    // editableTextInterface() lookups reach the overrides below; other interface types go to the
    // base class.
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

    // For the Value role, the whole plain text is returned, so its offsets match every other
    // method here; other roles come from the widget.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return view()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // The view has at most one selection, index 0; with none, both ends stay 0.
        if (index != 0 || !view()->hasSelection())
            return;
        // The anchor may lie after the caret when a selection was made backwards, so the two
        // offsets are ordered with min and max.
        const qsizetype a = view()->offsetOf(view()->anchorPosition());
        const qsizetype c = view()->offsetOf(view()->cursorPosition());
        *start = int(std::min(a, c));
        *end = int(std::max(a, c));
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        // Moving the caret to where it already is, without the extend flag that setSelection
        // passes, leaves no selection behind.
        if (index == 0)
            view()->setCursorPosition(view()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0)
            return;
        // The first move fixes the anchor at start; the second passes true to extend to end, so
        // the caret ends at end.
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
        // The view gives the rectangle in viewport coordinates; Qt expects screen coordinates, so
        // the top left is mapped to global.
        const QRect r = view()->characterRect(view()->positionAt(offset));
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        // Points outside the viewport have no character, and Qt's convention for that is -1.
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return int(view()->offsetOf(view()->positionAtPoint(local)));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // The start is made visible last, so that scroll is the one that takes effect when the
        // whole range can't be shown.
        view()->ensureVisible(view()->positionAt(endIndex));
        view()->ensureVisible(view()->positionAt(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run of one look: the whole text.
        *startOffset = 0;
        *endOffset = characterCount();
        // An offset equal to the length is still valid, because the caret can stand after the last
        // character.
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
        // The range is selected first and the text is then inserted at that selection, so
        // deleteText and insertText both come down to this one path.
        setSelection(0, startOffset, endOffset);
        view()->insertText(text);
    }

private:
    // The unit (character, word, line) at an offset, or the one before or after it.
    QString around(int offset, QAccessible::TextBoundaryType boundary, int step, int* start,
                   int* end) const {
        const int count = characterCount();
        *start = *end = -1;
        // step is -1 for the unit before, 0 for the unit at, and 1 for the unit after the offset.
        if (offset < 0 || offset > count)
            return {};
        // At the end of the text there is no character at or after it, so the answer is an empty
        // range at the end.
        if (offset == count && step >= 0 && boundary == QAccessible::CharBoundary) {
            *start = *end = count;
            return {};
        }
        // With no boundary the whole text is the one unit, so there is nothing before or after it.
        if (boundary == QAccessible::NoBoundary) {
            if (step != 0)
                return {};
            *start = 0;
            *end = count;
            return view()->textBetween(0, count);
        }
        qsizetype from = 0;
        qsizetype to = 0;
        // Example: in "ab cd" at offset 1 with word boundaries, the unit at the offset is [0,2)
        // "ab"; with step 1 it is the unit at 2, which is [2,3) " ".
        unitAt(offset, boundary, from, to);
        if (step < 0) {
            // The unit before is the one holding the offset just before this unit; there is none
            // when this unit starts the text.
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
        // Character units are measured in UTF-16 offsets, so a four-byte UTF-8 character spans two
        // offsets after offsetOf.
        if (boundary == QAccessible::CharBoundary) {
            from = view()->offsetOf(pos);
            // A column at or past the line's bytes is the line end, which counts as the one "\n"
            // unit of the plain text.
            if (pos.column >= line.size()) {
                to = from + 1; // the line end
                return;
            }
            std::size_t n = 1;
            while (pos.column + n < line.size() &&
                   isUtf8Continuation(static_cast<unsigned char>(line[pos.column + n])))
                ++n;
            to = view()->offsetOf({pos.line, pos.column + n});
            // Guarantees a non-empty unit, so stepping forward from `to` always advances.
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
                // Bytes of 0x80 and above count as letters, so a word runs through non-ASCII text.
                return (b >= 0x80 || std::isalnum(b) || b == '_') ? 1 : 2;
            };
            std::size_t a = pos.column;
            std::size_t b = pos.column;
            // On an empty line a and b stay at the position's column, which gives an empty unit.
            if (!line.empty()) {
                // A position at the line end takes the word of the last byte.
                if (a >= line.size())
                    a = b = line.size() - 1;
                const int k = kind(line[a]);
                while (a > 0 && kind(line[a - 1]) == k)
                    --a;
                while (b < line.size() && kind(line[b]) == k)
                    ++b;
                // Moves `a` off continuation bytes, so the unit starts at a character's first
                // byte.
                while (a > 0 && isUtf8Continuation(static_cast<unsigned char>(line[a])))
                    --a;
            }
            from = view()->offsetOf({pos.line, a});
            to = view()->offsetOf({pos.line, b});
            return;
        }
        // Sentences, paragraphs and lines: the line, with its line end when one follows.
        from = view()->offsetOf({pos.line, 0});
        to = view()->offsetOf({pos.line, line.size()});
        // The last line has no line end after it, so nothing is added for it.
        if (pos.line + 1 < view()->lineCount())
            ++to;
    }
};

QString fromUtf8(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Bytes of the text as plain text: line ends as "\n".
QString plain(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        if (c != '\r')
            out += c;
    }
    return fromUtf8(out);
}

} // namespace

QAccessibleInterface* codeViewAccessibleFactory(const QString& key, QObject* object) {
    // The key is the class name Qt passes; any other object gets null, which leaves it to other
    // factories or the default interface.
    if (key == QLatin1String("tarvinex::ui::CodeView") && object && object->isWidgetType())
        return new CodeViewAccessible(static_cast<CodeView*>(object));
    return nullptr;
}

void announceNewText(CodeView* view, qsizetype oldLength) {
    if (!QAccessible::isActive())
        return;
    // The event removes a string of oldLength spaces from offset 0, so the removed range has the
    // old length, and it inserts the whole new plain text.
    QAccessibleTextUpdateEvent event(view, 0, QString(oldLength, u' '), view->toPlainText());
    QAccessible::updateAccessibility(&event);
}

void announceEdit(CodeView* view, std::size_t at, std::string_view removed,
                  std::string_view inserted) {
    if (!QAccessible::isActive())
        return;
    // at is a byte offset into the text; utf16Before turns it into the UTF-16 offset that
    // assistive tools use.
    const auto position = static_cast<int>(view->text().utf16Before(at));
    // A pure insertion or a pure removal gets its own event type; a change that does both is sent
    // as one update.
    if (removed.empty()) {
        QAccessibleTextInsertEvent event(view, position, plain(inserted));
        QAccessible::updateAccessibility(&event);
    } else if (inserted.empty()) {
        QAccessibleTextRemoveEvent event(view, position, plain(removed));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(view, position, plain(removed), plain(inserted));
        QAccessible::updateAccessibility(&event);
    }
}

void announceCaret(CodeView* view, std::size_t oldCursor, std::size_t oldAnchor) {
    if (!QAccessible::isActive())
        return;
    const LineText& text = view->text();
    const auto cursor = static_cast<int>(text.utf16Before(text.cursor()));
    // A selection event is also sent when the selection was there before, so that clearing a
    // selection is reported too.
    if (text.hasSelection() || oldCursor != oldAnchor) {
        QAccessibleTextSelectionEvent event(
            view, static_cast<int>(text.utf16Before(text.selectionStart())),
            static_cast<int>(text.utf16Before(text.selectionEnd())));
        event.setCursorPosition(cursor);
        QAccessible::updateAccessibility(&event);
    }
    // A caret event is sent only when the caret actually moved.
    if (oldCursor != text.cursor()) {
        QAccessibleTextCursorEvent event(view, cursor);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace tarvinex::ui
