#include "io/error.h"
#include "publish/page_block.h"
#include "publish/page_encoding.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

struct EncodingCase {
    const char* name;
    std::string bytes;       // the page, with "<b>" at the place looked up
    const char* encoding;    // the name found
    std::string text;        // the page as UTF-8
    std::string encodedText; // "Café Ω €" in the page's encoding
};

class PageEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(PageEncodingTest, ReadsAndWritesThePageInItsOwnEncoding) {
    const EncodingCase& c = GetParam();
    const PageEncoding encoding(c.bytes);
    EXPECT_EQ(encoding.name(), c.encoding);
    const std::string text = encoding.text(c.bytes);
    EXPECT_EQ(text, c.text);
    // The place of "<b>" in the text is where its bytes are in the page.
    const std::size_t inText = text.find("<b>");
    ASSERT_NE(inText, std::string::npos);
    const std::size_t inBytes = encoding.byteOffset(c.bytes, inText);
    const std::string tag = encoding.encode("<b>");
    EXPECT_EQ(c.bytes.substr(inBytes, tag.size()), tag);
    EXPECT_EQ(encoding.encode("Caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC"), c.encodedText);
}

std::string utf16le(std::string_view ascii) {
    std::string out;
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageEncodingTest,
    testing::Values(
        EncodingCase{"utf8", "<p>\xC3\xA9</p><b>", "UTF-8", "<p>\xC3\xA9</p><b>",
                     "Caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC"},
        EncodingCase{"utf8_mark", "\xEF\xBB\xBF<p>\xC3\xA9</p><b>", "UTF-8", "<p>\xC3\xA9</p><b>",
                     "Caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC"},
        EncodingCase{"windows1252_by_its_bytes", "<p>\xE9\x80</p><b>", "windows-1252",
                     "<p>\xC3\xA9\xE2\x82\xAC</p><b>", "Caf\xE9 &#937; \x80"},
        EncodingCase{"latin1_declared", "<meta charset=\"ISO-8859-1\"><p>x</p><b>", "windows-1252",
                     "<meta charset=\"ISO-8859-1\"><p>x</p><b>", "Caf\xE9 &#937; \x80"},
        EncodingCase{"declared_by_http_equiv",
                     "<!-- <meta charset=utf-8> --><META HTTP-EQUIV=\"Content-Type\" "
                     "CONTENT=\"text/html; charset=windows-1252\"><b>",
                     "windows-1252",
                     "<!-- <meta charset=utf-8> --><META HTTP-EQUIV=\"Content-Type\" "
                     "CONTENT=\"text/html; charset=windows-1252\"><b>",
                     "Caf\xE9 &#937; \x80"},
        EncodingCase{"koi8r_through_iconv", "<meta charset=koi8-r><p>\xF0\xD2</p><b>", "KOI8-R",
                     "<meta charset=koi8-r><p>\xD0\x9F\xD1\x80</p><b>", "Caf&#233; &#937; &#8364;"},
        EncodingCase{"utf16_mark", "\xFF\xFE" + utf16le("<p>x</p><b>"), "UTF-16LE", "<p>x</p><b>",
                     utf16le("Caf") + std::string("\xE9\0 \0\xA9\x03 \0\xAC\x20", 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageEncodingTest, AnEncodingNotKnownHereIsAnError) {
    EXPECT_THROW(PageEncoding("<meta charset=\"x-no-such-encoding\"><p>"), Error);
}

TEST(PageEncodingTest, CharsetDeclarations) {
    EXPECT_EQ(declaredCharset("<meta charset='UTF-8'>"), "utf-8");
    EXPECT_EQ(
        declaredCharset("<meta content=\"text/html;charset=koi8-r\" http-equiv=content-type>"),
        "koi8-r");
    // Without http-equiv a content attribute names nothing; a quoted ">" is no tag end.
    EXPECT_EQ(declaredCharset("<meta content=\"text/html;charset=koi8-r\"><p>"), "");
    EXPECT_EQ(declaredCharset("<a title=\"<meta charset=koi8-r>\"><p>"), "");
    EXPECT_EQ(declaredCharset(std::string(1100, ' ') + "<meta charset=koi8-r>"), "");
}

// An encoding with shift states (ISO-2022-JP switches to Japanese and back with escapes): the
// block is replaced with the escapes around it kept, or the page is refused; never torn.
TEST(PageBlockTest, ShiftStatesAroundTheBlockStayWhole) {
    const std::string page = "<meta charset=iso-2022-jp><p>\x1b$BF|K\\\x1b(B</p>"
                             "<applet code=apPopupMenu></applet>\x1b$BF|K\\\x1b(B<p>";
    const std::optional<PageBlock> block = findPageBlock(page, "");
    ASSERT_TRUE(block);
    EXPECT_EQ(page.substr(block->begin, block->end - block->begin),
              "<applet code=apPopupMenu></applet>");
    // A character of the block the encoding holds goes in with its escapes, and back.
    const std::string replaced = replacePageBlock(
        page, *block, block->encoding.encode("<applet code=apPopupMenu>\xE6\x97\xA5</applet>"));
    EXPECT_EQ(replaced, "<meta charset=iso-2022-jp><p>\x1b$BF|K\\\x1b(B</p>"
                        "<applet code=apPopupMenu>\x1b$BF|\x1b(B</applet>\x1b$BF|K\\\x1b(B<p>");
}

} // namespace
} // namespace tarvinex
