/*
 * Finds which file a server would send for a site path by walking the site's folder one name at a
 * time, without opening files. find splits and decodes the path, and step looks each name up in
 * its folder's cached listing before lstat tells files, folders and links apart. A link is
 * followed with realpath only where it lands inside the root. folderIndex picks a folder's index
 * page, and missing reports an absent name with any case-only match. Listings are read once per
 * folder and kept in m_names for the object's life, so later changes on disk are not seen.
 */
#include "publish/site_files.h"

#include "model/ascii.h"
#include "publish/site_address.h"

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace tarvinex {

namespace {

std::string realPath(const std::string& path) {
    // realpath with a null buffer allocates its result, which is freed here with std::free. A
    // failure gives "", which callers treat as no target.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

constexpr std::string_view kIndexNames[] = {"index.html", "index.htm"};

} // namespace

struct SiteFiles::Entry {
    enum class Kind { Missing, File, Folder, Other, Outside, Unreadable };
    Kind kind = Kind::Missing;
    std::string path; // below the site's folder; a folder's ends in "/", the site's own is ""
};

SiteFiles::SiteFiles(std::string folder)
    : m_root(folder == "/" ? std::string() : std::move(folder)) {}

SiteFiles::~SiteFiles() = default;

// The folder "" gives the root followed by "/", which opendir reads as the root itself.
std::string SiteFiles::file(std::string_view path) const {
    std::string out = m_root;
    out += '/';
    out += path;
    return out;
}

const SiteFiles::Names* SiteFiles::names(const std::string& folder) {
    // operator[] makes an empty slot on first sight. It is filled once, with no value when opendir
    // fails, so an unreadable folder is not read again and keeps answering null.
    auto& slot = m_names[folder];
    if (!slot) {
        slot = std::make_unique<std::optional<Names>>();
        std::unique_ptr<DIR, DirCloser> dir(::opendir(file(folder).c_str()));
        if (dir) {
            Names& names = slot->emplace();
            while (const dirent* entry = ::readdir(dir.get())) {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..")
                    names.emplace(name);
            }
        }
    }
    return *slot ? &**slot : nullptr;
}

SiteFiles::Entry SiteFiles::step(const std::string& folder, const std::string& name) {
    using Kind = Entry::Kind;
    const Names* list = names(folder);
    if (!list)
        return {Kind::Unreadable, folder};
    // The listing decides presence byte for byte before any stat, so "tools.htm" is missing next
    // to "Tools.htm" even on a file system that ignores case.
    if (!list->contains(name))
        return {Kind::Missing, folder + name};
    std::string path = folder + name;
    const std::string full = file(path);
    struct stat st {};
    // lstat rather than stat, so a link is seen as a link and checked before it is followed.
    if (::lstat(full.c_str(), &st) != 0)
        return {Kind::Missing, path};
    if (S_ISLNK(st.st_mode)) {
        // Followed where it stays in the site, as the site's walk follows links to its pages.
        const std::string real = realPath(full);
        if (real.empty() || ::stat(real.c_str(), &st) != 0)
            return {Kind::Missing, path};
        // A target is inside when it is m_root itself or lies below m_root + "/"; the slash keeps
        // "/site2/x" from counting as inside "/site". The comparison relies on m_root already
        // having its links followed. With m_root "", every absolute target is inside.
        const std::string inside = m_root + "/";
        if (real == m_root)
            path.clear();
        else if (real.compare(0, inside.size(), inside) == 0)
            path = real.substr(inside.size());
        else
            return {Kind::Outside, path};
    }
    if (S_ISDIR(st.st_mode))
        return {Kind::Folder, path.empty() ? path : path + "/"};
    if (S_ISREG(st.st_mode))
        return {Kind::File, path};
    return {Kind::Other, path};
}

// Tries index.html, then index.htm. A missing name or a folder of that name passes on to the next,
// while any other answer ends the search. So an index.html link leading outside yields Outside
// even when index.htm exists.
FoundFile SiteFiles::folderIndex(const std::string& folder) {
    using Kind = Entry::Kind;
    for (const std::string_view index : kIndexNames) {
        Entry entry = step(folder, std::string(index));
        switch (entry.kind) {
        case Kind::File:
            return {FileLookup::File, std::move(entry.path), {}};
        case Kind::Outside:
            return {FileLookup::Outside, std::move(entry.path), {}};
        case Kind::Unreadable:
            return {FileLookup::Unreadable, std::move(entry.path), {}};
        case Kind::Other:
            return {FileLookup::NotAFile, std::move(entry.path), {}};
        case Kind::Missing:
        case Kind::Folder:
            break;
        }
    }
    return {FileLookup::NoIndex, folder, {}};
}

FoundFile SiteFiles::missing(const std::string& folder, const std::string& name, bool onTheWay) {
    FoundFile found{FileLookup::Missing, folder + name, {}};
    if (onTheWay)
        found.path += '/';
    if (const Names* list = names(folder)) {
        const auto sameButCase = [&](const std::string& other) {
            // Only names of equal length that differ in ASCII case alone match; the name itself is
            // excluded.
            if (other.size() != name.size() || other == name)
                return false;
            for (std::size_t i = 0; i < name.size(); ++i) {
                if (ascii::lower(other[i]) != ascii::lower(name[i]))
                    return false;
            }
            return true;
        };
        // The smallest such name, so that the answer does not depend on the order of a hash.
        for (const std::string& other : *list) {
            if (sameButCase(other) && (found.otherCase.empty() || other < found.otherCase))
                found.otherCase = other;
        }
    }
    return found;
}

FoundFile SiteFiles::find(std::string_view sitePath) {
    using Kind = Entry::Kind;
    // The path itself asks for a folder when it is "" or ends in "/".
    const bool namesFolder = sitePath.empty() || sitePath.back() == '/';
    std::vector<std::string_view> segments;
    // Empty segments are skipped, so "a//b" and "/a" walk the same names as "a/b" and "a".
    for (std::size_t from = 0; from < sitePath.size();) {
        const std::size_t end = std::min(sitePath.find('/', from), sitePath.size());
        if (end > from)
            segments.push_back(sitePath.substr(from, end - from));
        from = end + 1;
    }
    std::string folder;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string name = filePathOfSitePath(segments[i]);
        const bool last = i + 1 == segments.size();
        // onTheWay means this name must be a folder, either to go on or because the path ends in
        // "/". A file there gives Missing with "/" after it, since "x.htm/" names no file.
        const bool onTheWay = !last || namesFolder;
        // An escaped "/" or NUL names no file, and a dot segment never climbs.
        if (name.find_first_of(std::string_view("/\0", 2)) != std::string::npos || name == "." ||
            name == "..")
            return {FileLookup::Missing, folder + name, {}};
        Entry entry = step(folder, name);
        switch (entry.kind) {
        case Kind::Folder:
            // The folder path comes from step, so a link inside the site continues from its
            // target.
            folder = std::move(entry.path);
            continue;
        case Kind::File:
            if (!onTheWay)
                return {FileLookup::File, std::move(entry.path), {}};
            return {FileLookup::Missing, folder + name + "/", {}};
        case Kind::Other:
            if (!onTheWay)
                return {FileLookup::NotAFile, std::move(entry.path), {}};
            return {FileLookup::Missing, folder + name + "/", {}};
        case Kind::Missing:
            return missing(folder, name, onTheWay);
        case Kind::Outside:
            return {FileLookup::Outside, std::move(entry.path), {}};
        case Kind::Unreadable:
            return {FileLookup::Unreadable, std::move(entry.path), {}};
        }
    }
    // All names were folders, or there were none, so the folder's index page answers and "docs"
    // and "docs/" give the same file.
    return folderIndex(folder);
}

std::string SiteFiles::pageAddress(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string_view name = std::string_view(path).substr(folder.size());
    for (const std::string_view index : kIndexNames) {
        if (name == index) {
            const FoundFile shown = folderIndex(folder);
            if (shown.result == FileLookup::File && shown.path == path)
                return sitePathOfFile(folder);
        }
    }
    return sitePathOfFile(path);
}

} // namespace tarvinex
