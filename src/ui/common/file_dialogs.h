#pragma once

#include "ui/common/dialog_service.h"

namespace tarvinex::ui {

// The window's file dialogs, shared by the pages' controllers. Each keeps its folder, filter and
// last file name between uses; here each gets its kind, title and filter, and start-up points them
// all at one folder. A controller takes the dialog it uses from here.
//
//   open      the Browse buttons (pages 1 to 3) and page 4's loads, each setting its own filter
//   loadTree  Load Tree (page 3, the preferences page)
//   saveTree  Save Tree, and the tree saved on closing
//   import    the page and navigation list imports of page 3, each with its own title
//   saveCode  page 5's menu items files
//   site      the site's folder of page 5's "Publish to Site..."
class FileDialogs {
public:
    FileDialogs();

    FileDialogState& open() { return m_open; }
    FileDialogState& loadTree() { return m_loadTree; }
    FileDialogState& saveTree() { return m_saveTree; }
    FileDialogState& import() { return m_import; }
    FileDialogState& saveCode() { return m_saveCode; }
    FileDialogState& site() { return m_site; }

    // Every dialog opens in folder, until its user sends it elsewhere.
    void startIn(const QString& folder);

private:
    FileDialogState m_open;
    FileDialogState m_loadTree;
    FileDialogState m_saveTree;
    FileDialogState m_import;
    FileDialogState m_saveCode;
    FileDialogState m_site;
};

} // namespace tarvinex::ui
