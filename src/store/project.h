#pragma once

#include "model/menu_tree.h"
#include "model/options.h"

#include <string>

// The project: what the user edits in one run, apart from any window. The generator options, the
// menu tree, the remembered tree file (the name the save-tree dialog offers and the settings store
// keeps as "MRUTreeFile") and whether the tree changed since it was last saved or loaded.
//
//   window or command line -> Project -> options, tree -> generator / tree file / settings store
//
// The window and tarvinex-cli both work on one; neither keeps options or a tree of its own.

namespace tarvinex {

class SettingsStore;

class Project {
public:
    Project() = default;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    GeneratorOptions& options() { return m_options; }
    const GeneratorOptions& options() const { return m_options; }
    MenuTree& tree() { return m_tree; }
    const MenuTree& tree() const { return m_tree; }

    const std::string& rememberedTreeFile() const { return m_rememberedTreeFile; }
    void setRememberedTreeFile(std::string path) { m_rememberedTreeFile = std::move(path); }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The tree file. Saving does not change the remembered file: only the save-tree dialog's
    // choice does. Both leave the project unmodified when they succeed.
    void saveTree(const std::string& path);
    void loadTree(const std::string& path);

    // Every option, the remembered tree file and the fragment files in programDir. Loading
    // reloads the remembered tree when "Auto load project" says so.
    // Saving settles typed spinner numbers first.
    void saveSettings(const SettingsStore& store, const std::string& programDir);
    // reloadTree false: the options and fragments only.
    void loadSettings(const SettingsStore& store, const std::string& programDir,
                      bool reloadTree = true);

    // Default Settings: every option to its default, the tree emptied.
    void applyDefaults();

private:
    GeneratorOptions m_options;
    MenuTree m_tree;
    std::string m_rememberedTreeFile;
    bool m_modified = false;
};

} // namespace tarvinex
