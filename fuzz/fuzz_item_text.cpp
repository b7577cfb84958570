// Item texts: the one-pass label search against the two extractions, decoding any text at any
// level, and the round trip: a text that composing wrote, decoded and composed again with no field
// changed, comes back unchanged at every level (under "<don't use default>", the same image path
// mode and a default path that ends in "\").
//
// Decoding and composing are also checked against plain readings of their rules, for any fields.
//
// Input: the whole input is also taken as an item text; split at NUL it gives label 1, label 2,
// link, target, image, the default image path and the DefaultTarget text, and its first byte picks
// the image path mode (and, with bit 2, "<don't use default>" as DefaultTarget).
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

std::string_view nameOf(std::string_view path) {
    const std::size_t sep = path.find_last_of("\\:/");
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

ItemFields decodePlainly(std::string_view t, int level) {
    ItemFields f;
    f.label1 = languageLabel(t, 1);
    f.label2 = languageLabel(t, 2);
    const std::size_t comma = t.find(',');
    if (t == "-[-]" || comma == std::string_view::npos)
        return f;
    const std::string_view r = t.substr(comma + 1);
    const std::size_t c1 = r.find(',');
    std::string upper(r);
    for (char& c : upper)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (c1 == std::string_view::npos) {
        (level == 0 && upper.find(".GIF") != std::string::npos ? f.image : f.link) = r;
        return f;
    }
    f.link = r.substr(0, c1);
    const std::string_view r2 = r.substr(c1 + 1);
    const std::size_t c2 = r2.find(',');
    if (level != 0 || c2 == std::string_view::npos) {
        f.target = r2;
    } else {
        f.target = r2.substr(0, c2);
        f.image = r2.substr(c2 + 1);
    }
    return f;
}

ComposedItem composePlainly(const ItemFields& f, std::string_view d, ImagePathMode mode,
                            std::string_view path) {
    ComposedItem out{f.label1 + "[" + f.label2 + "]", f.target};
    if (!f.link.empty()) {
        out.text += "," + f.link;
        if (d != "<don't use default>")
            out.target = d;
        if (!out.target.empty())
            out.text += "," + out.target;
    }
    if (!f.image.empty()) {
        if (mode == ImagePathMode::FileNameOnly)
            out.text += "," + std::string(nameOf(f.image));
        else if (mode == ImagePathMode::FullPath)
            out.text += "," + f.image;
        else if (mode == ImagePathMode::DefaultPath)
            out.text += "," + std::string(path) + std::string(nameOf(f.image));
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
    for (const int level : {0, 1, 3})
        FUZZ_CHECK(decodeItem(whole, level) == decodePlainly(whole, level));

    std::vector<std::string> parts(7);
    std::size_t part = 0;
    for (std::size_t i = 1; i < size && part < parts.size(); ++i) {
        if (whole[i] == '\0')
            ++part;
        else
            parts[part] += whole[i];
    }
    const ImagePathMode mode = static_cast<ImagePathMode>(size > 0 ? data[0] % 4 : 0);
    const std::string defaultTarget =
        size > 0 && (data[0] & 4) != 0 ? std::string(kNoDefaultTarget) : parts[6];
    const ItemFields raw{parts[0], parts[1], parts[2], parts[3], parts[4]};
    const ComposedItem composed = composeItem(raw, defaultTarget, mode, parts[5]);
    const ComposedItem expected = composePlainly(raw, defaultTarget, mode, parts[5]);
    FUZZ_CHECK(composed.text == expected.text && composed.target == expected.target);

    ItemFields fields{plain(parts[0]), plain(parts[1]), plain(parts[2]), plain(parts[3]),
                      plain(parts[4])};
    if (hasGif(fields.link) || (!fields.image.empty() && fileNamePart(fields.image).empty()))
        return 0;
    std::string defaultPath = plain(parts[5]);
    if (defaultPath.empty() || defaultPath.back() != '\\')
        defaultPath += '\\';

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
