/*
 * Runs body in a forked child under a file-size limit and hands back its exit status.
 */
#include "support/child_process.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvinex::test {

int runWithFileSizeLimit(std::size_t maxFileBytes, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == -1)
        return -1;
    if (child == 0) {
        // Ignoring SIGXFSZ turns writes past the limit into failed calls instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{maxFileBytes, maxFileBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace tarvinex::test
