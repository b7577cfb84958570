#include "ui/shell/program.h"

#include "ui/common/guarded.h"

namespace tarvinex::ui {

Program::Program(DialogService& dialogs, SettingsStore store, std::string programDir,
                 std::string helpDir)
    : m_dialogs(dialogs), m_session(m_project),
      m_form(dialogs, m_session, std::move(store), std::move(programDir), std::move(helpDir)) {}

void Program::start() {
    // Start-up: an error ends it where it occurs, and the window shows all the same.
    guarded(m_dialogs, &m_form, [this] { m_form.FormCreate(); });
    m_form.show();
}

} // namespace tarvinex::ui
