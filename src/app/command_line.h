#pragma once

#include <string>
#include <string_view>
#include <vector>

// The window program's own command line: an optional tree file, --help and --version. Qt reads
// its own options (-platform, -display, -style, ...) and takes them out of the arguments before
// the program reads the rest.

namespace tarvinex::app {

enum class InfoRequest { None, Help, Version };

// --help or --version among the arguments before "--", answered before the window system is
// reached, so that they work without a display. The arguments are the program's, without its
// name, with Qt's options still in them.
InfoRequest infoRequest(const std::vector<std::string>& args);

// What the rest of the command line asks for.
struct CommandLine {
    std::string treeFile; // empty: none
    std::string error;    // not empty: wrong usage, said in one line
};

// Reads the arguments that Qt left (without the program's name): at most one FILE; "--" makes
// the next argument the FILE even when it begins with "-".
CommandLine readCommandLine(const std::vector<std::string>& args);

// The text --help prints. The manual page tarvinex(1) is made from it at build time.
std::string_view helpText();

} // namespace tarvinex::app
