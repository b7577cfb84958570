#include "model/lines.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

TEST(LinesTest, SplitLinesIgnoresOneFinalBreak) {
    EXPECT_EQ(splitLines("a\r\nb\r\n"), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(splitLines("a\nb"), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(splitLines("a\r\n\r\n"), (std::vector<std::string_view>{"a", ""}));
    EXPECT_TRUE(splitLines("").empty());
}

// Line ends found many bytes at a time, at every offset, in texts long enough to need the
// counters emptied many times over; and the lines split there, NUL stopping the tree file's text.
TEST(LinesTest, LineEndsAtEveryOffset) {
    std::string text;
    std::size_t breaks = 0;
    std::size_t written = 0;
    for (std::size_t i = 0; text.size() < 20000; ++i, ++written) {
        text.append(i % 37, 'x');
        text += i % 3 == 0 ? "\r\n" : (i % 3 == 1 ? "\n" : "\r");
        ++breaks;
    }
    EXPECT_EQ(lineCountBound(text), breaks + 1);
    EXPECT_EQ(lineCountBound(std::string(5000, '\n')), 5001u);
    EXPECT_EQ(lineCountBound(std::string(5000, '\r')), 5001u);
    EXPECT_EQ(lineCountBound("\n\r" + std::string(30, 'x') + "\r"), 4u);
    EXPECT_EQ(lineCountBound(""), 1u);

    std::size_t lines = 0;
    forEachLine(text, false, [&](std::string_view line) {
        EXPECT_EQ(line, std::string(lines % 37, 'x'));
        ++lines;
    });
    EXPECT_EQ(lines, written);
    std::vector<std::string_view> seen;
    forEachLine(std::string_view("0123456789abcdefghij\0after\nnext", 32), true,
                [&](std::string_view line) { seen.push_back(line); });
    EXPECT_EQ(seen, (std::vector<std::string_view>{"0123456789abcdefghij"}));
}

// The first line end of a range, found in blocks of 32 and 16 bytes and then byte by byte, at
// every place in ranges of every length around those blocks; a line end just past the range
// does not count.
TEST(LinesTest, FindLineEndAtEveryPlace) {
    for (std::size_t size = 0; size <= 100; ++size) {
        for (std::size_t at = 0; at <= size; ++at) {
            for (const char end : {'\r', '\n', '\0'}) {
                std::string text(size, 'x');
                if (at < size)
                    text[at] = end;
                text += '\n';
                const char* const begin = text.data();
                SCOPED_TRACE("size " + std::to_string(size) + ", at " + std::to_string(at) +
                             ", byte " + std::to_string(end));
                const std::size_t nul = end == '\0' ? size : at;
                EXPECT_EQ(findLineEnd(begin, begin + size, true) - begin,
                          static_cast<std::ptrdiff_t>(at));
                EXPECT_EQ(findLineEnd(begin, begin + size, false) - begin,
                          static_cast<std::ptrdiff_t>(nul));
            }
        }
    }
}

// The survey finds a byte beyond ASCII wherever it lies, in the blocks taken many bytes at a
// time or in the tail, and counts the lines as lineCountBound does.
TEST(LinesTest, SurveyTellsAsciiAndCountsLines) {
    const std::string ascii = "ab\r\ncd\ref\ngh\x7f" + std::string(40, 'x') + "\n\rtail";
    const LineSurvey plain = surveyLines(ascii);
    EXPECT_TRUE(plain.ascii);
    EXPECT_EQ(plain.lineBound, lineCountBound(ascii));
    EXPECT_EQ(plain.lineBound, 6u);
    for (std::size_t at = 0; at < ascii.size(); ++at) {
        std::string text = ascii;
        text[at] = at % 2 ? '\x80' : '\xff';
        const LineSurvey survey = surveyLines(text);
        EXPECT_FALSE(survey.ascii) << at;
        EXPECT_EQ(survey.lineBound, lineCountBound(text)) << at;
    }
    EXPECT_TRUE(surveyLines("").ascii);
}

} // namespace
} // namespace tarvinex
