// The window program's command line, run as a separate process: --help and --version answer
// without a display, and Qt's own options are Qt's before the program reads the rest.
#include "support/run_process.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

using test::ProcessResult;

// No display to reach: the X11 platform with no X server named.
const test::Environment kNoDisplay = {
    {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

ProcessResult window(const std::vector<std::string>& args, const test::Environment& env = {}) {
    return test::runProcess(TARVINEX_PATH, args, env);
}

TEST(WindowCommandLine, VersionAndHelpNeedNoDisplay) {
    ProcessResult r = window({"--version"}, kNoDisplay);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("tarvinex ") + TARVINEX_PROJECT_VERSION + "\n");

    for (const char* help : {"--help", "-h"}) {
        r = window({"-platform", "xcb", help}, kNoDisplay);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind("Usage: tarvinex [OPTION]... [FILE]\n", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--version"), std::string::npos);
    }
}

TEST(WindowCommandLine, WrongUsageAfterQtTookItsOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"-platform", "offscreen", "--no-such-option"}, "unknown option '--no-such-option'"},
        {{"-platform", "offscreen", "-style", "Fusion", "a.txt", "b.txt"}, "give at most one FILE"},
        // After "--" an argument that begins with "-" is a FILE.
        {{"-platform", "offscreen", "--", "-a.txt", "-b.txt"}, "give at most one FILE"},
        {{"-platform", "offscreen", ""}, "the FILE name is empty"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = window(c.args);
        EXPECT_EQ(r.status, 2) << c.error;
        // The last line; Qt may have warned before it.
        const std::string line = "tarvinex: " + c.error + " (see tarvinex --help)\n";
        EXPECT_TRUE(r.err.ends_with(line) &&
                    (r.err.size() == line.size() || r.err[r.err.size() - line.size() - 1] == '\n'))
            << r.err;
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
} // namespace tarvinex
