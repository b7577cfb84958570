// Item texts: the one-pass label search against the two extractions, decoding any text at any
// level, and the round trip: a text that composing wrote, decoded and composed again with no field
// changed, comes back unchanged at every level (under "<don't use default>", the same image path
// mode and a default path that ends in "\").
//
// Input: the whole input is also taken as an item text; split at NUL it gives label 1, label 2,
// link, target, image and the default image path, and its first byte picks the image path mode.
#include "fuzz_check.h"
#include "model/item_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace tarvinex;

// Fields as a user fills them in: no brackets or commas (composing does not stop them, and
// decoding then splits elsewhere), no ".gif" in a link (a lone top-level link with one decodes as
// an image), and an image with a file name.
std::string plain(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '[' && c != ']' && c != ',')
            out += c;
    }
    return out;
}

bool hasGif(std::string_view text) {
    for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
        if (text[i] == '.' && (text[i + 1] | 0x20) == 'g' && (text[i + 2] | 0x20) == 'i' &&
            (text[i + 3] | 0x20) == 'f')
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view whole = fuzz::asText(data, size);
    for (const int language : {1, 2}) {
        const LabelAndRemainder both = labelAndRemainder(whole, language);
        FUZZ_CHECK(both.label == languageLabel(whole, language));
        FUZZ_CHECK(both.remainder == itemRemainder(whole));
    }
    for (const int level : {0, 1, 3}) {
        const ItemFields f = decodeItem(whole, level);
        FUZZ_CHECK(f.label1 == languageLabel(whole, 1) && f.label2 == languageLabel(whole, 2));
        FUZZ_CHECK(level == 0 || f.image.empty());
    }

    std::vector<std::string> parts(6);
    std::size_t part = 0;
    for (std::size_t i = 1; i < size && part < parts.size(); ++i) {
        if (whole[i] == '\0')
            ++part;
        else
            parts[part] += whole[i];
    }
    ItemFields fields{plain(parts[0]), plain(parts[1]), plain(parts[2]), plain(parts[3]),
                      plain(parts[4])};
    if (hasGif(fields.link) || (!fields.image.empty() && fileNamePart(fields.image).empty()))
        return 0;
    std::string defaultPath = plain(parts[5]);
    if (defaultPath.empty() || defaultPath.back() != '\\')
        defaultPath += '\\';
    const ImagePathMode mode = static_cast<ImagePathMode>(size > 0 ? data[0] % 4 : 0);

    const ComposedItem written = composeItem(fields, kNoDefaultTarget, mode, defaultPath);
    FUZZ_CHECK(written.target == fields.target);
    for (const int level : {0, 1, 2}) {
        const ItemFields decoded = decodeItem(written.text, level);
        const ComposedItem again = composeItem(decoded, kNoDefaultTarget, mode, defaultPath);
        FUZZ_CHECK(again.text == written.text);
        FUZZ_CHECK(again.target == decoded.target);
    }
    return 0;
}
