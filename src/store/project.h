#pragma once

#include "model/menu_tree.h"
#include "model/options.h"
#include "store/saved_settings.h"

#include <string>

// The project: what the user edits in one run, apart from any window. The generator options, the
// menu tree, the remembered names (the tree file the save-tree dialog offers, the site folder
// "Publish to Site..." offers; the settings store keeps both) and whether the tree changed since
// it was last saved or loaded.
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

    const std::string& rememberedTreeFile() const { return m_remembered.treeFile; }
    void setRememberedTreeFile(std::string path) { m_remembered.treeFile = std::move(path); }
    // The site folder last published to, offered again; choosing it does not modify the project.
    const std::string& publishFolder() const { return m_remembered.publishFolder; }
    void setPublishFolder(std::string folder) { m_remembered.publishFolder = std::move(folder); }
    // The sitemap's base URL last published with (empty: none), offered again the same way.
    const std::string& sitemapBaseUrl() const { return m_remembered.sitemapBaseUrl; }
    void setSitemapBaseUrl(std::string url) { m_remembered.sitemapBaseUrl = std::move(url); }
    const RememberedNames& remembered() const { return m_remembered; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The tree file. Saving does not change the remembered file: only the save-tree dialog's
    // choice does. Both leave the project unmodified when they succeed.
    void saveTree(const std::string& path);
    void loadTree(const std::string& path);

    // Every option, the remembered names and the fragment files in programDir. Loading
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
    RememberedNames m_remembered;
    bool m_modified = false;
};

} // namespace tarvinex
