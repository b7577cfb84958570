#pragma once

#include "store/lifecycle.h"
#include "store/project.h"
#include "store/settings_store.h"
#include "ui/common/session.h"
#include "ui/shell/main_window.h"

#include <string>

namespace tarvinex::ui {

class DialogService;

// One run of the program: the settings store, the project, the session over it, start-up and
// shutdown, and the main window, built in that order. main(), the tests, the benchmarks and the
// screenshot program all start the program through this, so none of them copies its start-up.
class Program {
public:
    // dataDir: the folder of the HTML fragment files and the preview page; helpDir: the help
    // pages (empty: "helpfiles/" in dataDir); documentsDir: where the file dialogs start when no
    // remembered tree file says otherwise (empty: dataDir). All end in "/".
    Program(DialogService& dialogs, SettingsStore store, std::string dataDir,
            std::string helpDir = {}, std::string documentsDir = {});

    Project& project() { return m_project; }
    Session& session() { return m_session; }
    const SettingsStore& store() const { return m_store; }
    TForm1& form() { return m_form; }

    // Start-up (the window's FormCreate), then the window shows. A tree file given (the one
    // named on the command line) is then opened as TreeEditor::openTreeFile opens it; its errors
    // show in the error box, as those of start-up do.
    void start(const std::string& treeFile = {});

private:
    DialogService& m_dialogs;
    SettingsStore m_store;
    Project m_project;
    Session m_session;
    Lifecycle m_lifecycle;
    TForm1 m_form;
};

} // namespace tarvinex::ui
