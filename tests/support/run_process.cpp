/*
 * Starts programs for tests in forked children. runProcess waits for its child and reads the
 * child's standard output and error back from files in a temporary directory. BackgroundProcess
 * leaves its child running with the standard streams on /dev/null until it is killed or waited
 * for. Both exec through execute, which exits with 127 when execv fails.
 */
#include "support/run_process.h"

#include "support/temp_dir.h"

#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvinex::test {

namespace {

[[noreturn]] void execute(const std::string& program, const std::vector<std::string>& args,
                          const Environment& env) {
    // setenv runs after fork, so only the child's environment changes, and execv hands that
    // environment to the new program.
    for (const auto& [name, value] : env)
        ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    _exit(127);
}

} // namespace

BackgroundProcess::BackgroundProcess(const std::string& program,
                                     const std::vector<std::string>& args, const Environment& env) {
    m_pid = ::fork();
    if (m_pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0)
            _exit(127);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        execute(program, args, env);
    }
    // The pidfd is a descriptor that becomes readable when the child ends; if the syscall fails,
    // it returns -1.
    if (m_pid > 0)
        m_endFd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
}

BackgroundProcess::~BackgroundProcess() {
    if (m_pid > 0) {
        kill();
        wait();
    }
    if (m_endFd >= 0)
        ::close(m_endFd);
}

void BackgroundProcess::kill() {
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

int BackgroundProcess::wait() {
    if (m_pid <= 0)
        return -1;
    int status = 0;
    const bool reaped = ::waitpid(m_pid, &status, 0) == m_pid;
    // Clearing m_pid even when waitpid fails makes any later kill, wait or destructor call do
    // nothing.
    m_pid = -1;
    return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const Environment& env) {
    TempDir dir;
    const std::string outPath = dir.file("out");
    const std::string errPath = dir.file("err");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0)
            _exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        execute(program, args, env);
    }
    ProcessResult result;
    int status = 0;
    // A status is taken only on a normal exit; the output files are read whether or not the child
    // succeeded.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    return result;
}

} // namespace tarvinex::test
