#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The text of a plain-text editor made for generated pages of any size (the code memo's), apart
// from how it is drawn: its bytes and lines, the caret and the selection, steps by character and
// by word, UTF-16 offsets, edits with undo, and search.
//
// The text is UTF-8 in one std::string in which every line is followed by CR LF (the form of a
// code file), with the byte offset of each line's start beside it; a megabyte-long line or a
// million lines cost their bytes and some 8 bytes a line. An empty text is one empty line. Text
// that comes in is made valid on the way: CR LF, a lone CR and a lone LF all end a line, and bytes
// that are no UTF-8 become U+FFFD.
//
// Places in the text are byte offsets (`at`) that lie on a character's start or on a line end;
// a line end counts as one character. The plain text is the lines joined by "\n", as a text
// control gives it; UTF-16 offsets count into it.

namespace tarvinex {

class LineText {
public:
    struct Position {
        std::size_t line = 0;
        std::size_t column = 0; // bytes from the start of the line
        friend auto operator<=>(const Position&, const Position&) = default;
    };

    // What made an edit, for joining the next one to it: typing, Backspace and Delete in a row
    // are one step of undo each.
    enum class EditKind { Other, Typing, Backspace, Delete };

    // An edit as it happens: at `at`, the bytes `removed` become `inserted`; before it, they
    // spanned lines firstLine to lastLine.
    struct Change {
        std::size_t at;
        std::string_view removed;
        std::string_view inserted;
        std::size_t firstLine;
        std::size_t lastLine;
    };
    // Told of every edit, undo and redo (not of text set whole), for what is kept per line.
    class Observer {
    public:
        // Before the bytes change.
        virtual void replacing(const Change& change) = 0;
        // After they changed, the caret placed.
        virtual void replaced(const Change& change) = 0;

    protected:
        ~Observer() = default;
    };

    // A line end: two bytes in the text, one character in the plain text.
    static constexpr std::size_t kLineEnd = 2;
    // Spare capacity worth leaving in the bytes handed to setLines: the first edits then grow the
    // text in place instead of moving it to a larger buffer.
    static constexpr std::size_t kEditRoom = std::size_t{1} << 16;

    // Text in the form kept: CR LF, lone CR and lone LF as CR LF, bytes that are no UTF-8 as
    // U+FFFD.
    static std::string normalized(std::string_view text);

    // Replaces the text and clears the undo steps; the caret goes to the start. `bytes` holds
    // every line followed by CR LF (a missing one after the last line is added): what
    // GeneratedCode::toFileBytes() gives. Such bytes are kept as they come, without another copy.
    void setLines(std::string bytes);
    // The same for text whose lines are separated by "\n" (a final "\n" ends with an empty line).
    void setPlainText(std::string_view text);
    void setObserver(Observer* observer) { m_observer = observer; }

    // Every line followed by CR LF.
    const std::string& bytes() const { return m_text; }
    std::size_t lineCount() const { return m_starts.size(); }
    // A line's bytes, without its line end; empty past the last line.
    std::string_view line(std::size_t index) const;
    std::size_t lineStart(std::size_t line) const { return m_starts[line]; }
    std::size_t lineEnd(std::size_t line) const;
    std::size_t lineOf(std::size_t at) const;
    // The end of the last line.
    std::size_t end() const { return m_text.size() - kLineEnd; }
    bool empty() const { return m_text.size() == kLineEnd; }
    Position positionOf(std::size_t at) const;
    // `pos` clamped to the text and moved back to the start of a character.
    std::size_t byteOf(Position pos) const;
    // The plain text of [from, to): line ends as "\n".
    std::string plainBytes(std::size_t from, std::size_t to) const;

    // UTF-16 offsets into the plain text. An offset within a character (between the halves of
    // a surrogate pair) counts as the character's start.
    std::ptrdiff_t utf16Before(std::size_t at) const;
    std::size_t byteAtUtf16(std::ptrdiff_t offset) const;
    std::ptrdiff_t plainLength() const { return utf16Before(end()); }
    // UTF-16 code units of the bytes: a line end (CR LF) is one, a four-byte sequence two.
    static std::ptrdiff_t utf16Units(const char* s, std::size_t n);

    // Steps by character (a letter with the marks on it, joined emoji) and by word (a run of
    // letters and digits, or of other characters, with the spaces after it); a line end is one
    // step, and a word step stops at it.
    std::size_t nextChar(std::size_t at) const;
    std::size_t previousChar(std::size_t at) const;
    std::size_t previousCodePoint(std::size_t at) const;
    std::size_t nextWord(std::size_t at) const;
    std::size_t previousWord(std::size_t at) const;
    // The run of one kind (word, spaces, other) around `at`, within its line: what a double click
    // selects; [from, to).
    void wordAt(std::size_t at, std::size_t& from, std::size_t& to) const;
    // The line of `at` with its line end (the last line without): what a triple click selects.
    void lineAt(std::size_t at, std::size_t& from, std::size_t& to) const;
    // Whether a character belongs with the one before it (a mark, a skin tone); a zero-width
    // joiner joins the characters on both sides.
    static bool extendsCluster(char32_t c);
    static constexpr char32_t kZeroWidthJoiner = 0x200D;

    // The caret, and the other end of the selection (the caret itself when nothing is selected).
    std::size_t cursor() const { return m_cursor; }
    std::size_t anchor() const { return m_anchor; }
    bool hasSelection() const { return m_cursor != m_anchor; }
    std::size_t selectionStart() const { return std::min(m_cursor, m_anchor); }
    std::size_t selectionEnd() const { return std::max(m_cursor, m_anchor); }
    // Moving the caret or the anchor ends a run of typing: the next key starts a step of its own.
    void select(std::size_t anchor, std::size_t cursor);

    // Replaces [from, to) by `inserted` (in the form kept) and puts the caret after it. False,
    // and nothing done, when there is nothing to replace.
    bool replace(std::size_t from, std::size_t to, std::string inserted, EditKind kind);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Undo brings back the caret and the selection from before the edit; redo puts the caret
    // after what it inserts. False when there is no step.
    bool undo();
    bool redo();

    // Where the next match of `needle` starts, ignoring the case of ASCII letters: the first
    // after the selection, or (backward) the last that ends before it, wrapping round the text.
    // npos when the text has none, and for an empty needle or one with a line end.
    std::size_t find(std::string_view needle, bool backward) const;

private:
    // One step of undo: the bytes at `at` that were `removed` became `inserted`.
    struct Edit {
        std::size_t at = 0;
        std::string removed;
        std::string inserted;
        std::size_t cursorBefore = 0;
        std::size_t anchorBefore = 0;
        EditKind kind = EditKind::Other; // a typed run the next key of its kind joins
    };
    // UTF-16 length of the text before a byte offset, kept every kU16Step bytes.
    static constexpr std::size_t kU16Step = std::size_t{1} << 16;

    void take(std::string bytes, std::vector<std::size_t> starts);
    void indexLines();
    void applyEdit(const Change& change);
    void undoOrRedo(std::vector<Edit>& from, std::vector<Edit>& to, bool undoing);
    int charClass(std::size_t at) const;
    void extendU16Marks(std::size_t upTo) const;

    std::string m_text = "\r\n";
    std::vector<std::size_t> m_starts{0};
    std::size_t m_nonAscii = 0; // bytes of 0x80 and above: none makes UTF-16 offsets easy
    mutable std::vector<std::ptrdiff_t> m_u16Marks{0}; // at multiples of kU16Step

    std::size_t m_cursor = 0;
    std::size_t m_anchor = 0;
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
    Observer* m_observer = nullptr;
};

} // namespace tarvinex
