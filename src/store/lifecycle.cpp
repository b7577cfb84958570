#include "store/lifecycle.h"

#include "io/text_file.h"
#include "model/options.h"
#include "store/code_files.h"
#include "store/project.h"
#include "store/saved_settings.h"
#include "store/settings_store.h"

#include <exception>

namespace tarvinex {

namespace {

constexpr std::string_view K = kApplicationKey;
constexpr std::string_view kRunBefore = "RunBefore";
constexpr std::string_view kCurrentPage = "CurrentTabsheet";
constexpr Opt kSessionFlags[] = {Opt::AutoLoadSettings, Opt::AutoLoadProject, Opt::AutoSaveSettings,
                                 Opt::AutoSaveProject};

std::string_view storedName(Opt id) {
    return GeneratorOptions::info(id).storedName;
}

} // namespace

Lifecycle::Lifecycle(Project& project, const SettingsStore& store, std::string dataDir,
                     std::string documentsDir)
    : m_project(project), m_store(store), m_dataDir(std::move(dataDir)),
      m_documentsDir(std::move(documentsDir)) {}

std::string Lifecycle::previewPath() const {
    return m_dataDir + std::string(kPreviewPageFile);
}

void Lifecycle::start(Window& window) {
    GeneratorOptions& options = m_project.options();
    bool flags[std::size(kSessionFlags)] = {};
    {
        const SettingsKey key(m_store, K);
        m_firstRun = !key.readBool(kRunBefore);
        if (!m_firstRun) {
            for (std::size_t i = 0; i < std::size(kSessionFlags); ++i)
                flags[i] = key.readBool(storedName(kSessionFlags[i]));
        }
    }
    if (m_firstRun) {
        // The defaults, centred; the preferences page the window opened on stays.
        window.centreOnDesktop();
        m_project.applyDefaults();
    } else {
        for (std::size_t i = 0; i < std::size(kSessionFlags); ++i)
            options.setOn(kSessionFlags[i], flags[i]);
        window.place(
            loadWindowPlacement(m_store, K, kWindowName, window.frame(), window.primaryScreen()));
        window.showFirstPage();
        if (options.isOn(Opt::AutoLoadSettings))
            m_project.loadSettings(m_store, m_dataDir);
    }
    // The project as it now stands is where editing starts.
    window.resetUndo();
    window.showHints(options.isOn(Opt::EnableHints));
    window.startDialogsIn(dialogFolder());
    window.refreshSample();
    window.refreshItemFields();
}

std::string Lifecycle::dialogFolder() const {
    const std::string remembered = m_store.readString(K, kRememberedTreeValue);
    if (!remembered.empty() && regularFileExists(remembered))
        return remembered.substr(0, remembered.find_last_of('/') + 1);
    return m_documentsDir;
}

bool Lifecycle::saveForClose(Window& window) {
    GeneratorOptions& options = m_project.options();
    // Asked first, so that Cancel leaves every file and the store as they were.
    Window::Answer saveTree = Window::Answer::No;
    if (options.isOn(Opt::AutoSaveSettings)) {
        saveTree = options.isOn(Opt::NoNag) ? Window::Answer::Yes : window.askSaveProject();
        if (saveTree == Window::Answer::Cancel)
            return false;
    }
    // Every value goes into one write of the store at the end, also when a later step fails:
    // what was written before a failure stays written.
    SettingsWrites values;
    try {
        if (options.isOn(Opt::AutoSaveSettings)) {
            writeSettingValues(values, options, m_project.remembered());
            writeFragmentFiles(options, m_dataDir);
            if (saveTree == Window::Answer::Yes && window.saveTreeThroughDialog())
                values.writeString(kRememberedTreeValue, m_project.rememberedTreeFile());
        } else {
            values.writeBool(kRunBefore, true);
            for (const Opt flag : kSessionFlags)
                values.writeBool(storedName(flag), options.isOn(flag));
        }
        values.writeBool(kRunBefore, true);
        saveWindowPlacement(values, kWindowName, window.frame());
        values.writeInteger(kCurrentPage, window.openPage());
    } catch (...) {
        values.commit(m_store, K);
        throw;
    }
    values.commit(m_store, K);
    return true;
}

bool Lifecycle::close(Window& window) {
    try {
        if (!saveForClose(window))
            return false;
    } catch (const std::exception& e) {
        window.showError(e.what());
        if (!window.askCloseWithoutSaving())
            return false;
    }
    // The preview page is the program's own temporary file; a missing one is no error.
    removeFileIfPresent(previewPath());
    return true;
}

} // namespace tarvinex
