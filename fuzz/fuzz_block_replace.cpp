// A page's menu block replaced, as publishing to a site replaces it: any bytes as a page never
// crash the reading, and
// - the one pass and the parser find the same block wherever the pass answers, and the same
//   places for a link's #fragment (ids, names of <a> elements);
// - the page after the replacement is the page before it outside the block, byte for byte, and
//   holds the new block in the page's encoding where the old one stood;
// - a page whose block the pass found has the new block found again at the same place, whole:
//   publishing it again changes nothing.
//
// Input: a first byte picks the applet's name (none, or "b") and whether the new block ends with
// the script line; the rest is the page.
#include "fuzz_check.h"
#include "import/menu_block.h"
#include "import/page_places.h"
#include "io/error.h"
#include "publish/page_block.h"

#include <string>

namespace {

using namespace tarvinex;

// A block as the generator writes one, with a character most encodings cannot hold.
std::string newBlock(std::string_view lineEnd, bool script) {
    std::string block = "<applet code=\"apPopupMenu\" name=\"b\" width=\"300\" height=\"20\">";
    for (const char* line :
         {"        <param name=\"menuItems\"\tvalue=\"", "{Caf\xC3\xA9 \xE2\x98\x95,../a.htm}",
          "\">", "<ul>",
          "<li><a href=\"../a.htm\" aria-current=\"page\">Caf\xC3\xA9 \xE2\x98\x95</a>", "<ul>",
          "<li><hr></li>", "</ul></li>", "</ul>", "</applet>"}) {
        block += lineEnd;
        block += line;
    }
    if (script) {
        block += lineEnd;
        block += "<script src=\"../apmenu.js\"></script>";
    }
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view name = (data[0] & 1) ? "b" : "";
    const bool script = (data[0] & 2) != 0;
    const std::string page(fuzz::asText(data + 1, size - 1));

    // The pass agrees with the parser.
    if (const std::optional<ScannedMenuBlock> scanned = scanMenuBlock(page, name)) {
        try {
            FUZZ_CHECK(scanned->block == parsedMenuBlock(page, name));
        } catch (const Error&) {
            // Past the parser's limits: the pass alone reads the page.
        }
    }

    if (const std::optional<std::vector<std::string>> places = scanPagePlaces(page)) {
        try {
            FUZZ_CHECK(*places == parsedPagePlaces(page));
        } catch (const Error&) {
        }
    }

    std::optional<PageBlock> found;
    try {
        found = findPageBlock(page, name);
    } catch (const Error&) {
        return 0; // no text in its encoding, or past the parser's limits
    }
    if (!found)
        return 0;
    FUZZ_CHECK(found->begin <= found->end && found->end <= page.size());
    const std::string block = found->encoding.encode(newBlock(found->lineEnd, script));
    const std::string after = replacePageBlock(page, *found, block);
    FUZZ_CHECK(after.size() == page.size() - (found->end - found->begin) + block.size());
    FUZZ_CHECK(after.compare(0, found->begin, page, 0, found->begin) == 0);
    FUZZ_CHECK(after.compare(found->begin, block.size(), block) == 0);
    FUZZ_CHECK(after.compare(found->begin + block.size(), std::string::npos, page, found->end) ==
               0);

    // Where the pass read the page, the new block stands in the same place and is found whole.
    const PageEncoding encoding(page);
    const bool plain = encoding.name() == "UTF-8" && encoding.markSize() == 0;
    if (plain && script && scanMenuBlock(page, name)) {
        const std::optional<PageBlock> again = findPageBlock(after, "b");
        FUZZ_CHECK(again && again->begin == found->begin &&
                   again->end == found->begin + block.size());
    }
    return 0;
}
