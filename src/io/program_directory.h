#pragma once

#include <string>

namespace tarvinex {

// The folder of the running program, ending in "/". The window and the command line keep the
// HTML fragment files there.
std::string programDirectory();

} // namespace tarvinex
