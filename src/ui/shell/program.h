#pragma once

#include "store/project.h"
#include "store/settings_store.h"
#include "ui/shell/main_window.h"
#include "ui/tree/session.h"

#include <string>

namespace tarvinex::ui {

class DialogService;

// One run of the program: the project, the session over it and the main window, built in that
// order. main(), the tests, the benchmarks and the screenshot program all start the program
// through this, so none of them copies its start-up.
class Program {
public:
    // programDir: the folder of the HTML fragment files and the preview page; helpDir: the help
    // pages (empty: "helpfiles/" in programDir). Both end in "/".
    Program(DialogService& dialogs, SettingsStore store, std::string programDir,
            std::string helpDir = {});

    Project& project() { return m_project; }
    Session& session() { return m_session; }
    TForm1& form() { return m_form; }

    // Start-up (the window's FormCreate), then the window shows.
    void start();

private:
    DialogService& m_dialogs;
    Project m_project;
    Session m_session;
    TForm1 m_form;
};

} // namespace tarvinex::ui
