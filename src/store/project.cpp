/*
 * Passes the project's tree and settings operations to the store functions, handing over its own
 * options, tree and remembered names.
 */
#include "store/project.h"

#include "store/saved_settings.h"
#include "store/tree_file.h"

namespace tarvinex {

void Project::saveTree(const std::string& path) {
    writeTreeFile(m_tree, path);
    // Reached only when the write returns normally; a throw leaves the modified flag as it was.
    m_modified = false;
}

void Project::loadTree(const std::string& path) {
    readTreeFile(m_tree, path);
    m_modified = false;
}

void Project::saveSettings(const SettingsStore& store, const std::string& programDir) {
    saveAllSettings(store, m_options, m_remembered, programDir);
}

void Project::loadSettings(const SettingsStore& store, const std::string& programDir,
                           bool reloadTree) {
    loadAllSettings(store, m_options, m_tree, m_remembered, programDir, reloadTree);
}

void Project::applyDefaults() {
    // Qualified so that it calls the free function instead of recursing into this member.
    tarvinex::applyDefaults(m_options, m_tree);
}

} // namespace tarvinex
