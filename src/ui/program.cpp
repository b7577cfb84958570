#include "ui/program.h"

#include "ui/app_title.h"

namespace tarvinex::ui {

Program::Program(DialogService& dialogs, SettingsStore store, std::string programDir)
    : m_session(m_project), m_form(dialogs, m_session, std::move(store), std::move(programDir)) {}

void Program::start() {
    m_form.setWindowTitle(applicationTitle());
    // Hints follow "Enable hints" from the start.
    m_form.EnableHintsClick();
    m_form.show();
}

} // namespace tarvinex::ui
