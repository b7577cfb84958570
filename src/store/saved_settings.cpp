/*
 * Moves every generator option between the settings store, the HTML fragment files and the
 * in-memory options, walking the option table's save and load orders. Saving gathers all store
 * values into one SettingsWrites batch and commits it in a single rewrite. Only after that does it
 * write the fragment files, so a failed store write leaves the fragments untouched. Loading reads
 * the key inside a scope that releases its lock before the tree file and fragments are read. The
 * tree reload depends on AutoLoadProject, which the option loop has just set.
 */
#include "store/saved_settings.h"

#include "io/text_file.h"
#include "model/options.h"
#include "store/code_files.h"
#include "store/settings_store.h"
#include "store/tree_file.h"

namespace tarvinex {

namespace {

std::string fragmentPath(const std::string& programDir, const OptionInfo& info) {
    // Plain concatenation: programDir must already end with a separator, or the name is glued onto
    // the folder's last component.
    return programDir + std::string(info.storedName);
}

} // namespace

void writeSettingValues(SettingsWrites& key, GeneratorOptions& options,
                        const RememberedNames& remembered) {
    for (const Opt id : GeneratorOptions::saveOrder()) {
        const OptionInfo& info = GeneratorOptions::info(id);
        switch (info.storedAs) {
        case StoredAs::Bool:
            key.writeBool(info.storedName, options.isOn(id));
            break;
        case StoredAs::Integer:
            // A spinner is settled before its position is taken, so a typed, unsettled number is
            // stored as its settled position; this is why options is not const here.
            if (info.kind == OptionKind::Spinner) {
                options.settleSpinner(id);
                key.writeInteger(info.storedName, options.position(id));
            } else {
                // Integer options that are not spinners are saved as their list index.
                key.writeInteger(info.storedName, options.index(id));
            }
            break;
        case StoredAs::String:
            key.writeString(info.storedName, options.text(id));
            break;
        // Fragment-file options are left to writeFragmentFiles, and Nothing options are not stored
        // at all.
        case StoredAs::Nothing:
        case StoredAs::FragmentFile:
            break;
        }
    }
    // After the options, so that a store written before the publish folder was kept reads
    // line for line as it did; the tree file stays the last value.
    key.writeString(kPublishFolderValue, remembered.publishFolder);
    key.writeString(kSitemapBaseUrlValue, remembered.sitemapBaseUrl);
    key.writeString(kRememberedTreeValue, remembered.treeFile);
}

void writeFragmentFiles(const GeneratorOptions& options, const std::string& programDir) {
    for (const Opt id : GeneratorOptions::saveOrder()) {
        const OptionInfo& info = GeneratorOptions::info(id);
        if (info.storedAs == StoredAs::FragmentFile)
            writeFragmentFile(options.text(id), fragmentPath(programDir, info));
    }
}

void saveAllSettings(const SettingsStore& store, GeneratorOptions& options,
                     const RememberedNames& remembered, const std::string& programDir) {
    // One transaction: one lock, one read, one rewrite of the store.
    SettingsWrites values;
    writeSettingValues(values, options, remembered);
    // The key is opened, locked and rewritten only here; a throw stops before any fragment file is
    // written.
    values.commit(store, kApplicationKey);
    writeFragmentFiles(options, programDir);
}

void loadAllSettings(const SettingsStore& store, GeneratorOptions& options, MenuTree& tree,
                     RememberedNames& remembered, const std::string& programDir, bool reloadTree) {
    {
        // The store is read once; each value is set before the next is read.
        const SettingsKey key(store, kApplicationKey);
        // loadOrder rather than saveOrder fixes the sequence, since setting one option may change
        // others.
        for (const Opt id : GeneratorOptions::loadOrder()) {
            const OptionInfo& info = GeneratorOptions::info(id);
            switch (info.storedAs) {
            case StoredAs::Bool:
                // A value absent from the store reads as false, 0 or empty text, so it overwrites
                // the option's current setting rather than leaving it.
                options.setOn(id, key.readBool(info.storedName));
                break;
            case StoredAs::Integer:
                if (info.kind == OptionKind::Spinner)
                    options.setPosition(id, key.readInteger(info.storedName));
                else
                    options.setIndex(id, key.readInteger(info.storedName));
                break;
            case StoredAs::String:
                options.setText(id, key.readString(info.storedName));
                break;
            case StoredAs::Nothing:
            case StoredAs::FragmentFile:
                break;
            }
        }
        remembered.publishFolder = key.readString(kPublishFolderValue);
        remembered.sitemapBaseUrl = key.readString(kSitemapBaseUrlValue);
        remembered.treeFile = key.readString(kRememberedTreeValue);
    }
    // This runs after the key's scope has closed, so the store lock is no longer held while the
    // tree file is read. An empty or missing remembered file leaves the tree as it was.
    if (reloadTree && options.isOn(Opt::AutoLoadProject) && !remembered.treeFile.empty() &&
        regularFileExists(remembered.treeFile))
        readTreeFile(tree, remembered.treeFile);

    for (const Opt id : GeneratorOptions::loadOrder()) {
        const OptionInfo& info = GeneratorOptions::info(id);
        if (info.storedAs != StoredAs::FragmentFile)
            continue;
        const std::string path = fragmentPath(programDir, info);
        // A fragment file that does not exist leaves the option's text as it was, unlike a missing
        // store value.
        if (regularFileExists(path))
            options.setText(id, readFragmentFile(path));
    }
}

} // namespace tarvinex
