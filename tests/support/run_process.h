#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarvinex::test {

struct ProcessResult {
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments and extra environment variables, and collects its output.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env = {});

} // namespace tarvinex::test
