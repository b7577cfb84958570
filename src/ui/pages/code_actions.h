#pragma once

#include "model/language.h"
#include "model/menu_tree.h"

#include <QPointer>
#include <functional>

class QWidget;

namespace tarvinex {
class GeneratedCode;
class Project;
} // namespace tarvinex

namespace tarvinex::ui {

class CodePage;
class DialogService;
class FileDialogs;
class PublishDialog;

// Page 5: the "apPopup" button of each language generates the applet code into the memo; the
// save button beside it saves that language's menu items file; "Publish to Site..." opens the
// publishing dialog.
class CodeActions {
public:
    CodeActions(Project& project, DialogService& dialogs, CodePage& page, QWidget* window,
                FileDialogs& files);
    // Closes the publishing dialog (a run in it stops), which uses the window's file dialogs.
    ~CodeActions();

    void GenerateClick(Language language);
    void SaveCode2ButtonClick(Language language);
    // Opens the publishing dialog, window-modal; it deletes itself when closed.
    void PublishButtonClick();
    PublishDialog* publishDialog() const;
    // How the publishing dialog has page 3 show an item of the tree (a link check's finding).
    void setShowItem(std::function<void(NodeId)> showItem) { m_showItem = std::move(showItem); }

    // The code's lines into SourceText.
    void showCode(const GeneratedCode& code);

private:
    template <class F>
    void handle(F&& handler);

    Project& m_project;
    DialogService& m_dialogs;
    CodePage& m_page;
    QWidget* m_window;
    FileDialogs& m_files;
    QPointer<PublishDialog> m_publishDialog;
    std::function<void(NodeId)> m_showItem;
};

} // namespace tarvinex::ui
