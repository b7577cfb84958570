/*
 * Checks the addresses of a menu tree, and the options' background picture and sounds, against the
 * files of a site folder, and finds the site's pages that no link reaches. checkSiteLinks lists
 * the site's pages, then drives one Checker through checkItems, checkOptions and listUnreached in
 * that order; take() hands over the result, and a cancelled check skips the last two steps. Each
 * address passes through checkAddress, which tests its kind, resolves it in the site, looks up the
 * file and, for a link with a fragment to a page, checks that page's ids and names. Each page's
 * ids and names are read once and cached. Not-checked findings wait in their own list until the
 * broken ones are all in.
 */
#include "publish/link_check.h"

#include "codegen/menu_entry.h"
#include "import/html_document.h"
#include "import/page_places.h"
#include "io/error.h"
#include "io/text_file.h"
#include "model/ascii.h"
#include "model/item_text.h"
#include "model/options.h"
#include "publish/page_encoding.h"
#include "publish/site_address.h"
#include "publish/site_files.h"
#include "publish/site_walk.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tarvinex {

namespace {

// What an address that is not looked at is: its scheme ("https:"), "//host", a place on every
// page, or every page itself.
std::string notCheckedProblem(std::string_view address) {
    // Fragments and queries are sorted out first; for any other address, a leading slash or
    // backslash with more after it is reported as another host, and the rest by their scheme.
    const std::string_view text = ascii::trimmed(address);
    switch (addressKind(text)) {
    case AddressKind::Fragment:
        return "not checked (a place on each page)";
    case AddressKind::Query:
        return "not checked (each page itself)";
    default:
        break;
    }
    if (text.size() > 1 && (text[0] == '/' || text[0] == '\\'))
        return "not checked (another host)";
    std::string scheme;
    for (const char c : text.substr(0, text.find(':') + 1))
        scheme += ascii::lower(c);
    return "not checked (" + scheme + ")";
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// What is wrong with an address that leads to no file.
std::string lookupProblem(const FoundFile& found) {
    switch (found.result) {
    case FileLookup::File:
        break;
    case FileLookup::Missing: {
        // A path ending in "/" names a folder, so "docs/" gives: no folder "docs/". otherCase
        // names an existing entry whose spelling differs only in case.
        const bool folder = !found.path.empty() && found.path.back() == '/';
        std::string problem = folder ? "no folder " + quoted(found.path) : "no such file";
        if (!found.otherCase.empty())
            problem += " (" + quoted(found.otherCase) + " differs in case)";
        return problem;
    }
    case FileLookup::NoIndex:
        // An empty path is the site's folder itself.
        return found.path.empty()
                   ? "the site's folder has no index.html or index.htm"
                   : "the folder " + quoted(found.path) + " has no index.html or index.htm";
    case FileLookup::Outside:
        return "outside the site";
    case FileLookup::NotAFile:
        return "not a file";
    case FileLookup::Unreadable:
        return "the folder " + quoted(found.path) + " cannot be read";
    }
    // Only File reaches here, and checkAddress never asks about a File.
    return {};
}

// The places a page's addresses may name: its ids and the names of its <a> elements. Nothing
// when the page cannot be read, with why.
struct PagePlaces {
    std::unordered_set<std::string> names;
    std::string unreadable;
};

// Decodes by the page's own encoding, and falls back to pageText when that throws Error. Any Error
// from reading, from the fallback or from pagePlaces leaves names empty and records the message in
// unreadable.
PagePlaces readPlaces(const std::string& file) {
    PagePlaces places;
    try {
        const std::string bytes = readWholeFile(file);
        std::string text;
        try {
            text = PageEncoding(bytes).text(bytes);
        } catch (const Error&) {
            text = pageText(bytes); // an encoding this system lacks: read as the imports do
        }
        for (std::string& place : pagePlaces(text))
            places.names.insert(std::move(place));
    } catch (const Error& e) {
        places.unreadable = e.what();
    }
    return places;
}

std::string fieldText(std::string_view text) {
    // Tabs and line ends become spaces, so the three tab-separated fields of findingLine stay on
    // one line and in their columns.
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}

// Holds the state of one check: the page cache, the reached pages and the labels of the current
// item's path. It is used once; take() moves its result out.
class Checker {
public:
    Checker(const LinkCheckRequest& request, std::string folder)
        : m_files(folder), m_language(request.language) {
        // m_files is built from folder before the body moves folder into the result.
        m_check.folder = std::move(folder);
    }

    // False when the progress callback stopped it.
    bool checkItems(const MenuTree& tree, const CheckProgressCallback& progress);
    void checkOptions(const GeneratorOptions& options);
    void listUnreached(const SiteListing& listing);
    LinkCheck take();

private:
    // The item or option an address belongs to. checkItems reuses one Subject for all of an item's
    // addresses and changes only role.
    struct Subject {
        AddressRole role;
        NodeId node = kNoNode;
        std::size_t item = 0;
        std::string itemPath;
    };

    void checkAddress(const Subject& subject, std::string_view address);
    void add(FindingKind kind, const Subject& subject, std::string_view address,
             std::string problem);
    // Whether a page has an element of that id or an <a> of that name.
    std::optional<std::string> fragmentProblem(const std::string& path,
                                               const std::string& fragment);
    void reached(const std::string& path);

    SiteFiles m_files;
    int m_language;
    LinkCheck m_check;
    std::vector<LinkFinding> m_notChecked;
    // Each page is read at most once, however many fragment links point at it.
    std::unordered_map<std::string, PagePlaces> m_places; // page path -> its places
    std::unordered_set<std::string> m_reached;            // page paths
    std::vector<std::string_view> m_labels;               // of the item's path, by level
};

void Checker::add(FindingKind kind, const Subject& subject, std::string_view address,
                  std::string problem) {
    LinkFinding finding;
    finding.kind = kind;
    finding.role = subject.role;
    finding.node = subject.node;
    finding.item = subject.item;
    finding.itemPath = subject.itemPath;
    finding.address = std::string(address);
    finding.problem = std::move(problem);
    (kind == FindingKind::NotChecked ? m_notChecked : m_check.findings)
        .push_back(std::move(finding));
}

void Checker::reached(const std::string& path) {
    // Only page names count. insert().second skips a page already reached, so reachedPages keeps
    // the order in which pages were first reached.
    if (isPageName(path) && m_reached.insert(path).second)
        m_check.reachedPages.push_back({path, m_files.pageAddress(path)});
}

std::optional<std::string> Checker::fragmentProblem(const std::string& path,
                                                    const std::string& fragment) {
    // A browser goes to the top of the page for an empty fragment and for "top" that names
    // nothing else.
    auto found = m_places.find(path);
    if (found == m_places.end())
        found = m_places.emplace(path, readPlaces(m_files.file(path))).first;
    const PagePlaces& places = found->second;
    if (!places.unreadable.empty())
        return "the page cannot be read: " + places.unreadable;
    const std::string decoded = filePathOfSitePath(fragment);
    // The fragment is looked for both as written and as filePathOfSitePath turns it. A page that
    // cannot be read gives this problem once per fragment link to it.
    if (places.names.contains(fragment) || places.names.contains(decoded) || decoded.empty() ||
        ascii::equalsNoCase(decoded, "top"))
        return std::nullopt;
    return "no id or name " + quoted(decoded) + " on the page";
}

void Checker::checkAddress(const Subject& subject, std::string_view address) {
    // The tests run in this order: no address, unresolvable (not checked), query (not checked even
    // when it resolves), above the site's folder, no file. Pictures and sounds only need their
    // file to exist.
    const AddressKind kind = addressKind(address);
    if (kind == AddressKind::None)
        return;
    const std::optional<SiteTarget> target = resolveInSite(address, "");
    if (!target) {
        add(FindingKind::NotChecked, subject, address, notCheckedProblem(address));
        return;
    }
    if (kind == AddressKind::Query) {
        add(FindingKind::NotChecked, subject, address, notCheckedProblem(address));
        return;
    }
    if (target->above > 0) {
        add(FindingKind::Broken, subject, address, "outside the site");
        return;
    }
    const FoundFile found = m_files.find(target->path);
    if (found.result != FileLookup::File) {
        add(FindingKind::Broken, subject, address, lookupProblem(found));
        return;
    }
    // Only links reach pages, and only links have their fragment checked.
    if (subject.role == AddressRole::Link) {
        reached(found.path);
        if (!target->fragment.empty() && isPageName(found.path)) {
            if (auto problem = fragmentProblem(found.path, target->fragment))
                add(FindingKind::Broken, subject, address, std::move(*problem));
        }
    }
}

bool Checker::checkItems(const MenuTree& tree, const CheckProgressCallback& progress) {
    const std::size_t items = tree.size();
    std::size_t item = 0;
    std::string body;
    tree.forEachPreorder([&](NodeId node, int level) {
        // Progress is reported before each item, with the number of items done so far. A false
        // answer marks the check cancelled and makes the visitor return false.
        if (progress && !progress(item, items)) {
            m_check.cancelled = true;
            return false;
        }
        const std::string_view text = tree.text(node);
        // Keeping the first `level` labels keeps the item's ancestors. For example, an item at
        // level 1 after a level-3 item cuts the list to one entry, its parent, then adds its own
        // label.
        m_labels.resize(static_cast<std::size_t>(level));
        m_labels.push_back(ascii::trimmed(languageLabel(text, m_language)));

        // The links and pictures as the menus of both languages read them, each once.
        std::vector<std::pair<AddressRole, std::string>> addresses;
        for (const int language : {1, 2}) {
            const LabelAndRemainder parts = labelAndRemainder(text, language);
            // body is reused across items and languages, so it keeps its buffer.
            body.assign(parts.label);
            body += parts.remainder;
            const MenuEntry entry = readMenuEntry(body, static_cast<std::size_t>(level));
            if (entry.separator)
                continue;
            for (const auto& [role, address] : {std::pair{AddressRole::Link, entry.link},
                                                std::pair{AddressRole::Picture, entry.image}}) {
                if (address.empty())
                    continue;
                std::pair<AddressRole, std::string> one{role, std::string(address)};
                // Duplicates are matched on role and address together. An address read the same
                // way in both languages gives one finding, but an address used as both link and
                // picture is checked twice.
                if (std::find(addresses.begin(), addresses.end(), one) == addresses.end())
                    addresses.push_back(std::move(one));
            }
        }
        if (!addresses.empty()) {
            // The item path is built only for items that have addresses, for example "Products >
            // Tools".
            Subject subject{AddressRole::Link, node, item, {}};
            for (std::size_t i = 0; i < m_labels.size(); ++i) {
                if (i > 0)
                    subject.itemPath += " > ";
                subject.itemPath += m_labels[i].empty() ? "(no label)" : std::string(m_labels[i]);
            }
            // Links come before pictures, and the stable sort keeps the language order within each
            // role.
            std::stable_sort(addresses.begin(), addresses.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [role, address] : addresses) {
                subject.role = role;
                checkAddress(subject, address);
            }
        }
        // Every item is counted, with or without addresses, so item stays its number in tree
        // order.
        ++item;
        return true;
    });
    if (m_check.cancelled)
        return false;
    // A final call reports completion as items of items.
    if (progress)
        progress(items, items);
    return true;
}

void Checker::checkOptions(const GeneratorOptions& options) {
    const auto check = [&](AddressRole role, Opt id, const char* name) {
        // An option's Subject has no node and uses its own name as the item path.
        checkAddress(Subject{role, kNoNode, 0, name}, options.text(id));
    };
    check(AddressRole::Background, Opt::Background, "(background picture)");
    if (options.isOn(Opt::UseSound)) {
        check(AddressRole::ClickSound, Opt::UseSoundclick, "(click sound)");
        check(AddressRole::OverSound, Opt::UseSoundfilename, "(mouse-over sound)");
    }
}

void Checker::listUnreached(const SiteListing& listing) {
    // The not-checked findings are moved in first, giving the order: broken, not checked, then
    // pages not in the menu in listing order.
    m_check.findings.insert(m_check.findings.end(), std::make_move_iterator(m_notChecked.begin()),
                            std::make_move_iterator(m_notChecked.end()));
    m_notChecked.clear();
    for (const SitePage& page : listing.pages) {
        if (m_reached.contains(page.path))
            continue;
        LinkFinding finding;
        finding.kind = FindingKind::NotInMenu;
        finding.role = AddressRole::Page;
        finding.address = page.path;
        finding.problem = "not in the menu";
        m_check.findings.push_back(std::move(finding));
    }
}

LinkCheck Checker::take() {
    // After a cancelled check listUnreached has not run, so the not-checked findings still wait
    // here. m_check is moved out, so the Checker is spent.
    m_check.findings.insert(m_check.findings.end(), std::make_move_iterator(m_notChecked.begin()),
                            std::make_move_iterator(m_notChecked.end()));
    m_notChecked.clear();
    return std::move(m_check);
}

} // namespace

std::size_t LinkCheck::count(FindingKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [kind](const LinkFinding& finding) { return finding.kind == kind; }));
}

LinkCheck checkSiteLinks(const LinkCheckRequest& request, const CheckProgressCallback& progress) {
    // A request without options or tree throws before any file is read.
    if (!request.options || !request.tree)
        throw Error("Nothing to check: no options or no menu tree");
    const SiteListing listing = listSitePages(request.site);
    // The checker works from listing.folder, the folder the listing found, rather than
    // request.site as typed.
    Checker checker(request, listing.folder);
    if (checker.checkItems(*request.tree, progress)) {
        checker.checkOptions(*request.options);
        checker.listUnreached(listing);
    }
    return checker.take();
}

std::string findingLine(const LinkFinding& finding) {
    return fieldText(finding.itemPath) + '\t' + fieldText(finding.address) + '\t' +
           fieldText(finding.problem);
}

std::string checkSummary(const LinkCheck& check) {
    const std::size_t pages = check.count(FindingKind::NotInMenu);
    // Only the page count needs a plural: "0 broken, 2 not checked, 1 page not in the menu".
    return std::to_string(check.count(FindingKind::Broken)) + " broken, " +
           std::to_string(check.count(FindingKind::NotChecked)) + " not checked, " +
           std::to_string(pages) + (pages == 1 ? " page" : " pages") + " not in the menu";
}

} // namespace tarvinex
