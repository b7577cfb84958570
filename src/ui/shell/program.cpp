#include "ui/shell/program.h"

#include "ui/common/guarded.h"
#include "ui/pages/tree_editor.h"

namespace tarvinex::ui {

Program::Program(DialogService& dialogs, SettingsStore store, std::string dataDir,
                 std::string helpDir, std::string documentsDir)
    : m_dialogs(dialogs), m_store(std::move(store)), m_session(m_project),
      m_lifecycle(m_project, m_store, dataDir, documentsDir.empty() ? dataDir : documentsDir),
      m_form(dialogs, m_session, m_store, m_lifecycle, dataDir, std::move(helpDir)) {}

void Program::start(const std::string& treeFile) {
    // Start-up: an error ends it where it occurs, and the window shows all the same.
    guarded(m_dialogs, &m_form, [this] { m_form.FormCreate(); });
    m_form.show();
    if (!treeFile.empty())
        guarded(m_dialogs, &m_form, [&] { m_form.treeEditor().openTreeFile(treeFile); });
}

} // namespace tarvinex::ui
