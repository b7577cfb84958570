/*
 * Builds each depth's applet block once, from the menu rebased for that depth, and marks a page's
 * current item in a copy of it. The constructor maps each page address an item links to onto the
 * first such item. prepare rebases the relative addresses, runs generateAppletBlock, turns CRLF
 * into "\n" and keeps where each item's link ends. block then inserts the aria-current attribute
 * at that place and writes the requested line ends, so prepare must run for a depth before block
 * is asked for it.
 */
#include "publish/site_blocks.h"

#include "codegen/generator.h"
#include "codegen/menu_entry.h"
#include "codegen/menu_script.h"
#include "model/item_text.h"
#include "publish/site_address.h"

#include <algorithm>

namespace tarvinex {

namespace {

constexpr std::string_view kCurrentMark = R"( aria-current="page")";

// The item text with its link and picture rebased for a page depth folders down. Both labels
// and the rest of the text stay as they are.
std::string rebasedItem(std::string_view text, std::size_t level, int language, std::size_t depth) {
    const LabelAndRemainder parts = labelAndRemainder(text, language);
    const std::string_view remainder = parts.remainder;
    if (remainder.empty() || remainder.data() + remainder.size() != text.data() + text.size())
        return std::string(text);
    std::string body(parts.label);
    body += remainder;
    const MenuEntry entry = readMenuEntry(body, level);
    if (entry.separator)
        return std::string(text);
    // Where the link and the picture begin in the remainder, the one after the other.
    std::vector<std::size_t> starts;
    for (const std::string_view field : {entry.link, entry.image}) {
        if (field.empty() || addressKind(field) != AddressKind::Relative)
            continue;
        const auto at = static_cast<std::size_t>(field.data() - body.data());
        if (at >= parts.label.size())
            starts.push_back(at - parts.label.size());
    }
    // Sorting and removing duplicates lets the copy below move forward only, and a link and
    // picture sharing one start get one prefix. Starts 4 and 9 at depth 2 put "../../" before
    // remainder bytes 4 and 9.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::string out(text.substr(0, text.size() - remainder.size()));
    std::size_t from = 0;
    for (const std::size_t at : starts) {
        out += remainder.substr(from, at - from);
        for (std::size_t i = 0; i < depth; ++i)
            out += "../";
        from = at;
    }
    out += remainder.substr(from);
    return out;
}

} // namespace

// Each link is resolved from the site's folder (pagePath ""), since menu addresses are typed for
// it. Script links, links above the site and links with a non-empty query name no page.
SiteBlocks::SiteBlocks(const GeneratorOptions& options, const MenuTree& tree, int language)
    : m_options(options), m_tree(tree.copy(kNoNode)), m_language(language) {
    repairButtonType(m_options);
    std::string body;
    for (std::size_t i = 0; i < m_tree.texts.size(); ++i) {
        const LabelAndRemainder parts = labelAndRemainder(m_tree.texts[i], language);
        body.assign(parts.label);
        body += parts.remainder;
        const MenuEntry entry = readMenuEntry(body, m_tree.levels[i]);
        if (entry.separator || entry.link.empty() || isScriptLink(entry.link))
            continue;
        const std::optional<SiteTarget> target = resolveInSite(entry.link, "");
        if (!target || target->above > 0 || !target->query.empty())
            continue;
        // emplace keeps an existing key, so when several items lead to one page, the earliest in
        // order wins.
        m_pages.emplace(std::string(pageAddressOf(target->path)), i);
    }
}

SiteBlocks::~SiteBlocks() = default;

std::size_t SiteBlocks::currentItem(std::string_view pagePath) const {
    const auto found = m_pages.find(std::string(pageAddressOf(pagePath)));
    return found == m_pages.end() ? kNoItem : found->second;
}

// Depths are cached in a vector grown with nulls, so asking for depth 5 first leaves depths 0 to 4
// to be made when asked.
void SiteBlocks::prepare(std::size_t depth) {
    if (depth < m_depths.size() && m_depths[depth])
        return;
    if (depth >= m_depths.size())
        m_depths.resize(depth + 1);

    GeneratorOptions options = m_options;
    // The background and both sound options get the same rebasing as item addresses; the script's
    // src is rebased in the generate call below.
    for (const Opt id : {Opt::Background, Opt::UseSoundclick, Opt::UseSoundfilename})
        options.setText(id, rebasedAddress(options.text(id), depth));
    TreeCopy rebased;
    rebased.levels = m_tree.levels;
    rebased.texts.reserve(m_tree.texts.size());
    for (std::size_t i = 0; i < m_tree.texts.size(); ++i)
        rebased.texts.push_back(rebasedItem(m_tree.texts[i], m_tree.levels[i], m_language, depth));
    MenuTree tree;
    tree.assign(rebased);

    std::vector<std::size_t> linkEnds;
    const GeneratedCode code = generateAppletBlock(
        options, tree, m_language, rebasedAddress(kMenuScriptFileName, depth), &linkEnds);

    // Line ends as "\n", the places of the links moved with them.
    auto made = std::make_unique<Depth>();
    const std::string& bytes = code.toFileBytes();
    made->text.reserve(bytes.size());
    made->linkEnds.resize(linkEnds.size(), std::string::npos);
    // Item numbers sorted by link end let one pass place every link. An npos end never equals a
    // byte index and stays npos, and the inner loop places ties together. An end is recorded
    // before its byte is copied, so one at a dropped "\r" lands on the following "\n", and end 10
    // after one CRLF becomes 9.
    std::vector<std::size_t> order(linkEnds.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return linkEnds[a] < linkEnds[b]; });
    std::size_t next = 0; // the links not placed yet begin at order[next]; npos sorts last
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        while (next < order.size() && linkEnds[order[next]] == i) {
            made->linkEnds[order[next]] = made->text.size();
            ++next;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        made->text += bytes[i];
    }
    m_depths[depth] = std::move(made);
}

// m_depths.at throws for a depth past any prepared one, and a smaller depth never prepared holds
// null, so prepare must come first.
std::string SiteBlocks::block(std::size_t depth, std::size_t current,
                              std::string_view lineEnd) const {
    const Depth& made = *m_depths.at(depth);
    std::string_view text = made.text;
    // The final "\n" is dropped so that no line end follows the last line.
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    const std::size_t mark =
        current < made.linkEnds.size() ? made.linkEnds[current] : std::string::npos;
    std::string out;
    out.reserve(text.size() + text.size() / 32 + kCurrentMark.size());
    const auto append = [&](std::string_view piece) {
        for (std::size_t from = 0; from < piece.size();) {
            const std::size_t end = std::min(piece.find('\n', from), piece.size());
            out.append(piece.substr(from, end - from));
            if (end < piece.size())
                out.append(lineEnd);
            from = end + 1;
        }
    };
    // The mark goes in just before the ">" of the current item's link. kNoItem, or an item without
    // a link, gives npos, and the text is copied whole. Either way, append replaces each "\n" with
    // lineEnd.
    if (mark < text.size()) {
        append(text.substr(0, mark));
        out += kCurrentMark;
        append(text.substr(mark));
    } else {
        append(text);
    }
    return out;
}

} // namespace tarvinex
