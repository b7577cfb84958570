#pragma once

#include <string>
#include <string_view>

// Whole-file reading and safe writing. Every file the program writes goes through writeFileSafely:
// the bytes go to a temporary file beside the target, which then replaces the target in one
// rename, so a failed write never leaves a half-written file or loses the previous one.

namespace tarvinex {

// Throws Error "Cannot open file <path>" when the file cannot be opened or read.
std::string readWholeFile(const std::string& path);

enum class FileAccess {
    Usual,   // a new file gets the usual permissions; a replaced one keeps its own
    Private, // readable and writable by its owner only
};

// Throws Error "Cannot create file <path>" when any step fails; the target is then untouched.
void writeFileSafely(const std::string& path, std::string_view bytes,
                     FileAccess access = FileAccess::Usual);

// True for an existing regular file (or a link to one); false for folders and missing names.
bool regularFileExists(const std::string& path);

} // namespace tarvinex
