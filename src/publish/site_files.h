#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// The file a web server on Linux sends for an address of the site, found without opening a file
// and without looking outside the site's folder.
//
//   site path (site_address.h) -> its segments, each percent-decoded -> each name looked up in
//   its folder's list of names, byte for byte ("Tools.htm" is not "tools.htm", on any file
//   system) -> a link inside the site is followed, one that leads out of it is not -> a folder
//   shows its index.html, else its index.htm
//
// Like the server, it merges repeated slashes, takes a folder named without its "/" as the
// folder, and finds no file for a name with an escaped "/" or a NUL in it. Each folder's names
// are read once.

namespace tarvinex {

enum class FileLookup {
    File,       // a regular file inside the site
    Missing,    // no file of that name
    NoIndex,    // a folder with neither index.html nor index.htm
    Outside,    // a link on the way leads out of the site
    NotAFile,   // a pipe, a device or a socket
    Unreadable, // a folder on the way whose names cannot be read
};

struct FoundFile {
    FileLookup result = FileLookup::Missing;
    // File: the file's path below the site's folder, links followed ("docs/index.html").
    // Missing: the name that is not there, with "/" after it where it is a folder on the way
    // ("docs/tols.htm", "dcos/"). NoIndex and Unreadable: the folder. Outside: the link that
    // leads out. NotAFile: the entry.
    std::string path;
    // Missing: a name in the same folder that differs from the missing one in case alone
    // ("Tools.htm" for "tools.htm"); empty when there is none.
    std::string otherCase;
};

class SiteFiles {
public:
    // folder: the site's folder with its links followed (as SiteListing::folder).
    explicit SiteFiles(std::string folder);
    ~SiteFiles();
    SiteFiles(const SiteFiles&) = delete;
    SiteFiles& operator=(const SiteFiles&) = delete;

    // The file for a site path ("" and names ending in "/" are folders).
    FoundFile find(std::string_view sitePath);

    // The address a page is best known by: its folder's ("docs/", "" for the site's own) when it
    // is the index page the folder shows, else its own ("docs/my%20page.htm"). path: a file's
    // path as find gives it.
    std::string pageAddress(const std::string& path);

    // The file to open for a path below the site's folder.
    std::string file(std::string_view path) const;

private:
    struct Entry;
    using Names = std::unordered_set<std::string>;
    // The names in a folder (its path below the site's folder: "" or ending in "/"); nothing
    // when they cannot be read.
    const Names* names(const std::string& folder);
    // The entry name in folder, with a link followed when it stays in the site.
    Entry step(const std::string& folder, const std::string& name);
    // The index page of a folder.
    FoundFile folderIndex(const std::string& folder);
    // The answer for a name that folder does not hold.
    FoundFile missing(const std::string& folder, const std::string& name, bool onTheWay);

    std::string m_root; // the site's folder, "" for "/"
    std::unordered_map<std::string, std::unique_ptr<std::optional<Names>>> m_names;
};

} // namespace tarvinex
