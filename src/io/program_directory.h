#pragma once

#include "io/write_access.h" // folderWritable, which decides where the data go

#include <functional>
#include <string>

// The folders a running copy of the program uses. A copy run from its build folder keeps
// everything beside its executable. An installed copy (help pages under
// <prefix>/share/tarvinex/helpfiles) or one in a folder it may not write to keeps the files it
// writes in the user's data folder instead:
//
//   <exe folder>/                              data  (fragment files, preview page)
//   <exe folder>/helpfiles/                    help
//
//   <prefix>/bin/                              the executables
//   <prefix>/share/tarvinex/helpfiles/         help
//   $XDG_DATA_HOME/Kelvaro Tarvinex/           data  (~/.local/share/... by default)

namespace tarvinex {

// The folder of the running program, ending in "/".
std::string programDirectory();

struct ProgramFolders {
    std::string data; // the HTML fragment files and the preview page; ends in "/"
    std::string help; // the help pages; ends in "/"
    // Where the file dialogs start when nothing remembered says otherwise: the data folder of a
    // copy that keeps its files beside itself, the user's home folder otherwise (never the
    // hidden data folder). Ends in "/".
    std::string documents;
};

// The value of one environment variable; "" when it is not set.
using EnvironmentLookup = std::function<std::string(const char* name)>;

// The folders of the running program, from its own folder and its environment.
ProgramFolders programFolders();

// The folders of a program whose executable lies in exeDir (ending in "/"). When the data go to
// the user's data folder, that folder is created (with any missing parents, mode 0700) if it
// does not exist yet; a folder that cannot be created is still returned, and writing a file
// there then fails with the program's usual message.
ProgramFolders programFoldersFor(const std::string& exeDir, const EnvironmentLookup& env);

} // namespace tarvinex
