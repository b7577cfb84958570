#pragma once

#include <string>

namespace tarvinex {

// Writes the menu script as "apmenu.js" into `folder` (with or without a trailing "/"), replacing
// a file of that name, and returns the file's path. Throws Error "Cannot create file <path>".
std::string writeMenuScript(const std::string& folder);

} // namespace tarvinex
