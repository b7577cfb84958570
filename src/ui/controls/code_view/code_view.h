#pragma once

#include "model/line_text.h"
#include "ui/controls/code_view/line_metrics.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <cstddef>
#include <string>
#include <string_view>

class QLineEdit;

namespace tarvinex::ui {

class FindBar;

// The code memo of page 5: a plain-text editor made for generated pages of any size.
//
// The text and its edits are a LineText (model/line_text.h): UTF-8 with every line followed by
// CR LF, line starts beside it, undo. Their lengths across the view are LineMetrics': only the
// lines in view are drawn. The view paints, keeps the caret in sight, and turns keys, the mouse
// and the input method into steps and edits of the text; its accessible interface
// (code_view_accessible.h) and its find field (find_bar.h) are files of their own.
//
// The text shows in the system's fixed-width font, as code views do (a font set later stands).
// Lines are never wrapped: a long line scrolls sideways. A tab is as wide as eight spaces wherever
// it stands, and other control characters show as their Unicode pictures (U+2400...). Text runs
// left to right as stored (no bidirectional reordering).
//
// What a user can do: place the caret and select with the mouse (click, drag, double-click for a
// word, triple-click for a line, Shift+click) and the keyboard (arrows, Home/End, Ctrl+Home/End,
// PgUp/PgDn, Ctrl+Left/Right, with Shift to select; Ctrl+A); type, Enter, Backspace, Delete,
// Ctrl+Backspace/Ctrl+Delete for a word; cut, copy and paste through the clipboard (a selection
// also goes to the X selection where there is one, and the middle button pastes it); undo and
// redo every edit (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y), typing in a row being one step; the context
// menu; and find by typing (Ctrl+F; F3 and Shift+F3 go on from the view too). Searches ignore
// the case of ASCII letters. Tab moves the focus on, as it does in a dialog.
//
// Positions in this interface are (line, byte column) pairs; the accessible interface speaks in
// UTF-16 offsets into toPlainText().
class CodeView : public QAbstractScrollArea, private LineText::Observer {
    Q_OBJECT

public:
    using Position = LineText::Position;

    static constexpr std::size_t kEditRoom = LineText::kEditRoom;

    explicit CodeView(QWidget* parent = nullptr);
    ~CodeView() override;

    // Replaces the text and clears the undo steps; the caret goes to the start. `bytes` holds
    // every line followed by CR LF (a missing one after the last line is added): what
    // GeneratedCode::toFileBytes() gives. Such bytes are kept as they come, without another copy.
    void setLines(std::string bytes);
    // The same for text whose lines are separated by "\n" (a final "\n" ends with an empty line,
    // as in QPlainTextEdit).
    void setPlainText(std::string_view text);
    void setPlainText(const QString& text);
    void clear() { setLines({}); }

    const LineText& text() const { return m_text; }
    // Every line followed by CR LF.
    std::string_view lineBytes() const { return m_text.bytes(); }
    std::size_t lineCount() const { return m_text.lineCount(); }
    // A line's bytes, without its line end.
    std::string_view line(std::size_t index) const { return m_text.line(index); }
    // The lines joined by "\n", as QPlainTextEdit::toPlainText gives them.
    QString toPlainText() const;
    // Its length in UTF-16 code units, found without building it.
    qsizetype plainTextLength() const { return m_text.plainLength(); }

    // The caret, and the other end of the selection (the caret itself when nothing is selected).
    Position cursorPosition() const { return m_text.positionOf(m_text.cursor()); }
    Position anchorPosition() const { return m_text.positionOf(m_text.anchor()); }
    // Puts the caret at `pos` (clamped to the text, moved back to the start of a character),
    // keeping the anchor where it is when `select`, and shows it.
    void setCursorPosition(Position pos, bool select = false);
    bool hasSelection() const { return m_text.hasSelection(); }
    QString selectedText() const; // lines joined by "\n"
    void selectAll();

    // Replaces the selection by `text` as one undo step, as typing or pasting does.
    void insertText(const QString& text);
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();
    bool isUndoAvailable() const { return m_text.canUndo(); }
    bool isRedoAvailable() const { return m_text.canRedo(); }

    // Opens the find field, with the selection (when it is part of one line) as its text.
    void openFind();
    // Selects the next (or previous) match of `text` after (or before) the selection, wrapping
    // round the text, and shows it. False when the text has none.
    bool find(const QString& text, bool backward = false);
    QLineEdit* findField() const;

    // UTF-16 offsets into toPlainText(), for the accessible interface. An offset within a
    // character (between the halves of a surrogate pair) counts as the character's start.
    qsizetype offsetOf(Position pos) const { return m_text.utf16Before(m_text.byteOf(pos)); }
    Position positionAt(qsizetype offset) const {
        return m_text.positionOf(m_text.byteAtUtf16(offset));
    }
    // The plain text between two offsets.
    QString textBetween(qsizetype start, qsizetype end) const;
    // Where the character at `pos` is drawn, in view coordinates, and the position nearest a
    // point of the view.
    QRect characterRect(Position pos) const;
    Position positionAtPoint(QPoint viewPoint) const;
    void ensureVisible(Position pos);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();
    void undoAvailable(bool available);
    void redoAvailable(bool available);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Fixed = LineMetrics::Fixed;
    static constexpr Fixed kUnit = LineMetrics::kUnit;
    static constexpr int kMargin = 4;

    // What an edit or a new text may change, for telling of it afterwards.
    struct Before {
        std::size_t cursor;
        std::size_t anchor;
        bool canUndo;
        bool canRedo;
    };
    Before before() const;

    // The text.
    void textSet(const Before& was, qsizetype oldLength);
    QString plainText(std::size_t from, std::size_t to) const;
    void replacing(const LineText::Change& change) override;
    void replaced(const LineText::Change& change) override;

    // Editing.
    void edit(std::size_t from, std::size_t to, std::string inserted, LineText::EditKind kind);
    void edited(const Before& was);
    void insertTyped(const QString& text);
    void deleteRange(std::size_t from, std::size_t to);

    // The caret.
    void moveCursor(std::size_t to, bool select, bool keepPreferredX = false);
    void setSelection(std::size_t anchor, std::size_t cursor);
    void caretMoved(std::size_t oldCursor, std::size_t oldAnchor);
    bool handleMoveKey(QKeyEvent* event);
    bool handleEditKey(QKeyEvent* event);
    void showContextMenu(QPoint globalPos);
    void restartBlink();
    void toSelectionClipboard() const;

    // Scrolling and drawing.
    Fixed drawRun(QPainter& painter, const char* from, const char* to, Fixed x, Fixed left,
                  int baseline) const;
    int visibleLines() const;
    int firstVisibleLine() const;
    double scrollX() const;
    QPoint caretPoint(std::size_t at) const;
    void updateScrollBars();
    void ensureVisibleAt(std::size_t at);

    LineText m_text;
    LineMetrics m_metrics{m_text};
    Fixed m_preferredX = -1; // the x that Up and Down keep to

    bool m_caretOn = true;
    QBasicTimer m_blink;
    QBasicTimer m_dragScroll;
    bool m_dragging = false;
    int m_clicks = 0; // 2 after a double-click, 3 after a triple-click
    QPoint m_clickPoint;
    quint64 m_doubleClickTime = 0; // the double-click event's timestamp
    std::size_t m_clickFrom = 0;   // the word or line a double or triple click selected
    std::size_t m_clickTo = 0;

    FindBar* m_findBar = nullptr;
};

} // namespace tarvinex::ui
