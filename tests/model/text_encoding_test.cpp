#include "model/text_encoding.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

TEST(TextEncodingTest, RecognisesUtf8) {
    for (const char* valid : {"", "plain", "caf\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"})
        EXPECT_TRUE(isValidUtf8(valid)) << valid;
    for (const char* invalid :
         {"caf\xe9", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80", "\xe2\x82"})
        EXPECT_FALSE(isValidUtf8(invalid)) << invalid;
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

} // namespace
} // namespace tarvinex
