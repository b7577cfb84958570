#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvinex::cli {

// Runs one command line (arguments without the program name). Returns the exit status:
// 0 done, 1 a file or data operation failed, 2 wrong usage. Errors go to `err` as one line.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tarvinex::cli
