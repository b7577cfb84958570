#pragma once

#include <string>

class QWidget;

namespace tarvinex {
class SettingsStore;
}

namespace tarvinex::ui {

class DialogService;
class PrefsPage;
class Session;
class TreeEditor;

// The preferences page's buttons: Default Settings, New Project, saving and loading the settings,
// and the project buttons, which load and save the tree as page 3's do. Each change of the tree
// they make is one undoable step.
class SettingsActions {
public:
    // dataDir: the folder of the fragment files, ending in "/".
    SettingsActions(Session& session, DialogService& dialogs, PrefsPage& page, QWidget* window,
                    const SettingsStore& store, std::string dataDir, TreeEditor& treeEditor);

    void DefaultButtonClick();
    void SaveSettingsButtonClick();
    void LoadSettingsButtonClick();
    void NewProjectButtonClick();

private:
    template <class F>
    void handle(F&& handler);

    Session& m_session;
    DialogService& m_dialogs;
    QWidget* m_window;
    const SettingsStore& m_store;
    std::string m_dataDir;
};

} // namespace tarvinex::ui
