/*
 * Gives each of the window's six file dialog states its kind, title, filter and overwrite rules
 * once, and startIn points all of them at one folder.
 */
#include "ui/common/file_dialogs.h"

namespace tarvinex::ui {

namespace {

// A description and a pattern joined by "|", in the form FileDialogState's filter expects.
const QString kTreeFilter = QStringLiteral("Text files (*.txt)|*.TXT");

} // namespace

FileDialogs::FileDialogs() {
    // m_open gets no title or filter here; each of its users sets its own filter.
    m_open.kind = FileDialogState::Kind::Open;

    m_loadTree.kind = FileDialogState::Kind::Open;
    m_loadTree.title = QStringLiteral("Load menu tree from text file");
    m_loadTree.filter = kTreeFilter;

    m_saveTree.kind = FileDialogState::Kind::Save;
    m_saveTree.title = QStringLiteral("Save menu tree as text file");
    m_saveTree.filter = kTreeFilter;
    m_saveTree.confirmOverwrite = true;

    m_import.kind = FileDialogState::Kind::Open;
    m_import.filter = QStringLiteral("HTML files (*.htm; *.html)|*.HTM;*.HTML");

    m_saveCode.kind = FileDialogState::Kind::Save;
    m_saveCode.title = QStringLiteral("Save generated HTML code");
    m_saveCode.confirmOverwrite = true;
    m_saveCode.refuseReadOnly = true;

    m_site.kind = FileDialogState::Kind::Folder;
    m_site.title = QStringLiteral("Choose the folder of the site to publish to");
}

void FileDialogs::startIn(const QString& folder) {
    // Only initialDir changes; each dialog keeps its last file name and all other settings.
    for (FileDialogState* dialog :
         {&m_open, &m_loadTree, &m_saveTree, &m_import, &m_saveCode, &m_site})
        dialog->initialDir = folder;
}

} // namespace tarvinex::ui
