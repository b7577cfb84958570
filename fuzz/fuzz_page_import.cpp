// Pages read back: any bytes as a page never crash the page or navigation readers, and their
// menus always make a tree; a page within the markup limits gives a tree no deeper than a few
// times the elements the limits let open at once (a tree that deep is walked without running the
// stack out, in time proportional to it); and the round trip: a page generated from random options
// and a random tree, read back into options that start elsewhere and generated again in the same
// language, gives the same bytes.
//
// Input: the whole input is read as a page; then, as a stream of choices, it picks the options
// (every option of the table, by its kind), the tree (levels and item texts) and the language.
// The texts hold what an HTML reading keeps as it is: no double quote, no "&", no line end in a
// one-line text; fragments are lines of the kinds a user writes; a percentage is a bare word.
#include "codegen/generator.h"
#include "fuzz_check.h"
#include "import/html_document.h"
#include "import/markup_limits.h"
#include "import/nav_import.h"
#include "import/page_import.h"
#include "io/error.h"
#include "model/item_text.h"
#include "model/menu_tree.h"
#include "model/options.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tarvinex;

// One-line text of characters an attribute value keeps, some of them beyond ASCII.
std::string text(FuzzedDataProvider& in, std::string_view extraBanned = {}) {
    static constexpr std::string_view kPieces[] = {
        "a",    "Z",   "0", "9", " ",  ",", "[", "]", "{", "}", "|",  "-",        "<",
        ">",    "'",   "=", "%", "\\", "/", ".", "#", ";", ":", "\t", "\xC3\xA9", "\xE2\x82\xAC",
        "Home", "menu"};
    std::string out;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view piece =
            kPieces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kPieces) - 1)];
        if (piece.find_first_of(extraBanned) == std::string_view::npos)
            out += piece;
    }
    return out;
}

// Lines as a user puts them before, inside and after the block.
std::string lines(FuzzedDataProvider& in, bool insideApplet) {
    std::string out;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 4);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            out += "\r\n";
        const std::string words = text(in, "<>&\"'");
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            break; // an empty line
        case 1:
            out += words;
            break;
        case 2:
            out += insideApplet
                       ? "<param name=\"x-" + std::to_string(i) + "\" value=\"" + words + "\">"
                       : "<p class=\"c\">" + words + "</p>";
            break;
        default:
            out +=
                "<!-- " + std::string(words.find("--") == std::string::npos ? words : "") + " -->";
            break;
        }
    }
    if (in.ConsumeBool())
        out += "\r\n";
    return out;
}

void randomOptions(FuzzedDataProvider& in, GeneratorOptions& o) {
    for (const OptionInfo& info : GeneratorOptions::all()) {
        switch (info.kind) {
        case OptionKind::CheckBox:
        case OptionKind::RadioButton:
        case OptionKind::Toggle:
            o.setOn(info.id, in.ConsumeBool());
            break;
        case OptionKind::Spinner:
            o.setPosition(info.id, in.ConsumeIntegralInRange<int>(0, 2000));
            break;
        case OptionKind::ListChoice:
        case OptionKind::EditableList:
            o.setIndex(info.id, in.ConsumeIntegralInRange<int>(-1, 5));
            break;
        case OptionKind::Lines:
            o.setText(info.id, lines(in, info.id == Opt::ParamLines));
            break;
        case OptionKind::Text:
        case OptionKind::SpinnerText:
            // The font's size stands between commas of its own.
            o.setText(info.id, text(in, info.id == Opt::FontSize ? "," : ""));
            break;
        }
    }
    // A percentage is written without quotes: a bare word.
    for (const auto& [percent, edit] : {std::pair{Opt::PercentToggle, Opt::WidthEdit},
                                        std::pair{Opt::PercentToggle2, Opt::HeightEdit}}) {
        if (o.isOn(percent))
            o.setText(edit, text(in, " \t<>'=,[]{}|\\/;:#"));
    }
}

std::size_t treeDepth(HtmlNode root) {
    std::size_t deepest = 0;
    std::vector<std::pair<HtmlNode, std::size_t>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const HtmlNode child : children(node))
            pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

void randomTree(FuzzedDataProvider& in, MenuTree& tree, int language) {
    TreeCopy copy;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 20);
    std::uint32_t level = 0;
    for (std::size_t i = 0; i < n; ++i) {
        level = i == 0 ? 0 : in.ConsumeIntegralInRange<std::uint32_t>(0, level + 1);
        std::string item = text(in);
        // An item line whose text starts with a bar would read as one level deeper (the applet
        // reads it so too).
        const LabelAndRemainder parts = labelAndRemainder(item, language);
        const bool startsWithBar = !parts.label.empty()
                                       ? parts.label.front() == '|'
                                       : !parts.remainder.empty() && parts.remainder.front() == '|';
        if (startsWithBar)
            std::replace(item.begin(), item.end(), '|', 'x');
        copy.levels.push_back(level);
        copy.texts.push_back(item);
    }
    tree.assign(copy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string bytes(fuzz::asText(data, size));
    try {
        const HtmlDocument document(bytes);
        FUZZ_CHECK(treeDepth(document.root()) <= 3 * kMaxNestingDepth);
    } catch (const Error&) {
    }
    for (const int language : {1, 2}) {
        try {
            const ImportedPage page = readAppletPage(bytes, {language, {}});
            MenuTree tree;
            tree.assign(importedTree(page));
            GeneratorOptions options;
            applyImportedSettings(options, page);
        } catch (const Error&) {
        }
        try {
            MenuTree tree;
            tree.assign(readNavigationList(bytes, {language, {}}).tree);
        } catch (const Error&) {
        }
    }

    FuzzedDataProvider in(data, size);
    const int language = in.ConsumeBool() ? 1 : 2;
    GeneratorOptions options;
    randomOptions(in, options);
    MenuTree tree;
    randomTree(in, tree, language);
    const std::string page =
        generate(options, tree, GenerationMode::FullPage, language).toFileBytes();

    const ImportedPage imported = readAppletPage(page, {language, {}});
    FUZZ_CHECK(imported.warnings.empty());
    GeneratorOptions into;
    if (in.ConsumeBool()) {
        MenuTree none;
        applyDefaults(into, none);
    }
    applyImportedSettings(into, imported);
    MenuTree back;
    back.assign(importedTree(imported));
    FUZZ_CHECK(generate(into, back, GenerationMode::FullPage, language).toFileBytes() == page);
    return 0;
}
