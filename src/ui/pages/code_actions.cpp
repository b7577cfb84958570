#include "ui/pages/code_actions.h"

#include "codegen/generator.h"
#include "io/text_file.h"
#include "store/code_files.h"
#include "store/menu_script_file.h"
#include "store/project.h"
#include "ui/common/dialog_service.h"
#include "ui/pages/code_page.h"
#include "ui/common/qt_text.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace tarvinex::ui {

namespace {

const QString kFragmentFilter =
    QStringLiteral("Text files (*.txt)|*.TXT| HTML files (*.htm; *.html)|*.HTM;*.HTML");

} // namespace

CodeActions::CodeActions(Project& project, DialogService& dialogs, CodePage& page, QWidget* window,
                         FileDialogState& openDialog, FileDialogState& saveCodeDialog)
    : m_project(project), m_dialogs(dialogs), m_page(page), m_window(window),
      m_openDialog(openDialog), m_saveCodeDialog(saveCodeDialog) {}

void CodeActions::showCode(const GeneratedCode& code) {
    std::string text;
    for (std::size_t i = 0; i < code.lineCount(); ++i) {
        if (i > 0)
            text += '\n';
        text += code.line(i);
    }
    m_page.sourceText()->setPlainText(QString::fromStdString(text));
}

void CodeActions::GenerateClick(QObject* sender) {
    const int language = sender == m_page.generate2() ? 2 : 1;
    repairButtonType(m_project.options());
    showCode(generate(m_project.options(), m_project.tree(), GenerationMode::FullPage, language));
}

void CodeActions::SaveCode2ButtonClick(QObject* sender) {
    const int language = sender == m_page.saveCode2() ? 2 : 1;
    // The menu items joined into one line replace the memo's code, whether saved or not.
    const std::string line =
        generate(m_project.options(), m_project.tree(), GenerationMode::MenuItemsOnly, language)
            .joined();
    m_page.sourceText()->setPlainText(QString::fromStdString(line));
    if (!m_dialogs.runFileDialog(m_window, m_saveCodeDialog))
        return;
    const std::string path = localPath(m_saveCodeDialog.fileName);
    writeFileSafely(path, line + "\r\n");
    // Code that loads the menu script wants the script beside it.
    const GeneratorOptions& options = m_project.options();
    if (!options.isOn(Opt::IncludeMenuScript))
        return;
    if (options.isOn(Opt::NoNag) ||
        m_dialogs.ask(m_window, DialogService::Icon::Question, QObject::tr("Confirm"),
                      QObject::tr("Save the menu script apmenu.js next to the saved file?"),
                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        writeMenuScript(path.substr(0, path.find_last_of('/') + 1));
}

void CodeActions::loadFragment(Opt memo) {
    m_openDialog.filter = kFragmentFilter;
    // The shared open dialog carries no filter of its own between uses, also after a failure.
    const auto clearFilter = qScopeGuard([this] { m_openDialog.filter.clear(); });
    if (!m_dialogs.runFileDialog(m_window, m_openDialog))
        return;
    m_project.options().setText(memo, readFragmentFile(localPath(m_openDialog.fileName)));
}

void CodeActions::LoadPreAppletClick() {
    loadFragment(Opt::PreAppletLines);
}

void CodeActions::LoadParamsClick() {
    loadFragment(Opt::ParamLines);
}

void CodeActions::LoadPostAppletClick() {
    loadFragment(Opt::PostAppletLines);
}

} // namespace tarvinex::ui
