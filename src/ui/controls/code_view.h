#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QLineEdit;

namespace tarvinex::ui {

// The code memo of page 5: a plain-text editor made for generated pages of any size.
//
// The text is UTF-8 in one std::string in which every line is followed by CR LF (the form of a
// code file), with the byte offset of each line's start beside it; a megabyte-long line or a
// million lines cost their bytes and some 16 bytes a line, and only the lines in view are drawn.
// An empty text is one empty line. Text that comes in is made valid on the way: CR LF, a lone CR
// and a lone LF all end a line, and bytes that are no UTF-8 become U+FFFD.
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
// menu; and find by typing (Ctrl+F: a find field over the top right corner of the view that
// selects the first hit from the caret on as the user types; Enter or F3 the next hit, Shift+Enter
// or Shift+F3 the one before, both wrapping round the text; Escape closes it). Searches ignore
// the case of ASCII letters. Tab moves the focus on, as it does in a dialog.
//
// Positions in this interface are (line, byte column) pairs; the accessible interface speaks in
// UTF-16 offsets into toPlainText().
class CodeView : public QAbstractScrollArea {
    Q_OBJECT

public:
    struct Position {
        std::size_t line = 0;
        std::size_t column = 0; // bytes from the start of the line
        friend bool operator==(const Position&, const Position&) = default;
    };

    // Spare capacity worth leaving in the bytes handed to setLines: the first edits then grow the
    // text in place instead of moving it to a larger buffer.
    static constexpr std::size_t kEditRoom = std::size_t{1} << 16;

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

    // Every line followed by CR LF.
    std::string_view lineBytes() const { return m_text; }
    std::size_t lineCount() const { return m_starts.size(); }
    // A line's bytes, without its line end.
    std::string_view line(std::size_t index) const;
    // The lines joined by "\n", as QPlainTextEdit::toPlainText gives them.
    QString toPlainText() const;
    // Its length in UTF-16 code units, found without building it.
    qsizetype plainTextLength() const;

    // The caret, and the other end of the selection (the caret itself when nothing is selected).
    Position cursorPosition() const { return positionOf(m_cursor); }
    Position anchorPosition() const { return positionOf(m_anchor); }
    // Puts the caret at `pos` (clamped to the text, moved back to the start of a character),
    // keeping the anchor where it is when `select`, and shows it.
    void setCursorPosition(Position pos, bool select = false);
    bool hasSelection() const { return m_cursor != m_anchor; }
    QString selectedText() const; // lines joined by "\n"
    void selectAll();

    // Replaces the selection by `text` as one undo step, as typing or pasting does.
    void insertText(const QString& text);
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();
    bool isUndoAvailable() const { return !m_undo.empty(); }
    bool isRedoAvailable() const { return !m_redo.empty(); }

    // Opens the find field, with the selection (when it is part of one line) as its text.
    void openFind();
    // Selects the next (or previous) match of `text` after (or before) the selection, wrapping
    // round the text, and shows it. False when the text has none.
    bool find(const QString& text, bool backward = false);
    QLineEdit* findField() const { return m_findField; }

    // UTF-16 offsets into toPlainText(), for the accessible interface. An offset within a
    // character (between the halves of a surrogate pair) counts as the character's start.
    qsizetype offsetOf(Position pos) const;
    Position positionAt(qsizetype offset) const;
    // The plain text between two offsets.
    QString textBetween(qsizetype start, qsizetype end) const;
    // Where the character at `pos` is drawn, in view coordinates, and the position nearest a
    // point of the view.
    QRect characterRect(Position pos) const;
    Position positionAtPoint(QPoint viewPoint) const;
    void ensureVisible(Position pos);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // A line end is two bytes in the text and one character in the plain text.
    static constexpr std::size_t kLineEnd = 2;

    // Lengths across the view in 1/64 pixel, as the font engine gives advances, so that sums are
    // exact.
    using Fixed = std::int64_t;
    static constexpr Fixed kUnit = 64;

    // What made an undo step, for joining the next one to it.
    enum class EditKind { Other, Typing, Backspace, Delete };
    // One step of undo: the bytes at `at` that were `removed` became `inserted`.
    struct Edit {
        std::size_t at = 0;
        std::string removed;
        std::string inserted;
        std::size_t cursorBefore = 0;
        std::size_t anchorBefore = 0;
        EditKind kind = EditKind::Other; // a typed run the next key of its kind joins
    };
    // A point of a long line whose x is known: byte column and x from the line's start.
    struct XMark {
        std::size_t column;
        Fixed x;
    };
    // UTF-16 length of the text before a byte offset, kept every kU16Step bytes.
    static constexpr std::size_t kU16Step = std::size_t{1} << 16;
    // A long line keeps an x every kMarkStep bytes.
    static constexpr std::size_t kMarkStep = 4096;

    // The text.
    // Takes text in the form kept; `starts` is its lines' starts, or empty to find them.
    void takeText(std::string bytes, std::vector<std::size_t> starts);
    void indexLines();
    std::size_t lineOf(std::size_t at) const;
    std::size_t lineStart(std::size_t line) const { return m_starts[line]; }
    std::size_t lineEnd(std::size_t line) const;
    Position positionOf(std::size_t at) const;
    std::size_t byteOf(Position pos) const;
    std::string plainBytes(std::size_t from, std::size_t to) const;
    QString plainText(std::size_t from, std::size_t to) const;
    std::size_t selectionStart() const { return std::min(m_cursor, m_anchor); }
    std::size_t selectionEnd() const { return std::max(m_cursor, m_anchor); }

    // Character and word steps within the text (line ends count as one character).
    std::size_t nextChar(std::size_t at) const;     // the next grapheme
    std::size_t previousChar(std::size_t at) const; // the grapheme before
    std::size_t previousCodePoint(std::size_t at) const;
    std::size_t nextWord(std::size_t at) const;
    std::size_t previousWord(std::size_t at) const;
    void wordAt(std::size_t at, std::size_t& from, std::size_t& to) const;
    int charClass(std::size_t at) const;

    // Editing.
    void replace(std::size_t from, std::size_t to, std::string inserted, EditKind kind);
    void applyEdit(std::size_t from, std::size_t to, std::string_view inserted);
    void insertTyped(const QString& text);
    void deleteRange(std::size_t from, std::size_t to);
    void undoOrRedo(std::vector<Edit>& from, std::vector<Edit>& to, bool undoing);

    // The caret.
    void moveCursor(std::size_t to, bool select, bool keepPreferredX = false);
    void setSelection(std::size_t anchor, std::size_t cursor);
    void caretMoved(std::size_t oldCursor, std::size_t oldAnchor);
    bool handleMoveKey(QKeyEvent* event);
    bool handleEditKey(QKeyEvent* event);
    void showContextMenu(QPoint globalPos);
    void restartBlink();
    void toSelectionClipboard() const;

    // Measuring and drawing.
    void measureFont();
    Fixed wideAdvance(char32_t c) const;
    Fixed widthOf(const char* from, const char* to) const;
    Fixed widthOf(std::string_view bytes) const {
        return widthOf(bytes.data(), bytes.data() + bytes.size());
    }
    void measureAllLines();
    Fixed xAt(std::size_t line, std::size_t column) const;
    // The start of the character drawn at x (or the nearest boundary), and its x.
    std::size_t columnAtX(std::size_t line, Fixed x, Fixed* start, bool nearest) const;
    const std::vector<XMark>* marksFor(std::size_t line, std::size_t column, Fixed x) const;
    void dropMarks(std::size_t firstLine, std::size_t lastLine, std::ptrdiff_t lineShift);
    Fixed maxLineWidth() const;
    Fixed drawRun(QPainter& painter, const char* from, const char* to, Fixed x, Fixed left,
                  int baseline) const;
    int visibleLines() const;
    int firstVisibleLine() const;
    double scrollX() const;
    QPoint caretPoint(std::size_t at) const;
    void updateScrollBars();
    void ensureVisibleAt(std::size_t at);

    // UTF-16 offsets.
    qsizetype utf16Before(std::size_t at) const;
    std::size_t byteAtUtf16(qsizetype offset) const;

    // Find.
    void placeFindField();
    void findFromField(bool again, bool backward);
    void closeFind();

    // Accessibility.
    void announceEdit(std::size_t at, const std::string& removed, std::string_view inserted);
    void announceCaret(std::size_t oldCursor, std::size_t oldAnchor);

    std::string m_text = "\r\n";
    std::vector<std::size_t> m_starts{0};
    std::vector<Fixed> m_widths{0};
    std::size_t m_nonAscii = 0; // bytes of 0x80 and above: none makes UTF-16 offsets easy
    mutable Fixed m_maxWidth = 0;
    mutable bool m_maxWidthKnown = true;
    mutable std::vector<qsizetype> m_u16Marks{0}; // at multiples of kU16Step
    mutable std::unordered_map<std::size_t, std::vector<XMark>> m_marks;

    std::size_t m_cursor = 0;
    std::size_t m_anchor = 0;
    Fixed m_preferredX = -1; // the x that Up and Down keep to
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;

    // Font measures: the advance of each ASCII byte and, once measured, of other characters.
    QFont m_drawFont; // the font without kerning, which the measures are of
    Fixed m_ascii[128] = {};
    mutable std::unordered_map<char32_t, Fixed> m_wide;
    int m_lineHeight = 1;
    int m_ascent = 0;
    static constexpr int kMargin = 4;

    bool m_caretOn = true;
    QBasicTimer m_blink;
    QBasicTimer m_dragScroll;
    QPoint m_dragPoint;
    bool m_dragging = false;
    int m_clicks = 0; // 2 after a double-click, 3 after a triple-click
    QPoint m_clickPoint;
    qint64 m_doubleClickTime = 0;
    std::size_t m_clickFrom = 0; // the word or line a double or triple click selected
    std::size_t m_clickTo = 0;

    QLineEdit* m_findField = nullptr;
    std::size_t m_findFrom = 0; // where the typed search starts
};

} // namespace tarvinex::ui
