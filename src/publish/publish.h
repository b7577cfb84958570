#pragma once

#include "publish/page_encoding.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Publishing a menu to a site: the block that the options and the tree make now, put into every
// page of the site's folder that holds the menu applet, each page's links made right for its
// folder and the page's own item marked as the current page. Nothing else of a page changes.
//
//   planSite:  listSitePages (site_walk.h) -> each page read: its encoding (page_encoding.h),
//              its block (findMenuBlock, import/menu_block.h), its line end, its current item ->
//              the block it gets (SiteBlocks, site_blocks.h) compared with the one it has ->
//              SitePlan: what will happen to each page. Nothing is written.
//   writePlan: apmenu.js when missing or different, then each page to update: read again,
//              checked unchanged since the plan, its block replaced, written through the safe
//              writer (old or new after a crash) -> PublishResult -> publishSummary
//
// A plan keeps no page's text, only what is needed to make it again from the page's bytes (their
// size and hash, where the block stands, the depth, current item, line end and encoding), so a
// site of any size is published in the memory of its largest page and the blocks.
//
// The window: planSite in a worker, its pages() listed with their action and reason; then
// writePlan with a progress callback that may stop between pages (every page is then old or
// new, and the result says how many were written); then publishSummary and the failures.

namespace tarvinex {

class GeneratorOptions;
class MenuTree;
class SiteBlocks;

struct PublishRequest {
    std::string site; // the site's folder
    const GeneratorOptions* options = nullptr;
    const MenuTree* tree = nullptr;
    int language = 1;       // the labels of language 1 or 2
    std::string appletName; // empty: the first menu applet of each page
};

enum class PageAction {
    Update,      // its block will be replaced
    Current,     // it holds the block it would get
    NoMenu,      // it holds no menu applet (of the name asked for); left alone
    PassedOver,  // a link to a page outside the site, or to nothing; left alone
    CannotRead,  // it cannot be read, or its markup is past the parser's limits
    CannotWrite, // it holds an old block but cannot be written
};

struct PlannedPage {
    std::string path; // below the site's folder: "docs/api/x.htm"
    PageAction action = PageAction::NoMenu;
    std::string reason; // why, for PassedOver, CannotRead and CannotWrite

    // How to make the page again (Update and Current).
    std::uint64_t size = 0;     // of the bytes the plan read
    std::uint64_t hash = 0;     // of those bytes
    std::size_t blockBegin = 0; // the block's place in the bytes
    std::size_t blockEnd = 0;
    std::size_t depth = 0;
    std::size_t currentItem = static_cast<std::size_t>(-1);
    std::string lineEnd;
    std::optional<PageEncoding> encoding;
};

enum class ScriptAction {
    None,        // the menu script is off
    Current,     // apmenu.js is there as the program has it
    Write,       // it is missing or different
    CannotWrite, // it is missing or different and cannot be written
};

// Called after each page is read, with how many are read and how many the site has; returns
// false to stop.
using PlanProgressCallback = std::function<bool(std::size_t pagesRead, std::size_t pages)>;

class SitePlan {
public:
    SitePlan(SitePlan&&) noexcept;
    SitePlan& operator=(SitePlan&&) noexcept;
    ~SitePlan();

    const std::string& folder() const { return m_folder; } // the site's folder, links followed
    const std::vector<PlannedPage>& pages() const { return m_pages; }
    ScriptAction script() const { return m_script; }
    const std::string& scriptReason() const { return m_scriptReason; }
    std::size_t count(PageAction action) const;
    // Stopped by its progress callback: it lists the pages read so far, and writes nothing.
    bool cancelled() const { return m_cancelled; }

private:
    friend SitePlan planSite(const PublishRequest&, const PlanProgressCallback&);
    friend struct PlanAccess;
    SitePlan();
    std::string m_folder;
    std::vector<PlannedPage> m_pages;
    ScriptAction m_script = ScriptAction::None;
    std::string m_scriptReason;
    bool m_cancelled = false;
    std::unique_ptr<SiteBlocks> m_blocks;
};

// Reads every page of the site and decides what will happen to it. Throws Error when the site's
// folder cannot be read or the request has no options or tree.
SitePlan planSite(const PublishRequest& request, const PlanProgressCallback& progress = {});

// A page to update as it is now and as it will be written. Nothing when it cannot be read or
// has changed since the plan read it.
struct PageChange {
    std::string before;
    std::string after;
};
std::optional<PageChange> pageChange(const SitePlan& plan, const PlannedPage& page);

struct PublishProgress {
    std::size_t written = 0;           // pages written so far
    std::size_t total = 0;             // pages the plan updates
    const PlannedPage* next = nullptr; // the page about to be written; none after the last
};
// Returns false to stop before the next page.
using PublishProgressCallback = std::function<bool(const PublishProgress&)>;

struct PageFailure {
    std::string path;
    std::string reason;
};

struct PublishResult {
    std::size_t updated = 0;     // pages written
    std::size_t current = 0;     // pages that held their block already
    std::size_t withoutMenu = 0; // pages without the menu applet
    bool cancelled = false;      // stopped by the callback: pages after it are as they were
    bool scriptWritten = false;  // apmenu.js written
    // Pages that could not be read or written, changed since the plan, and apmenu.js when it
    // could not be written; in the order of the pages.
    std::vector<PageFailure> failed;
    std::vector<PageFailure> passedOver;
};

// Writes the plan: apmenu.js first when it is to be written, then each page to update. A page
// that cannot be written, or changed on disk since the plan read it, is left as it is and named.
// A cancelled plan writes nothing (the result says cancelled).
PublishResult writePlan(const SitePlan& plan, const PublishProgressCallback& progress = {});

// What a plan would come to, written in full, with nothing written.
PublishResult plannedResult(const SitePlan& plan);

// "3 pages updated, 1 already current, 2 without the menu" (with "would be updated" for a plan
// not written).
std::string publishSummary(const PublishResult& result, bool written = true);

// The name of an action, for lists: "update", "current", "no menu", ...
const char* pageActionName(PageAction action);

} // namespace tarvinex
