/*
 * Ties page 5's buttons to generation, saving and publishing, and every click passes through
 * handle, which runs it under guarded. Generating repairs the button type in the options and shows
 * the full-page code in the memo. Saving shows the menu items as one line and writes that line to
 * a chosen file, and on request writes apmenu.js beside it. Publishing opens a self-deleting
 * dialog that m_publishDialog follows through a QPointer.
 */
#include "ui/pages/code_actions.h"

#include "codegen/generator.h"
#include "io/text_file.h"
#include "store/menu_script_file.h"
#include "store/project.h"
#include "ui/common/dialog_service.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/guarded.h"
#include "ui/common/qt_text.h"
#include "ui/controls/code_view/code_view.h"
#include "ui/pages/code_page.h"
#include "ui/pages/publish/publish_dialog.h"

#include <QPushButton>
#include <QToolButton>

namespace tarvinex::ui {

CodeActions::CodeActions(Project& project, DialogService& dialogs, CodePage& page, QWidget* window,
                         FileDialogs& files)
    : m_project(project), m_dialogs(dialogs), m_page(page), m_window(window), m_files(files) {
    // language is captured by value, so each button's lambda keeps its own column after the loop
    // moves on.
    for (const Language language : kLanguages) {
        QObject::connect(m_page.generateButton(language), &QPushButton::clicked, m_window,
                         [this, language] { handle([&] { GenerateClick(language); }); });
        QObject::connect(m_page.saveCodeButton(language), &QToolButton::clicked, m_window,
                         [this, language] { handle([&] { SaveCode2ButtonClick(language); }); });
    }
    QObject::connect(m_page.publishButton(), &QPushButton::clicked, m_window,
                     [this] { handle([this] { PublishButtonClick(); }); });
}

// The QPointer reads null once the dialog has closed and deleted itself, so this delete then does
// nothing; a dialog that is still open is destroyed here.
CodeActions::~CodeActions() {
    delete m_publishDialog;
}

template <class F>
void CodeActions::handle(F&& handler) {
    guarded(m_dialogs, m_window, std::forward<F>(handler));
}

void CodeActions::showCode(const GeneratedCode& code) {
    // The memo keeps the lines as the code has them, each followed by CR LF: one copy.
    std::string bytes;
    // Capacity is the code's size plus CodeView::kEditRoom, and the string is then moved into the
    // view.
    bytes.reserve(code.toFileBytes().size() + CodeView::kEditRoom);
    bytes.append(code.toFileBytes());
    m_page.sourceText()->setLines(std::move(bytes));
}

void CodeActions::GenerateClick(Language language) {
    repairButtonType(m_project.options());
    showCode(generate(m_project.options(), m_project.tree(), GenerationMode::FullPage,
                      languageNumber(language)));
}

void CodeActions::SaveCode2ButtonClick(Language language) {
    // The menu items joined into one line replace the memo's code, whether saved or not.
    const std::string line = generate(m_project.options(), m_project.tree(),
                                      GenerationMode::MenuItemsOnly, languageNumber(language))
                                 .joined();
    std::string shown;
    shown.reserve(line.size() + 2 + CodeView::kEditRoom);
    shown.append(line).append("\r\n");
    m_page.sourceText()->setLines(std::move(shown));
    // The memo already shows the line, so cancelling returns with the memo changed and no file
    // written.
    FileDialogState& dialog = m_files.saveCode();
    if (!m_dialogs.runFileDialog(m_window, dialog))
        return;
    const std::string path = localPath(dialog.fileName);
    SafeFileWriter file(path);
    file.write(line);
    file.write("\r\n");
    file.commit();
    // Code that loads the menu script wants the script beside it.
    const GeneratorOptions& options = m_project.options();
    // The question is asked only while IncludeMenuScript is on. The folder runs up to and
    // including the last '/': "/site/menu.txt" gives "/site/", and a path without '/' gives npos +
    // 1 = 0, which is an empty folder.
    if (options.isOn(Opt::IncludeMenuScript) &&
        m_dialogs.confirm(m_window, options.isOn(Opt::NoNag), DialogService::Icon::Question,
                          QObject::tr("Confirm"),
                          QObject::tr("Save the menu script apmenu.js next to the saved file?"),
                          QMessageBox::Yes | QMessageBox::No))
        writeMenuScript(path.substr(0, path.find_last_of('/') + 1));
}

PublishDialog* CodeActions::publishDialog() const {
    return m_publishDialog;
}

void CodeActions::PublishButtonClick() {
    // It writes files only: the project, its undo history and its modified flag stay as they are.
    auto* dialog = new PublishDialog(m_project, m_dialogs, m_files, m_window);
    // Because the dialog deletes itself when closed, m_publishDialog is a QPointer. Window
    // modality blocks input to the main window, and with it a second Publish click.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setShowItem(m_showItem);
    dialog->setWindowModality(Qt::WindowModal);
    m_publishDialog = dialog;
    dialog->open();
}

} // namespace tarvinex::ui
