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

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs a program with arguments and extra environment variables, and collects its output.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const Environment& env = {});

// A program started without waiting for it, its output thrown away. Destroyed while it runs, it
// is killed and reaped.
class BackgroundProcess {
public:
    BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                      const Environment& env = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // Sends SIGKILL (harmless when the program has already ended).
    void kill();
    // Waits for the end: the exit status, or -1 when the program did not exit normally.
    int wait();
    // A descriptor that polls readable once the program has ended (reaped or not), for waiting
    // on the program and something else at once.
    int endDescriptor() const { return m_endFd; }

private:
    int m_pid = -1;
    int m_endFd = -1;
};

} // namespace tarvinex::test
