#include "model/lines.h"
#include "model/tree_lines.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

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

// A line's end and its first "[" and "]", found together in blocks of 32 and 16 bytes and then byte
// by byte, against looking for each on its own: ranges of every length around the blocks, the
// line end at every place (or none), a "[" at every place and a "]" wandering over the range,
// each with a second one after it. The range is a buffer of its own size, so a sanitizer sees any
// byte read past it.
TEST(LinesTest, FindLineEndAndBracketsAtEveryPlace) {
    constexpr std::size_t npos = std::string_view::npos;
    const char ends[] = {'\r', '\n', '\0'};
    int failures = 0;
    for (std::size_t size = 0; size <= 80; ++size) {
        for (std::size_t at = 0; at <= size; ++at) {
            for (std::size_t open = 0; open <= size; ++open) {
                std::vector<char> bytes(size, 'x');
                const auto put = [&](std::size_t place, char c) {
                    if (place < size && place != at)
                        bytes[place] = c;
                };
                put(open, '[');
                put(open + 3, '[');
                const std::size_t close = (open * 7 + at) % (size + 1);
                put(close, ']');
                put(close + 17, ']');
                if (at < size)
                    bytes[at] = ends[(open + at) % 3];
                const char* const begin = bytes.data();
                const LineEndAndBrackets found = findLineEndAndBrackets(begin, begin + size);
                const std::string_view line(begin, at);
                const std::size_t gotEnd = static_cast<std::size_t>(found.end - begin);
                if (gotEnd != at || found.open != line.find('[') || found.close != line.find(']')) {
                    ADD_FAILURE() << "size " << size << ", end at " << at << ", \"[\" at " << open
                                  << ", \"]\" at " << close << ": found end " << gotEnd
                                  << ", \"[\" "
                                  << (found.open == npos ? -1 : static_cast<long>(found.open))
                                  << ", \"]\" "
                                  << (found.close == npos ? -1 : static_cast<long>(found.close));
                    if (++failures == 10)
                        return;
                }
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
