#pragma once

#include <string>

// Whether this process may change a file or folder, judged as for a user without the
// superuser's privilege. The kernel's own check lets the superuser write everything on a writable
// mount, so for it the permission bits of its class decide: a file or folder made read-only stays
// read-only for root too. A read-only file system counts as not writable.

namespace tarvinex {

// True when this process may write to the existing file at path (a link counts as what it points
// to). False for folders and missing names.
bool fileWritable(const std::string& path);

// True when this process may create files in the folder by its permission bits. False for files
// and missing names.
bool folderWritable(const std::string& folder);

} // namespace tarvinex
