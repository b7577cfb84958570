#include "publish/page_block.h"

#include "import/menu_block.h"
#include "io/error.h"

namespace tarvinex {

namespace {

std::string lineEndOf(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return "\r\n";
    if (text[end] == '\n')
        return "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

} // namespace

std::optional<PageBlock> findPageBlock(std::string_view bytes, std::string_view appletName) {
    const PageEncoding encoding(bytes);
    // A UTF-8 page without a mark is read where it lies.
    const bool asItIs = encoding.name() == "UTF-8" && encoding.markSize() == 0;
    const std::string converted = asItIs ? std::string() : encoding.text(bytes);
    const std::string_view text = asItIs ? bytes : std::string_view(converted);
    const std::optional<MenuBlockPlace> place = findMenuBlock(text, appletName);
    if (!place)
        return std::nullopt;
    PageBlock block{encoding.byteOffset(bytes, place->begin),
                    encoding.byteOffset(bytes, place->end), lineEndOf(text), encoding};
    // An encoding with shift states: the bytes after the block must read as they do in their
    // place when the new block ends in the first state (and those before it are the same text).
    if (!encoding.readsPartsAlone() &&
        (encoding.decode(bytes.substr(encoding.markSize(), block.begin - encoding.markSize())) !=
             text.substr(0, place->begin) ||
         encoding.decode(bytes.substr(block.end)) != text.substr(place->end)))
        throw Error("The page's character encoding " + encoding.name() +
                    " does not let its menu block be replaced alone");
    return block;
}

std::string replacePageBlock(std::string_view bytes, const PageBlock& block,
                             std::string_view blockBytes) {
    std::string out;
    out.reserve(bytes.size() - (block.end - block.begin) + blockBytes.size());
    out.append(bytes.substr(0, block.begin));
    out.append(blockBytes);
    out.append(bytes.substr(block.end));
    return out;
}

} // namespace tarvinex
