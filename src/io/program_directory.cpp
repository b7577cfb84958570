#include "io/program_directory.h"

#include <climits>
#include <unistd.h>
#include <vector>

namespace tarvinex {

std::string programDirectory() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return "./";
    const std::string exe(buffer.data(), static_cast<std::size_t>(n));
    return exe.substr(0, exe.find_last_of('/') + 1);
}

} // namespace tarvinex
