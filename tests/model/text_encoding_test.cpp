#include "model/text_encoding.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

using namespace std::string_literals;

TEST(TextEncodingTest, RecognisesUtf8) {
    for (const char* valid : {"", "plain", "caf\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"})
        EXPECT_TRUE(isValidUtf8(valid)) << valid;
    for (const char* invalid :
         {"caf\xe9", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80", "\xe2\x82"})
        EXPECT_FALSE(isValidUtf8(invalid)) << invalid;
}

// How far bytes are valid, and the same bytes with each byte that begins no character as U+FFFD.
TEST(TextEncodingTest, ValidPrefixAndReplacement) {
    struct Case {
        std::string bytes;
        std::size_t valid;
        std::string replaced;
    };
    const std::string r = "\xef\xbf\xbd";
    const Case cases[] = {
        {"", 0, ""},
        {"caf\xc3\xa9", 5, "caf\xc3\xa9"},
        {"a\xff"
         "b",
         1, "a" + r + "b"},
        {"\x80\x80", 0, r + r},
        {"\xc3(", 0, r + "("},
        {"\xed\xa0\x80z", 0, r + r + r + "z"},
        {"\xe0\x80\xaf", 0, r + r + r},
        {"\xf4\x90\x80\x80", 0, r + r + r + r},
        {"ok\xf0\x9f\x98", 2, "ok" + r + r + r},
        {"\xf0\x9f\x98\x80\xe2\x82", 4, "\xf0\x9f\x98\x80" + r + r},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validUtf8Length(c.bytes), c.valid) << c.bytes;
        std::string out = ">";
        appendValidUtf8(out, c.bytes);
        EXPECT_EQ(out, ">" + c.replaced) << c.bytes;
    }
}

// Long runs of ASCII are skipped many bytes at a time: a character anywhere in such a run, at
// every distance from the run's start, is still looked at.
TEST(TextEncodingTest, CharactersAnywhereInLongAscii) {
    const std::string ascii(80, 'a');
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        const std::string head = ascii.substr(0, at);
        const std::string tail = ascii.substr(at);
        EXPECT_TRUE(isValidUtf8(head + "\xc3\xa9" + tail)) << at;
        EXPECT_TRUE(isValidUtf8(head + "\xf0\x9f\x98\x80" + tail)) << at;
        EXPECT_FALSE(isValidUtf8(head + "\xe9" + tail)) << at;
        EXPECT_FALSE(isValidUtf8(head + "\xe2\x82" + tail)) << at;
        EXPECT_EQ(windows1252ToUtf8(head + "\x80" + tail), head + "\xe2\x82\xac" + tail) << at;
    }
}

TEST(TextEncodingTest, Windows1252EveryByteKept) {
    EXPECT_EQ(windows1252ToUtf8("\x80\x81\x9f\xa0\xff"),
              "\xe2\x82\xac\xc2\x81\xc5\xb8\xc2\xa0\xc3\xbf");
    // Every byte maps to a character of its own, so nothing is lost.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string text = windows1252ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(utf8FromFileText(text), text);
}

struct TextCase {
    const char* name;
    std::string bytes;

    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kAscii40(40, 'x');

// Texts whose characters pieces can cut anywhere: valid ones, and broken ones whose fault lies
// in the lead byte, in a later byte, or at the very end.
const auto kTexts = testing::Values(
    TextCase{"Ascii", "Home[Start],index.html\r\n\tTools\r\n"},
    TextCase{"Utf8",
             "Caf\xc3\xa9[\xe2\x82\xac],\xf0\x9f\x98\x80.htm\r\n\t\xc3\xbc\xe2\x80\x93\r\n"},
    TextCase{"Utf8AfterLongAscii", kAscii40 + "\xe2\x80\x9c" + kAscii40 + "\xe2\x80\x9d"},
    TextCase{"Windows1252", "Caf\xe9[\x80],\xfc\x96\x93x\x94\r\n"},
    TextCase{"Utf8ThenInvalid", "\xc3\xa9\xe2\x82\xac\r\n" + kAscii40 + "\xe9\r\n"},
    TextCase{"InvalidSecondByte", "ab\xe2\x28\xa1"}, TextCase{"Overlong", "\xe0\x80\xaf"},
    TextCase{"Surrogate", "a\xed\xa0\x80"}, TextCase{"BeyondUnicode", "\xf4\x90\x80\x80"},
    TextCase{"CutShortAtTheEnd", kAscii40 + "\xf0\x9f\x98"},
    TextCase{"NulThenInvalid", "A\xc3\xa9\r\n\0\xe9"s});

class Utf8PiecesTest : public testing::TestWithParam<TextCase> {};

// The check over pieces says what the check over the whole says, wherever the pieces are cut.
TEST_P(Utf8PiecesTest, CheckInPiecesAgreesWithTheWhole) {
    const std::string& bytes = GetParam().bytes;
    const bool whole = isValidUtf8(bytes);
    for (std::size_t size = 1; size <= 5; ++size) {
        for (std::size_t first = 0; first < size && first <= bytes.size(); ++first) {
            // One piece of `first` bytes, then pieces of `size`.
            Utf8Check check;
            check.add(std::string_view(bytes).substr(0, first));
            for (std::size_t at = first; at < bytes.size(); at += size)
                check.add(std::string_view(bytes).substr(at, size));
            EXPECT_EQ(check.valid(), whole) << "size " << size << ", first " << first;
        }
    }
}

// Reads `text` the way readFileInPieces reads a file, with a read-ahead over the text's rest.
class TextInPieces : public ReadAhead {
public:
    TextInPieces(std::string_view text, std::size_t pieceSize)
        : m_text(text), m_pieceSize(pieceSize) {}

    void readAll(Utf8FromFilePieces& use) {
        std::string buffer;
        while (true) {
            const std::size_t take = std::min(m_pieceSize, m_text.size() - m_next);
            buffer.append(m_text.substr(m_next, take));
            m_next += take;
            const bool last = m_next == m_text.size();
            buffer.erase(0, use(buffer, last, *this));
            if (last)
                return;
        }
    }
    void read(const std::function<bool(std::string_view)>& look) override {
        ++aheadReads;
        for (std::size_t at = m_next; at < m_text.size(); at += m_pieceSize) {
            if (!look(m_text.substr(at, m_pieceSize)))
                return;
        }
    }
    int aheadReads = 0;

private:
    std::string_view m_text;
    std::size_t m_pieceSize;
    std::size_t m_next = 0;
};

// Handed on in pieces, a file's text is what the file read whole gives, whatever the pieces and
// however much of each the reader leaves for the next; only a text with a byte beyond ASCII is
// read ahead, and then at most once.
TEST_P(Utf8PiecesTest, FilePiecesGiveTheWholeFilesText) {
    const std::string& bytes = GetParam().bytes;
    const std::string expected = utf8FromFileText(bytes);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    for (const std::size_t piece : {1, 2, 3, 7, 4096}) {
        SCOPED_TRACE("piece " + std::to_string(piece));
        std::string got;
        // Takes whole lines only, as the tree's line scanner does.
        Utf8FromFilePieces decoder([&](std::string_view text, bool last) {
            const std::size_t used = last ? text.size() : text.find_last_of('\n') + 1;
            got.append(text.substr(0, used));
            return used;
        });
        TextInPieces file(bytes, piece);
        file.readAll(decoder);
        EXPECT_EQ(got, expected);
        EXPECT_LE(file.aheadReads, ascii ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8PiecesTest, kTexts,
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tarvinex
