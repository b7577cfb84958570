#include "io/write_access.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvinex {

namespace {

bool inGroup(gid_t gid) {
    if (gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int m = ::getgroups(n, groups.data());
    return m > 0 && std::find(groups.begin(), groups.begin() + m, gid) != groups.begin() + m;
}

// how: W_OK for a file; W_OK | X_OK for a folder, whose names are created through a search.
bool writable(const std::string& path, const struct stat& st, int how) {
    // The kernel's answer for the effective user: access lists, read-only mounts.
    if (::faccessat(AT_FDCWD, path.c_str(), how, AT_EACCESS) != 0)
        return false;
    if (::geteuid() != 0)
        return true;
    // The write bit of the class this process falls in: owner, else group, else others.
    const mode_t bit = st.st_uid == ::geteuid() ? S_IWUSR : inGroup(st.st_gid) ? S_IWGRP : S_IWOTH;
    return (st.st_mode & bit) != 0;
}

} // namespace

bool fileWritable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && writable(path, st, W_OK);
}

bool folderWritable(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           writable(folder, st, W_OK | X_OK);
}

} // namespace tarvinex
