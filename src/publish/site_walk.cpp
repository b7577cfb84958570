/*
 * Lists a site's pages by walking its folder depth first, with a stack of sub-folder paths that
 * are relative to the resolved root and end in "/". Each folder's visible names are sorted.
 * Regular files with a page name go straight into a sorted set. A link with a page name counts
 * only when its target is a regular, visible page file under the root, and then it counts as that
 * target, so duplicates collapse. Broken or outside links and unreadable sub-folders are recorded,
 * not thrown; only an unusable root throws. The set then gives the pages in path order.
 */
#include "publish/site_walk.h"

#include "io/error.h"
#include "model/ascii.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace tarvinex {

namespace {

// Only the text's characters are lowered, so end must be given in lower case: "INDEX.HTM" matches
// ".htm".
bool endsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (ascii::lower(text[text.size() - end.size() + i]) != end[i])
            return false;
    }
    return true;
}

std::string realPath(const std::string& path) {
    // realpath with a null buffer allocates the result, which the unique_ptr frees; an empty
    // string means the path could not be resolved.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

std::size_t depthOf(std::string_view path) {
    // Depth is the count of "/": "docs/api/x.htm" gives 2, "x.htm" gives 0.
    return static_cast<std::size_t>(std::count(path.begin(), path.end(), '/'));
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

bool isPageName(std::string_view name) {
    return endsWithNoCase(name, ".htm") || endsWithNoCase(name, ".html");
}

SiteListing listSitePages(const std::string& siteFolder) {
    SiteListing listing;
    listing.folder = realPath(siteFolder);
    struct stat st {};
    if (listing.folder.empty() || ::stat(listing.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Error("Cannot open folder " + siteFolder);
    // For the root "/" the prefix is empty, so root + "/" + path gives "/x.htm" rather than
    // "//x.htm".
    const std::string root = listing.folder == "/" ? std::string() : listing.folder;

    std::set<std::string> found; // the pages' paths, each once
    // The empty folder stands for the root itself and is popped first.
    std::vector<std::string> folders{std::string()};
    while (!folders.empty()) {
        const std::string folder = std::move(folders.back());
        folders.pop_back();
        const std::string folderFile = root + "/" + folder;
        std::unique_ptr<DIR, DirCloser> dir(::opendir(folderFile.c_str()));
        if (!dir) {
            // Only the root's failure throws; a sub-folder that cannot be opened is recorded with
            // errno's text and the walk goes on.
            if (folder.empty())
                throw Error("Cannot open folder " + siteFolder);
            listing.unreadable.push_back({folder, std::strerror(errno)});
            continue;
        }
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir.get())) {
            // Skips ".", ".." and every hidden name.
            if (entry->d_name[0] != '.')
                names.emplace_back(entry->d_name);
        }
        std::sort(names.begin(), names.end());
        // Sub-folders go on the stack last name first, so that they are read in order.
        std::vector<std::string> subfolders;
        for (const std::string& name : names) {
            const std::string path = folder + name;
            const std::string file = root + "/" + path;
            // lstat reports a link as a link, so a link to a folder is never pushed as a
            // sub-folder.
            if (::lstat(file.c_str(), &st) != 0)
                continue; // gone since the folder was read
            if (S_ISDIR(st.st_mode)) {
                subfolders.push_back(path + "/");
                continue;
            }
            if (!isPageName(name))
                continue;
            if (S_ISREG(st.st_mode)) {
                found.insert(path);
                continue;
            }
            if (!S_ISLNK(st.st_mode))
                continue;
            // A link: the page it leads to, when that is a page of the site.
            const std::string target = realPath(file);
            struct stat targetStat {};
            if (target.empty() || ::stat(target.c_str(), &targetStat) != 0) {
                listing.passedOver.push_back({path, "a link to a missing file"});
                continue;
            }
            if (!S_ISREG(targetStat.st_mode))
                continue;
            const std::string inside = root + "/";
            // The trailing "/" in the prefix keeps a target in "/site2" from passing as inside
            // "/site".
            if (target.compare(0, inside.size(), inside) != 0) {
                listing.passedOver.push_back({path, "a link to a page outside the site"});
                continue;
            }
            const std::string targetPath = target.substr(inside.size());
            const std::string targetName = targetPath.substr(targetPath.find_last_of('/') + 1);
            // The target is hidden when its name, its first folder, or any later folder begins
            // with ".".
            const bool hidden = targetName.front() == '.' ||
                                targetPath.find("/.") != std::string::npos ||
                                targetPath.front() == '.';
            if (hidden || !isPageName(targetName)) {
                listing.passedOver.push_back(
                    {path, "a link to a file that is no page of the site"});
                continue;
            }
            // The target's path is stored, not the link's, so a page reached by several links is
            // listed once.
            found.insert(targetPath);
        }
        // Pushed in reverse, so the first name in sorted order is popped and read first.
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            folders.push_back(std::move(*it));
    }
    listing.pages.reserve(found.size());
    for (const std::string& path : found)
        listing.pages.push_back({path, root + "/" + path, depthOf(path)});
    return listing;
}

} // namespace tarvinex
