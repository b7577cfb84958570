#pragma once

#include <string>
#include <string_view>

// Saving and restoring every generator option: the store values under the application key and
// the three HTML fragment files in the program's folder. Which options are saved and loaded, and
// in which order, comes from the option table (GeneratorOptions::saveOrder and loadOrder).

namespace tarvinex {

class GeneratorOptions;
class MenuTree;
class SettingsWrites;
class SettingsStore;

inline constexpr std::string_view kRememberedTreeValue = "MRUTreeFile";
inline constexpr std::string_view kPublishFolderValue = "PublishFolder";
inline constexpr std::string_view kSitemapBaseUrlValue = "SitemapBaseURL";

// What the settings keep besides the options: the names the window offers again next time.
struct RememberedNames {
    std::string treeFile;       // "MRUTreeFile": the file the save-tree dialog offers
    std::string publishFolder;  // "PublishFolder": the site folder "Publish to Site..." offers
    std::string sitemapBaseUrl; // "SitemapBaseURL": the sitemap's base URL it offers (empty:
                                // no sitemap)
};

// Writes every stored option, then the remembered names ("PublishFolder", "SitemapBaseURL", and
// "MRUTreeFile" last), then the fragment files (programDir ends with a path separator). Stops at
// the first error, which it throws. Each spinner is settled as its position is read for writing;
// nothing else changes.
void saveAllSettings(const SettingsStore& store, GeneratorOptions& options,
                     const RememberedNames& remembered, const std::string& programDir);

// The two halves of saveAllSettings, for a caller that writes more values in the same batch:
// the store values, and the fragment files.
void writeSettingValues(SettingsWrites& key, GeneratorOptions& options,
                        const RememberedNames& remembered);
void writeFragmentFiles(const GeneratorOptions& options, const std::string& programDir);

// Reads every stored option back in the fixed order, setting each at once (so radio groups,
// ranges and reactions follow), puts the remembered names into `remembered`, reloads the tree
// from its tree file when AutoLoadProject is on and the file exists, then reads the fragment
// files that exist. Stops at the first error, which it throws.
// With reloadTree false the tree is left alone whatever AutoLoadProject says.
void loadAllSettings(const SettingsStore& store, GeneratorOptions& options, MenuTree& tree,
                     RememberedNames& remembered, const std::string& programDir,
                     bool reloadTree = true);

} // namespace tarvinex
