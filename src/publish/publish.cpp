/*
 * Plans a publish by reading each page of a site once and recording how to rebuild it, then writes
 * that plan page by page. planSite fills a SitePlan with planned pages, the script action and the
 * SiteBlocks that make every block. pageChange reads one planned page again, checks its size and
 * hash against the plan, and splices in the new block. writePlan calls pageChange for each Update
 * page and writes through SafeFileWriter; plannedResult and publishSummary turn a plan or a write
 * into counts and text.
 */
#include "publish/publish.h"

#include "codegen/menu_script.h"
#include "io/error.h"
#include "io/text_file.h"
#include "io/write_access.h"
#include "publish/page_block.h"
#include "publish/site_address.h"
#include "publish/site_blocks.h"
#include "publish/site_walk.h"

#include <functional>
#include <string_view>

namespace tarvinex {

namespace {

// Compared, together with the size, at write time to tell whether a page changed since the plan
// read it; std::hash's size_t is widened to 64 bits.
std::uint64_t hashOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

std::string folderOf(const std::string& file) {
    // Keeps the trailing slash: "docs/x.htm" gives "docs/", and a name with no slash gives ".".
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash + 1);
}

// Why a file cannot be replaced safely, or nothing when it can.
std::optional<std::string> cannotReplace(const std::string& file) {
    // An existing file must be writable. Its folder must be writable whether or not the file
    // exists, since the writer replaces a file with a new one rather than writing in place.
    if (regularFileExists(file) && !fileWritable(file))
        return "the file is read-only";
    if (!folderWritable(folderOf(file)))
        return "its folder is read-only, so no new file can replace it";
    return std::nullopt;
}

std::string fileOf(const SitePlan& plan, std::string_view path) {
    // A root folder "/" gets no second slash: "/" with "a.htm" gives "/a.htm", and "/site" gives
    // "/site/a.htm".
    return (plan.folder() == "/" ? std::string() : plan.folder()) + "/" + std::string(path);
}

// The page's new block in its encoding.
std::string newBlock(const SiteBlocks& blocks, const PlannedPage& page) {
    // The block is made in UTF-8 from the page's depth, current item and line end. UTF-8 pages
    // take it as it is; others are encoded, any character they lack becoming a numeric reference.
    std::string block = blocks.block(page.depth, page.currentItem, page.lineEnd);
    if (page.encoding->name() == "UTF-8")
        return block;
    return page.encoding->encode(block);
}

} // namespace

// Lets pageChange, which is outside the class, reach the plan's private SiteBlocks.
struct PlanAccess {
    static const SiteBlocks& blocks(const SitePlan& plan) { return *plan.m_blocks; }
};

// Defined here, where SiteBlocks is a complete type, as the destructor of unique_ptr<SiteBlocks>
// requires.
SitePlan::SitePlan() = default;
SitePlan::SitePlan(SitePlan&&) noexcept = default;
SitePlan& SitePlan::operator=(SitePlan&&) noexcept = default;
SitePlan::~SitePlan() = default;

std::size_t SitePlan::count(PageAction action) const {
    std::size_t n = 0;
    for (const PlannedPage& page : m_pages)
        n += page.action == action ? 1 : 0;
    return n;
}

SitePlan planSite(const PublishRequest& request, const PlanProgressCallback& progress) {
    if (!request.options || !request.tree)
        throw Error("Nothing to publish: no options or no menu tree");
    SiteListing listing = listSitePages(request.site);
    SitePlan plan;
    plan.m_folder = listing.folder;
    // The plan owns the block maker, so pageChange can make each page's block again at write time.
    plan.m_blocks = std::make_unique<SiteBlocks>(*request.options, *request.tree, request.language);
    SiteBlocks& blocks = *plan.m_blocks;

    plan.m_pages.reserve(listing.pages.size() + listing.passedOver.size());
    for (const SitePage& sitePage : listing.pages) {
        // Asked before each page with the number planned so far. A cancelled plan keeps those
        // pages but lists no passed-over links or unreadable folders.
        if (progress && !progress(plan.m_pages.size(), listing.pages.size())) {
            plan.m_cancelled = true;
            return plan;
        }
        PlannedPage page;
        page.path = sitePage.path;
        page.depth = sitePage.depth;
        // Any Error from reading, decoding or finding the block marks only this page CannotRead,
        // with the error's message as the reason.
        try {
            const std::string bytes = readWholeFile(sitePage.file);
            page.size = bytes.size();
            // Size and hash of exactly the bytes that the block offsets refer to, checked again by
            // pageChange.
            page.hash = hashOf(bytes);
            const std::optional<PageBlock> found = findPageBlock(bytes, request.appletName);
            if (!found) {
                page.action = PageAction::NoMenu;
                plan.m_pages.push_back(std::move(page));
                continue;
            }
            page.lineEnd = found->lineEnd;
            page.currentItem = blocks.currentItem(sitePathOfFile(page.path));
            page.blockBegin = found->begin;
            page.blockEnd = found->end;
            page.encoding = found->encoding;
            // prepare is called for the page's depth before a block of that depth is asked for.
            blocks.prepare(page.depth);
            const std::string block = newBlock(blocks, page);
            // Current only when the page's bytes already equal the new block in its encoding, so
            // such a page is never written. Writability is checked only for pages that differ.
            if (std::string_view(bytes).substr(page.blockBegin, page.blockEnd - page.blockBegin) ==
                block) {
                page.action = PageAction::Current;
            } else if (const auto why = cannotReplace(sitePage.file)) {
                page.action = PageAction::CannotWrite;
                page.reason = *why;
            } else {
                page.action = PageAction::Update;
            }
        } catch (const Error& e) {
            page.action = PageAction::CannotRead;
            page.reason = e.what();
        }
        plan.m_pages.push_back(std::move(page));
    }
    for (PassedOver& passed : listing.passedOver) {
        // Passed-over links and unreadable folders come after every read page, with no size, hash
        // or block.
        PlannedPage page;
        page.path = std::move(passed.path);
        page.action = PageAction::PassedOver;
        page.reason = std::move(passed.reason);
        plan.m_pages.push_back(std::move(page));
    }
    for (PassedOver& folder : listing.unreadable) {
        PlannedPage page;
        page.path = std::move(folder.path);
        page.action = PageAction::CannotRead;
        page.reason = "the folder cannot be read: " + folder.reason;
        plan.m_pages.push_back(std::move(page));
    }

    if (request.options->isOn(Opt::IncludeMenuScript)) {
        const std::string file = fileOf(plan, kMenuScriptFileName);
        std::string have;
        bool there = false;
        // Any failure to read the script counts as the script being absent.
        try {
            have = readWholeFile(file);
            there = true;
        } catch (const Error&) {
        }
        if (there && have == menuScript()) {
            plan.m_script = ScriptAction::Current;
        } else if (const auto why = cannotReplace(file)) {
            plan.m_script = ScriptAction::CannotWrite;
            plan.m_scriptReason = *why;
        } else {
            plan.m_script = ScriptAction::Write;
        }
    }
    return plan;
}

std::optional<PageChange> pageChange(const SitePlan& plan, const PlannedPage& page) {
    // Current pages can be shown as well; every other action has no block to replace.
    if (page.action != PageAction::Update && page.action != PageAction::Current)
        return std::nullopt;
    PageChange change;
    try {
        change.before = readWholeFile(fileOf(plan, page.path));
    } catch (const Error&) {
        return std::nullopt;
    }
    // A different size or hash means the page changed after planning, so it is not rebuilt from
    // offsets that may no longer hold.
    if (change.before.size() != page.size || hashOf(change.before) != page.hash)
        return std::nullopt;
    // The line end is left empty because newBlock already takes it from page.lineEnd.
    change.after =
        replacePageBlock(change.before, {page.blockBegin, page.blockEnd, {}, *page.encoding},
                         newBlock(PlanAccess::blocks(plan), page));
    return change;
}

PublishResult plannedResult(const SitePlan& plan) {
    PublishResult result;
    // Tallies as if every Update page and a Write script succeed.
    for (const PlannedPage& page : plan.pages()) {
        switch (page.action) {
        case PageAction::Update:
            ++result.updated;
            break;
        case PageAction::Current:
            ++result.current;
            break;
        case PageAction::NoMenu:
            ++result.withoutMenu;
            break;
        case PageAction::PassedOver:
            result.passedOver.push_back({page.path, page.reason});
            break;
        case PageAction::CannotRead:
        case PageAction::CannotWrite:
            result.failed.push_back({page.path, page.reason});
            break;
        }
    }
    // A script that cannot be written is listed after all the page failures.
    if (plan.script() == ScriptAction::CannotWrite)
        result.failed.push_back({std::string(kMenuScriptFileName), plan.scriptReason()});
    result.scriptWritten = plan.script() == ScriptAction::Write;
    return result;
}

PublishResult writePlan(const SitePlan& plan, const PublishProgressCallback& progress) {
    if (plan.cancelled()) {
        PublishResult result;
        result.cancelled = true;
        return result;
    }
    // Starts from the plan's tallies and failures, then counts updated and scriptWritten again
    // from what is really written.
    PublishResult result = plannedResult(plan);
    result.updated = 0;
    result.scriptWritten = false;
    const std::size_t total = plan.count(PageAction::Update);

    // The script goes first, and a failure to write it is put ahead of every other failure.
    if (plan.script() == ScriptAction::Write) {
        const std::string file = fileOf(plan, kMenuScriptFileName);
        try {
            SafeFileWriter writer(file, FileAccess::Usual, InPlaceWrite::Refused);
            writer.write(menuScript());
            writer.commit();
            result.scriptWritten = true;
        } catch (const Error& e) {
            result.failed.insert(result.failed.begin(),
                                 {std::string(kMenuScriptFileName), e.what()});
        }
    }

    // Write failures are kept apart and appended after the plan's own failures.
    std::vector<PageFailure> failed;
    for (const PlannedPage& page : plan.pages()) {
        if (page.action != PageAction::Update)
            continue;
        // Asked before each page; false stops here, and the pages after it stay as they are.
        if (progress && !progress({result.updated, total, &page})) {
            result.cancelled = true;
            break;
        }
        const std::optional<PageChange> change = pageChange(plan, page);
        // A page that changed or vanished since planning is named and left untouched.
        if (!change) {
            failed.push_back({page.path, "the page changed since it was read, or cannot be read"});
            continue;
        }
        try {
            SafeFileWriter writer(fileOf(plan, page.path), FileAccess::Usual,
                                  InPlaceWrite::Refused);
            writer.write(change->after);
            writer.commit();
            // Counted only once commit has returned.
            ++result.updated;
        } catch (const Error& e) {
            failed.push_back({page.path, e.what()});
        }
    }
    // A last call with no next page reports the final count; its answer is not used.
    if (progress && !result.cancelled)
        progress({result.updated, total, nullptr});
    result.failed.insert(result.failed.end(), failed.begin(), failed.end());
    return result;
}

// With written false: "3 pages would be updated, 1 already current, 2 without the menu".
std::string publishSummary(const PublishResult& result, bool written) {
    const auto pages = [](std::size_t n) {
        return std::to_string(n) + (n == 1 ? " page " : " pages ");
    };
    return pages(result.updated) + (written ? "updated" : "would be updated") + ", " +
           std::to_string(result.current) + " already current, " +
           std::to_string(result.withoutMenu) + " without the menu";
}

const char* pageActionName(PageAction action) {
    switch (action) {
    case PageAction::Update:
        return "update";
    case PageAction::Current:
        return "already current";
    case PageAction::NoMenu:
        return "without the menu";
    case PageAction::PassedOver:
        return "passed over";
    case PageAction::CannotRead:
        return "cannot be read";
    case PageAction::CannotWrite:
        return "cannot be written";
    }
    // Reached only by a value outside the listed actions.
    return "";
}

} // namespace tarvinex
