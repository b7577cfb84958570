// The code memo's text without a view: text in and out, UTF-16 offsets, steps by character and
// by word, edits with undo, and search.
#include "model/line_text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

using Kind = LineText::EditKind;
// The not-found value: find returns it for an empty needle or when there is no hit.
constexpr std::size_t npos = std::string::npos;

// ---------------------------------------------------------------------------------------------
// Text in and out.

struct InOutCase {
    const char* name;
    bool asLines; // setLines, else setPlainText
    std::string input;
    // The stored form, in which every line, the last one too, ends in CR LF.
    std::string bytes;
    // The text as plainBytes gives it: LF between lines and nothing after the last line.
    std::string plain;
    std::ptrdiff_t plainLength; // UTF-16 code units

    friend void PrintTo(const InOutCase& c, std::ostream* os) { *os << c.name; }
};

class TextInAndOutTest : public testing::TestWithParam<InOutCase> {};

// Loads one input through setLines or setPlainText, then checks the stored form, the plain form,
// the counts and the reset state.
TEST_P(TextInAndOutTest, KeepsTheFormOfACodeFile) {
    const InOutCase& c = GetParam();
    LineText text;
    // Some text, an edit and the caret at its end first: new text clears them.
    text.setPlainText("xyz");
    text.select(3, 3);
    text.replace(3, 3, "!", Kind::Typing);
    // The two readers differ at a final line end. setLines keeps "a\r\nb\r\n" as two lines, while
    // setPlainText reads "a\n" as "a" followed by an empty line, stored as "a\r\n\r\n".
    if (c.asLines)
        text.setLines(c.input);
    else
        text.setPlainText(c.input);
    EXPECT_EQ(text.bytes(), c.bytes);
    EXPECT_EQ(text.plainBytes(0, text.end()), c.plain);
    EXPECT_EQ(text.plainLength(), c.plainLength);
    // Each stored line ends in exactly one CR LF, so counting them must give lineCount.
    std::size_t lineEnds = 0;
    for (std::size_t at = c.bytes.find("\r\n"); at != npos; at = c.bytes.find("\r\n", at + 2))
        ++lineEnds;
    EXPECT_EQ(text.lineCount(), lineEnds);
    // New text puts caret and anchor at 0 and drops the undo history of the edit made above.
    EXPECT_EQ(text.cursor(), 0u);
    EXPECT_EQ(text.anchor(), 0u);
    EXPECT_FALSE(text.canUndo());
}

// plainLength counts UTF-16 units: a four-byte character counts two and a two-byte é one, so the
// two of them make 3. A lone CR or a lone LF each ends a line. In these rows each byte of invalid
// UTF-8 becomes one three-byte replacement character, so "a\xff\xc3(\xed\xa0\x80z" has 8 units.
INSTANTIATE_TEST_SUITE_P(
    LineText, TextInAndOutTest,
    testing::Values(
        InOutCase{"Lines", true, "a\r\nb\r\n", "a\r\nb\r\n", "a\nb", 3},
        InOutCase{"LinesTheLastWithoutCrLf", true, "a\r\nb", "a\r\nb\r\n", "a\nb", 3},
        InOutCase{"NoLinesOneEmptyLine", true, "", "\r\n", "", 0},
        InOutCase{"LinesWithALoneLfAndALoneCr", true, "a\nb\rc\r\n", "a\r\nb\r\nc\r\n", "a\nb\nc",
                  5},
        InOutCase{"ALoneCrBeforeCrLf", true, "a\r\r\n", "a\r\n\r\n", "a\n", 2},
        InOutCase{"BytesThatAreNoUtf8", true, "a\xff\xc3(\xed\xa0\x80z\r\n",
                  "a\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz\r\n",
                  "a\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz", 8},
        InOutCase{"ACharacterCutShortByALineEnd", true, "\xe2\x82\r\nz",
                  "\xef\xbf\xbd\xef\xbf\xbd\r\nz\r\n", "\xef\xbf\xbd\xef\xbf\xbd\nz", 4},
        InOutCase{"FourByteCharactersCountTwice", true, "\xf0\x9f\x98\x80\xc3\xa9\r\n",
                  "\xf0\x9f\x98\x80\xc3\xa9\r\n", "\xf0\x9f\x98\x80\xc3\xa9", 3},
        InOutCase{"PlainText", false, "a\nb", "a\r\nb\r\n", "a\nb", 3},
        InOutCase{"PlainTextFinalLfAnEmptyLastLine", false, "a\n", "a\r\n\r\n", "a\n", 2},
        InOutCase{"PlainTextCrLfAndCr", false, "a\r\nb\rc", "a\r\nb\r\nc\r\n", "a\nb\nc", 5},
        InOutCase{"PlainTextEmpty", false, "", "\r\n", "", 0},
        InOutCase{"PlainTextNoUtf8", false, "\x80z\xf0\x9f",
                  "\xef\xbf\xbdz\xef\xbf\xbd\xef\xbf\xbd\r\n",
                  "\xef\xbf\xbdz\xef\xbf\xbd\xef\xbf\xbd", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes in the form kept are taken as they are: a million lines are not copied again.
TEST(LineTextTest, WellFormedLinesAreKeptWithoutACopy) {
    // Covers text that already ends in CR LF and text whose last line lacks one.
    for (const std::string& form : {std::string("a\r\nb\r\n"), std::string("a\r\nb")}) {
        std::string bytes = form;
        // Spare capacity lets the missing final CR LF be appended in place, so the buffer need not
        // move.
        bytes.reserve(100);
        const char* const data = bytes.data();
        LineText text;
        text.setLines(std::move(bytes));
        // The same data pointer shows the string was moved in, not copied.
        EXPECT_EQ(text.bytes().data(), data) << form;
        EXPECT_EQ(text.line(1), "b");
    }
}

// ---------------------------------------------------------------------------------------------
// UTF-16 offsets, checked against the same text built as UTF-16 alongside.

// One character as UTF-8 and as UTF-16.
struct Char {
    std::string utf8;
    std::u16string utf16;
};

// Builds one line from a template, replacing each "#" with the decimal digits of number, one ASCII
// character per digit, so lines differ in length.
std::vector<Char> chars(const std::vector<Char>& special, int number) {
    std::vector<Char> out;
    for (const Char& c : special) {
        if (c.utf8 == "#") {
            for (const char d : std::to_string(number))
                out.push_back({std::string(1, d), std::u16string(1, char16_t(d))});
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The text of some lines, with for each UTF-16 offset the byte it falls in (in the text, whose
// line ends are CR LF).
struct Oracle {
    // bytes holds the stored form with CR LF; utf16 and plain use a single LF and no final line
    // end.
    std::string bytes;
    std::u16string utf16;
    std::vector<std::size_t> byteAt;  // per UTF-16 offset, and one past the end
    std::vector<std::size_t> plainAt; // the same in the plain text
    std::string plain;

    // For each UTF-16 unit of a character, records the byte and plain offsets where the character
    // starts, so both halves of a surrogate pair map to the same byte.
    explicit Oracle(const std::vector<std::vector<Char>>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            for (const Char& c : lines[i]) {
                for (std::size_t u = 0; u < c.utf16.size(); ++u) {
                    byteAt.push_back(bytes.size());
                    plainAt.push_back(plain.size());
                }
                bytes += c.utf8;
                plain += c.utf8;
                utf16 += c.utf16;
            }
            // The line end counts as one UTF-16 unit and maps to its CR.
            if (i + 1 < lines.size()) {
                byteAt.push_back(bytes.size());
                plainAt.push_back(plain.size());
                bytes += "\r\n";
                plain += "\n";
                utf16 += u'\n';
            }
        }
        // The past-the-end entries. The final CR LF goes into bytes only, matching the stored
        // form.
        byteAt.push_back(bytes.size());
        plainAt.push_back(plain.size());
        bytes += "\r\n";
    }
};

struct OffsetCase {
    const char* name;
    std::vector<Char> line; // "#" stands for the line's number
    friend void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }
};

class OffsetsTest : public testing::TestWithParam<OffsetCase> {};

// Checks the offset conversions and plain slices of text against those the oracle built alongside.
void expectRoundTrip(const LineText& text, const Oracle& oracle) {
    ASSERT_EQ(text.bytes(), oracle.bytes);
    const auto length = static_cast<std::ptrdiff_t>(oracle.utf16.size());
    ASSERT_EQ(text.plainLength(), length);
    // Taking every 997th offset keeps the check quick over some 12000 lines.
    for (std::ptrdiff_t offset = 0; offset <= length; offset += 997) {
        // The start of the character at the offset.
        std::ptrdiff_t start = offset;
        // An offset on a low surrogate lies inside a pair, so the character it falls in starts one
        // unit earlier.
        if (start < length && oracle.utf16[std::size_t(start)] >= 0xDC00 &&
            oracle.utf16[std::size_t(start)] <= 0xDFFF)
            --start;
        // byteAtUtf16 must give the byte where that character starts, and utf16Before must lead
        // back to the character's first unit, not to the offset inside it.
        const std::size_t at = text.byteAtUtf16(offset);
        ASSERT_EQ(at, oracle.byteAt[std::size_t(offset)]) << offset;
        ASSERT_EQ(text.utf16Before(at), start) << offset;
        // positionOf and byteOf must undo each other at each such byte.
        ASSERT_EQ(text.byteOf(text.positionOf(at)), at) << offset;
        // A slice of up to three units, cut short at the text's end, must read as the oracle's
        // plain text, with LF for line ends.
        std::ptrdiff_t end = std::min(start + 3, length);
        const std::size_t to = text.byteAtUtf16(end);
        ASSERT_EQ(text.plainBytes(at, to),
                  oracle.plain.substr(oracle.plainAt[std::size_t(start)],
                                      oracle.plainAt[std::size_t(end)] -
                                          oracle.plainAt[std::size_t(start)]))
            << offset;
    }
}

// Enough lines to pass the points where UTF-16 offsets are kept, and edits early on that move
// the offsets after them.
TEST_P(OffsetsTest, RoundTrip) {
    std::vector<std::vector<Char>> lines;
    for (int i = 0; i < 12000; ++i)
        lines.push_back(chars(GetParam().line, i));
    // An empty last line, so the text ends in two CR LF.
    lines.emplace_back();
    LineText text;
    // setLines takes the oracle's bytes, which are already in the stored form.
    text.setLines(Oracle(lines).bytes);
    expectRoundTrip(text, Oracle(lines));

    const Char smiley{"\xf0\x9f\x98\x80", u"\U0001F600"};
    text.replace(text.lineStart(3), text.lineStart(3), smiley.utf8, Kind::Other);
    lines[3].insert(lines[3].begin(), smiley);
    expectRoundTrip(text, Oracle(lines));

    const Char eAcute{"\xc3\xa9", u"\u00e9"};
    // Replacing those 4 bytes with the two-byte é takes one unit off again.
    text.replace(text.lineStart(3), text.lineStart(3) + 4, eAcute.utf8, Kind::Other);
    lines[3][0] = eAcute;
    expectRoundTrip(text, Oracle(lines));

    // Back to what it was: all ASCII again for the ASCII lines.
    text.replace(text.lineStart(3), text.lineStart(3) + 2, {}, Kind::Other);
    lines[3].erase(lines[3].begin());
    expectRoundTrip(text, Oracle(lines));
}

// Makes one Char per byte, which is right for ASCII only.
std::vector<Char> ascii(const std::string& s) {
    std::vector<Char> out;
    for (const char c : s)
        out.push_back({std::string(1, c), std::u16string(1, char16_t(c))});
    return out;
}

std::vector<Char> operator+(std::vector<Char> a, const std::vector<Char>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The non-ASCII template mixes two-, three- and four-byte characters, the four-byte one taking two
// UTF-16 units.
INSTANTIATE_TEST_SUITE_P(
    LineText, OffsetsTest,
    testing::Values(OffsetCase{"Ascii", ascii("item ") + ascii("#") + ascii(", link.htm")},
                    OffsetCase{"NonAscii",
                               std::vector<Char>{{"\xc3\xa9", u"\u00e9"}} + ascii("#") +
                                   ascii(" ") + std::vector<Char>{{"\xe2\x82\xac", u"\u20ac"}} +
                                   ascii(" ") +
                                   std::vector<Char>{{"\xf0\x9f\x98\x80", u"\U0001F600"}} +
                                   ascii(" ") + std::vector<Char>{{"\xc3\xbc", u"\u00fc"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Steps by character and by word.

enum class Step { NextChar, PreviousChar, NextWord, PreviousWord, WordAt, LineAt };

struct StepCase {
    const char* name;
    std::string plain;
    Step step;
    std::size_t at;
    std::size_t to;  // where the step goes, or where the word or line starts
    std::size_t end; // where the word or line ends
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class StepTest : public testing::TestWithParam<StepCase> {};

// Offsets are bytes of the stored form, where a line end is CR LF. In "ab\ncd", stored as
// "ab\r\ncd\r\n", NextChar from 2 steps over both bytes to 4.
TEST_P(StepTest, GoesWhereACaretGoes) {
    const StepCase& c = GetParam();
    LineText text;
    text.setPlainText(c.plain);
    std::size_t from = 0;
    std::size_t to = 0;
    // The four single steps check one offset and return; wordAt and lineAt fill from and to for
    // the checks below.
    switch (c.step) {
    case Step::NextChar:
        EXPECT_EQ(text.nextChar(c.at), c.to);
        return;
    case Step::PreviousChar:
        EXPECT_EQ(text.previousChar(c.at), c.to);
        return;
    // As the cases show, nextWord passes a word and the blanks after it, so "alpha beta" goes from
    // 0 to 6. It stops at a line end, so "gamma\n\nx" goes from 2 to 5. An underscore and digits
    // stay with letters, so "x_1.y" goes from 0 to 3.
    case Step::NextWord:
        EXPECT_EQ(text.nextWord(c.at), c.to);
        return;
    case Step::PreviousWord:
        EXPECT_EQ(text.previousWord(c.at), c.to);
        return;
    case Step::WordAt:
        // On a run of spaces wordAt gives the run, so "a  b" at 1 gives 1 to 3; on an empty line
        // it gives an empty range.
        text.wordAt(c.at, from, to);
        break;
    case Step::LineAt:
        // lineAt includes the line's CR LF except on the last line. In "ab\r\ncd\r\n", offset 1
        // gives 0 to 4, but offset 5 gives 4 to 6.
        text.lineAt(c.at, from, to);
        break;
    }
    EXPECT_EQ(from, c.to);
    EXPECT_EQ(to, c.end);
}

// Bytes: é 2, € 3, 😀 4; "e\u0301" is e and a combining acute (2), "👩‍💻" a woman, a
// zero-width joiner (3) and a laptop, "👍🏽" a thumb and a skin tone.
INSTANTIATE_TEST_SUITE_P(
    LineText, StepTest,
    testing::Values(
        StepCase{"NextCharOverAnAccent", "e\xcc\x81x", Step::NextChar, 0, 3, 0},
        StepCase{"PreviousCharOverAnAccent", "e\xcc\x81x", Step::PreviousChar, 3, 0, 0},
        StepCase{"NextCharOverJoinedEmoji", "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbbx",
                 Step::NextChar, 0, 11, 0},
        StepCase{"PreviousCharOverJoinedEmoji", "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbbx",
                 Step::PreviousChar, 11, 0, 0},
        StepCase{"NextCharOverASkinTone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbdx", Step::NextChar, 0, 8,
                 0},
        StepCase{"NextCharOverALineEnd", "ab\ncd", Step::NextChar, 2, 4, 0},
        StepCase{"PreviousCharOverALineEnd", "ab\ncd", Step::PreviousChar, 4, 2, 0},
        StepCase{"NextCharAtTheEndStays", "ab", Step::NextChar, 2, 2, 0},
        StepCase{"PreviousCharAtTheStartStays", "ab", Step::PreviousChar, 0, 0, 0},
        StepCase{"NextWordWithItsSpaces", "alpha beta", Step::NextWord, 0, 6, 0},
        StepCase{"NextWordOverTwoSpaces", "delta  epsilon", Step::NextWord, 0, 7, 0},
        StepCase{"NextWordStopsAtALineEnd", "gamma\n\nx", Step::NextWord, 2, 5, 0},
        StepCase{"NextWordAtALineEnd", "gamma\n\nx", Step::NextWord, 5, 7, 0},
        StepCase{"NextWordNonAsciiLetters", "d\xc3\xa9j\xc3\xa0 vu", Step::NextWord, 0, 7, 0},
        StepCase{"NextWordIdeographicSpace",
                 "ab\xe3\x80\x80"
                 "cd",
                 Step::NextWord, 0, 5, 0},
        StepCase{"NextWordMarksBelongToTheWord", "e\xcc\x81t\xc3\xa9 x", Step::NextWord, 0, 7, 0},
        StepCase{"NextWordUnderscoreAndDigits", "x_1.y", Step::NextWord, 0, 3, 0},
        StepCase{"NextWordPunctuationRun", "x_1.;y", Step::NextWord, 3, 5, 0},
        StepCase{"NextWordADashIsNoLetter",
                 "a\xe2\x80\x94"
                 "b",
                 Step::NextWord, 0, 1, 0},
        StepCase{"PreviousWordToItsStart", "alpha beta", Step::PreviousWord, 8, 6, 0},
        StepCase{"PreviousWordOverSpaces", "alpha beta", Step::PreviousWord, 6, 0, 0},
        StepCase{"PreviousWordAtALineStart", "alpha beta\ngamma", Step::PreviousWord, 12, 10, 0},
        StepCase{"WordAtAWord", "alpha beta", Step::WordAt, 7, 6, 10},
        StepCase{"WordAtTheLineEnd", "alpha beta", Step::WordAt, 10, 6, 10},
        StepCase{"WordAtSpaces", "a  b", Step::WordAt, 1, 1, 3},
        StepCase{"WordAtAnEmptyLine", "a\n\nb", Step::WordAt, 3, 3, 3},
        StepCase{"LineAtWithItsLineEnd", "ab\ncd", Step::LineAt, 1, 0, 4},
        StepCase{"LineAtTheLastLine", "ab\ncd", Step::LineAt, 5, 4, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Edits and undo.

// One thing a user does: type, Backspace, Delete, Enter, or put the caret (and anchor) at a byte.
struct Action {
    // Select sets both ends of the selection; the other kinds act on the current selection.
    enum What { Type, Backspace, Delete, Enter, Select } what;
    std::string typed{};
    std::size_t anchor = 0;
    std::size_t cursor = 0;
};

Action type(std::string s) {
    return {Action::Type, std::move(s)};
}
Action select(std::size_t anchor, std::size_t cursor) {
    return {Action::Select, {}, anchor, cursor};
}
const Action kBackspace{Action::Backspace};
const Action kDelete{Action::Delete};
const Action kEnter{Action::Enter};

// What the view does for each.
void perform(LineText& text, const Action& a) {
    // selectionStart is the lower end even when the cursor lies before the anchor, as after
    // select(3, 1).
    const std::size_t from = text.selectionStart();
    const std::size_t to = text.selectionEnd();
    switch (a.what) {
    case Action::Type:
        text.replace(from, to, a.typed, Kind::Typing);
        break;
    case Action::Backspace:
        // Removing a selection is Kind::Other, so it stays a step apart from the Backspaces that
        // follow it.
        if (from != to)
            text.replace(from, to, {}, Kind::Other);
        else
            text.replace(text.previousCodePoint(from), from, {}, Kind::Backspace);
        break;
    case Action::Delete:
        if (from != to)
            text.replace(from, to, {}, Kind::Other);
        else
            text.replace(from, text.nextChar(from), {}, Kind::Delete);
        break;
    case Action::Enter:
        // Enter inserts CR LF as Kind::Other, which ends any typing run and makes a step of its
        // own.
        text.replace(from, to, "\r\n", Kind::Other);
        break;
    case Action::Select:
        // Moving the caret ends a typing run even when it comes back to the same place.
        text.select(a.anchor, a.cursor);
        break;
    }
}

struct UndoCase {
    const char* name;
    std::string plain;
    std::vector<Action> actions;
    std::string result;
    std::vector<std::string> undone; // the text after each undo, until there is none
    friend void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }
};

class UndoTest : public testing::TestWithParam<UndoCase> {};

// Undoes everything and records the text after each step, then redoes as many steps and expects
// the final text back.
TEST_P(UndoTest, StepsAsAUserMadeThem) {
    const UndoCase& c = GetParam();
    LineText text;
    text.setPlainText(c.plain);
    for (const Action& a : c.actions)
        perform(text, a);
    EXPECT_EQ(text.plainBytes(0, text.end()), c.result);
    std::vector<std::string> undone;
    while (text.undo())
        undone.push_back(text.plainBytes(0, text.end()));
    EXPECT_EQ(undone, c.undone);
    EXPECT_FALSE(text.canUndo());
    // Redo brings every step back, and the caret after the last.
    std::size_t steps = 0;
    while (text.redo())
        ++steps;
    // Redo must bring back exactly as many steps as undo took away.
    EXPECT_EQ(steps, c.undone.size());
    EXPECT_EQ(text.plainBytes(0, text.end()), c.result);
}

// Typing x over the selected "ab" and then y merges into one step. From caret 7, the end of "cde"
// in "ab\r\ncde\r\n", three Backspaces remove e, d and c as one step.
INSTANTIATE_TEST_SUITE_P(
    LineText, UndoTest,
    testing::Values(
        UndoCase{"TypingInARowIsOneStep", "", {type("a"), type("b"), type("c")}, "abc", {""}},
        UndoCase{"EnterIsAStepOfItsOwn",
                 "",
                 {type("a"), type("b"), kEnter, type("c"), type("d"), type("e")},
                 "ab\ncde",
                 {"ab\n", "ab", ""}},
        UndoCase{"MovingTheCaretEndsATypedStep",
                 "xy",
                 {select(2, 2), type("1"), select(0, 0), type("2")},
                 "2xy1",
                 {"xy1", "xy"}},
        UndoCase{"MovingAwayAndBackEndsATypedStep",
                 "",
                 {type("a"), select(0, 0), select(1, 1), type("b")},
                 "ab",
                 {"a", ""}},
        UndoCase{"BackspacesInARowAreOneStep",
                 "ab\ncde",
                 {select(7, 7), kBackspace, kBackspace, kBackspace},
                 "ab\n",
                 {"ab\ncde"}},
        UndoCase{"DeletesInARowAreOneStep", "abc", {select(0, 0), kDelete, kDelete}, "c", {"abc"}},
        UndoCase{"BackspaceThenTypingAreTwoSteps",
                 "ab",
                 {select(2, 2), kBackspace, type("x")},
                 "ax",
                 {"a", "ab"}},
        UndoCase{"TypingOverASelectionThenOnIsOneStep",
                 "abc",
                 {select(0, 2), type("x"), type("y")},
                 "xyc",
                 {"abc"}},
        UndoCase{"BackspaceOverASelectionIsAStepOfItsOwn",
                 "abc",
                 {select(3, 1), kBackspace, kBackspace},
                 "",
                 {"a", "abc"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineTextTest, UndoBringsBackTheSelectionAnEditReplaced) {
    LineText text;
    text.setPlainText("ab\n");
    // Selects bytes 0 to 2 and types X over them.
    text.select(0, 2);
    text.replace(0, 2, "X", Kind::Typing);
    // After the edit the caret sits just after the X.
    EXPECT_EQ(text.cursor(), 1u);
    EXPECT_FALSE(text.canRedo());
    ASSERT_TRUE(text.undo());
    EXPECT_EQ(text.plainBytes(0, text.end()), "ab\n");
    // Undo restores the old selection, anchor 0 and cursor 2.
    EXPECT_EQ(text.anchor(), 0u);
    EXPECT_EQ(text.cursor(), 2u);
    ASSERT_TRUE(text.redo());
    // Redo leaves an empty selection after the inserted text.
    EXPECT_EQ(text.anchor(), 1u);
    EXPECT_EQ(text.cursor(), 1u);
    // A new edit drops what could be redone.
    text.undo();
    EXPECT_TRUE(text.canRedo());
    // A new edit after an undo clears everything that could be redone.
    text.replace(3, 3, "z", Kind::Typing);
    EXPECT_FALSE(text.canRedo());
    EXPECT_FALSE(text.redo());
    // Nothing replaced by nothing is no edit.
    EXPECT_FALSE(text.replace(1, 1, {}, Kind::Other));
}

// The observer is told before the bytes change and after, with the lines the edit spanned.
TEST(LineTextTest, ObserverSeesEachEditBeforeAndAfter) {
    // Records both notices, checking that replacing still sees the removed bytes and replaced
    // already sees the inserted ones.
    struct Seen : LineText::Observer {
        const LineText* text = nullptr;
        std::vector<std::string> log;
        void replacing(const LineText::Change& c) override {
            // The removed bytes are still in the text.
            EXPECT_EQ(text->bytes().substr(c.at, c.removed.size()), c.removed);
            log.push_back("before " + std::to_string(c.at) + " -" + std::string(c.removed) + " +" +
                          std::string(c.inserted) + " lines " + std::to_string(c.firstLine) + "-" +
                          std::to_string(c.lastLine));
        }
        void replaced(const LineText::Change& c) override {
            EXPECT_EQ(text->bytes().substr(c.at, c.inserted.size()), c.inserted);
            log.push_back("after " + std::to_string(c.at) + " caret " +
                          std::to_string(text->cursor()));
        }
    } seen;
    LineText text;
    seen.text = &text;
    text.setPlainText("ab\ncd\nef");
    text.setObserver(&seen);
    text.replace(1, 5, "X\r\nY", Kind::Other); // "aX" "Yd" "ef"
    // Undo logs the reverse change and puts the caret back at 0, where it was before the edit.
    text.undo();
    text.redo();
    EXPECT_EQ(seen.log,
              (std::vector<std::string>{"before 1 -b\r\nc +X\r\nY lines 0-1", "after 1 caret 5",
                                        "before 1 -X\r\nY +b\r\nc lines 0-1", "after 1 caret 0",
                                        "before 1 -b\r\nc +X\r\nY lines 0-1", "after 1 caret 5"}));
}

// ---------------------------------------------------------------------------------------------
// Search.

struct FindCase {
    const char* name;
    std::string needle;
    // anchor and cursor give the selection the search starts from.
    std::size_t anchor;
    std::size_t cursor;
    bool backward;
    // The byte where the hit starts, or npos.
    std::size_t found;
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
};

class FindTest : public testing::TestWithParam<FindCase> {};

// Bytes: "line 1" 0, "Needle one" 8, "needle two" 20, "N\xc3\x89E" 32.
TEST_P(FindTest, FindsTheNextHitRoundTheText) {
    const FindCase& c = GetParam();
    LineText text;
    text.setPlainText("line 1\nNeedle one\nneedle two\nN\xc3\x89"
                      "E");
    // A forward search starts at the selection's end and a backward one ends at its start, each
    // wrapping round the text.
    text.select(c.anchor, c.cursor);
    EXPECT_EQ(text.find(c.needle, c.backward), c.found);
}

// Backward from caret 14, the hit at 8 that ends at 14 counts, but from caret 10, inside that hit,
// the search wraps to 20. Only ASCII letters match in either case, so "né" misses "NÉ" at 32, and
// a needle with a line end matches nothing.
INSTANTIATE_TEST_SUITE_P(
    LineText, FindTest,
    testing::Values(FindCase{"FromTheCaret", "needle", 0, 0, false, 8},
                    FindCase{"AfterTheSelection", "needle", 8, 14, false, 20},
                    FindCase{"WrappingToTheTop", "needle", 21, 21, false, 8},
                    FindCase{"AnyCaseOfAsciiLetters", "NEEDLE T", 0, 0, false, 20},
                    FindCase{"NoCaseFoldingBeyondAscii", "n\xc3\xa9", 0, 0, false, npos},
                    FindCase{"NonAsciiAsItIs", "n\xc3\x89", 0, 0, false, 32},
                    FindCase{"BackwardBeforeTheSelection", "needle", 20, 26, true, 8},
                    FindCase{"BackwardEndingAtTheSelection", "needle", 14, 14, true, 8},
                    FindCase{"BackwardWrappingToTheBottom", "needle", 10, 10, true, 20},
                    FindCase{"AtTheVeryEnd",
                             "\xc3\x89"
                             "e",
                             33, 33, false, 33},
                    FindCase{"NoMatch", "zz", 0, 0, false, npos},
                    FindCase{"EmptyNeedle", "", 0, 0, false, npos},
                    FindCase{"NoMatchAcrossALineEnd", "1\nNeedle", 0, 0, false, npos}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvinex
