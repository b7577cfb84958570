/*
 * Splits and rebuilds menu item texts of the form label1[label2],link,target,image. languageLabel,
 * itemRemainder and labelAndRemainder work from the first '[' and the first ']'. labelAndRemainder
 * finds both in one pass, using SSE2 blocks where available, and hands the positions to its other
 * overload. decodeItem cuts an item into ItemFields, and composeItem writes those fields back as
 * one text, applying a default target and an image path mode. fileNamePart and folderPart split
 * paths at the last '\\', ':' or '/'.
 */
#include "model/item_text.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvinex {

namespace {

constexpr auto npos = std::string_view::npos;

// Each text byte is folded to upper case before it is compared, so "pic.gif" and "Pic.GiF" both
// match.
bool containsGifUpper(std::string_view text) {
    constexpr std::string_view needle = ".GIF";
    if (text.size() < needle.size())
        return false;
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < needle.size(); ++k) {
            char c = text[i + k];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if (c != needle[k]) {
                match = false;
                break;
            }
        }
        if (match)
            return true;
    }
    return false;
}

std::size_t lastFolderSeparator(std::string_view path) {
    return path.find_last_of("\\:/");
}

} // namespace

std::string_view languageLabel(std::string_view itemText, int language) {
    const std::size_t open = itemText.find('[');
    // For the first language the label is everything before '['; an item without '[' has no first
    // label.
    if (language == 1)
        return open == npos ? std::string_view{} : itemText.substr(0, open);

    // For any other language the label lies between '[' and the first ']'. With no '[' it is the
    // text before ']', and it is empty when there is no ']' or when ']' comes before '['. For
    // example, "Home[Start],a.html" gives "Home" for language 1 and "Start" for language 2.
    const std::size_t close = itemText.find(']');
    if (close == npos)
        return {};
    if (open == npos)
        return itemText.substr(0, close);
    if (close < open)
        return {};
    return itemText.substr(open + 1, close - open - 1);
}

std::string_view itemRemainder(std::string_view itemText) {
    const std::size_t close = itemText.find(']');
    // The remainder is everything after the first ']', or the whole text when there is none.
    return close == npos ? itemText : itemText.substr(close + 1);
}

LabelAndRemainder labelAndRemainder(std::string_view itemText, int language) {
    std::size_t open = npos;
    std::size_t close = npos;
    const char* text = itemText.data();
    const std::size_t size = itemText.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i openChar = _mm_set1_epi8('[');
    const __m128i closeChar = _mm_set1_epi8(']');
    const auto masks = [&](const char* p, unsigned& opens, unsigned& closes) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        opens = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, openChar)));
        closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, closeChar)));
    };
    // Two 16-byte loads cover 16 to 32 bytes. The second block's mask is shifted by size - 16 so
    // that its bits line up with positions in the text, and a byte seen by both blocks sets the
    // same bit. For 20 bytes with ']' at 18, the second block's bit 14 becomes bit 18. The lowest
    // set bit marks the first occurrence, and because size is at most 32, every position fits the
    // 32-bit mask.
    if (size >= 16 && size <= 32) {
        // Most item texts: two blocks, the second overlapping the first, no loop.
        unsigned opens0, closes0, opens1, closes1;
        masks(text, opens0, closes0);
        masks(text + size - 16, opens1, closes1);
        const unsigned shift = static_cast<unsigned>(size - 16);
        const std::uint32_t opens = opens0 | opens1 << shift;
        const std::uint32_t closes = closes0 | closes1 << shift;
        if (opens != 0)
            open = static_cast<std::size_t>(__builtin_ctz(opens));
        if (closes != 0)
            close = static_cast<std::size_t>(__builtin_ctz(closes));
        i = size;
    } else if (size > 32) {
        // Sixteen bytes at a time; the last block overlaps the one before, its earlier bytes
        // masked.
        while (open == npos || close == npos) {
            unsigned skip = 0;
            // A block that would run past the end is moved back to end at the last byte, and its
            // first skip bits, which were already scanned, are masked off. For 40 bytes, the block
            // at 32 becomes the one at 24 with skip 8, keeping positions 32 to 39.
            if (i + 16 > size) {
                if (i >= size)
                    break;
                skip = static_cast<unsigned>(i - (size - 16));
                i = size - 16;
            }
            unsigned opens, closes;
            masks(text + i, opens, closes);
            const unsigned keep = 0xFFFFu << skip;
            if (open == npos && (opens & keep) != 0)
                open = i + static_cast<std::size_t>(__builtin_ctz(opens & keep));
            if (close == npos && (closes & keep) != 0)
                close = i + static_cast<std::size_t>(__builtin_ctz(closes & keep));
            i += 16;
        }
        // Setting i to size skips the byte loop below once the blocks have been searched, whether
        // or not both brackets were found.
        i = size;
    }
#endif
    // Texts under 16 bytes, and all texts without SSE2, are searched here; the loop stops as soon
    // as both brackets are found.
    for (; i < size && (open == npos || close == npos); ++i) {
        if (text[i] == '[' && open == npos)
            open = i;
        else if (text[i] == ']' && close == npos)
            close = i;
    }

    return labelAndRemainder(itemText, language, open, close);
}

ItemFields decodeItem(std::string_view itemText, int level) {
    ItemFields fields;
    fields.label1 = languageLabel(itemText, 1);
    fields.label2 = languageLabel(itemText, 2);

    // A separator item or a text without a comma gets its labels only; the first comma starts the
    // link fields.
    const std::size_t firstComma = itemText.find(',');
    if (itemText == kSeparatorItem || firstComma == npos)
        return fields;

    const std::string_view rest = itemText.substr(firstComma + 1);
    const std::size_t comma = rest.find(',');

    // At level 0 an item may carry an image. A single field is taken as an image if it contains
    // ".gif" in any case, and as a link otherwise. With more fields the order is link, then
    // target, then everything after the second comma as the image. For example,
    // "Home[Start],a.html,_top,pic.gif" gives link a.html, target _top and image pic.gif.
    if (level == 0) {
        if (comma == npos) {
            if (containsGifUpper(rest))
                fields.image = rest;
            else
                fields.link = rest;
            return fields;
        }
        fields.link = rest.substr(0, comma);
        const std::string_view rest2 = rest.substr(comma + 1);
        const std::size_t comma2 = rest2.find(',');
        if (comma2 == npos) {
            fields.target = rest2;
        } else {
            fields.target = rest2.substr(0, comma2);
            fields.image = rest2.substr(comma2 + 1);
        }
        return fields;
    }

    // Below level 0 there is no image: the text holds a link, then everything after the next comma
    // as the target.
    if (comma == npos) {
        fields.link = rest;
    } else {
        fields.link = rest.substr(0, comma);
        fields.target = rest.substr(comma + 1);
    }
    return fields;
}

ComposedItem composeItem(const ItemFields& fields, std::string_view defaultTarget,
                         ImagePathMode mode, std::string_view defaultImagePath) {
    ComposedItem out;
    out.target = fields.target;

    std::string& t = out.text;
    // The extra 5 covers the two brackets and up to three commas.
    t.reserve(fields.label1.size() + fields.label2.size() + fields.link.size() +
              fields.target.size() + fields.image.size() + defaultImagePath.size() + 5);
    // Both brackets are always written, even when the labels are empty.
    t += fields.label1;
    t += '[';
    t += fields.label2;
    t += ']';

    if (!fields.link.empty()) {
        t += ',';
        t += fields.link;
        // A default target other than kNoDefaultTarget replaces the item's own, but only for an
        // item with a link. Without a link no target is written, though out.target keeps the
        // item's own.
        if (defaultTarget != kNoDefaultTarget)
            out.target = defaultTarget;
        if (!out.target.empty()) {
            t += ',';
            t += out.target;
        }
    }

    if (!fields.image.empty()) {
        switch (mode) {
        case ImagePathMode::FileNameOnly:
            t += ',';
            t += fileNamePart(fields.image);
            break;
        case ImagePathMode::FullPath:
            t += ',';
            t += fields.image;
            break;
        // The file name follows defaultImagePath as given, with no separator added, so a folder
        // path needs its own trailing separator.
        case ImagePathMode::DefaultPath:
            t += ',';
            t += defaultImagePath;
            t += fileNamePart(fields.image);
            break;
        case ImagePathMode::None:
            break;
        }
    }
    return out;
}

std::string_view fileNamePart(std::string_view path) {
    // "C:\img\a.gif" and "img/a.gif" both give "a.gif", and so does "C:a.gif", since ':' counts as
    // a separator.
    const std::size_t sep = lastFolderSeparator(path);
    return sep == npos ? path : path.substr(sep + 1);
}

std::string_view folderPart(std::string_view path) {
    // The folder keeps its trailing separator, so "img/a.gif" gives "img/"; a bare name gives an
    // empty folder.
    const std::size_t sep = lastFolderSeparator(path);
    return sep == npos ? std::string_view{} : path.substr(0, sep + 1);
}

} // namespace tarvinex
