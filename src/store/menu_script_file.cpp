/*
 * Appends the menu script's file name to a folder path and writes the generated script there,
 * returning the full path.
 */
#include "store/menu_script_file.h"

#include "codegen/menu_script.h"
#include "io/text_file.h"

namespace tarvinex {

std::string writeMenuScript(const std::string& folder) {
    std::string path = folder;
    // An empty folder gets no separator, so the result is the bare file name, relative to the
    // working directory.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += kMenuScriptFileName;
    writeFileSafely(path, menuScript());
    return path;
}

} // namespace tarvinex
