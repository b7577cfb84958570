#pragma once

#include "ui/common/page.h"

#include <QUrl>
#include <array>
#include <string>

class QTabWidget;
class QToolButton;
class QWidget;

namespace tarvinex {
class Project;
}

namespace tarvinex::ui {

class CodeActions;
class DialogService;
class PreviewPage;

// Page 6 and the help buttons: the preview writes the generated page with the user's HTML around
// it to "PreviewTMP.HTM" in the data folder and lets the browser load it; a help button, or F1,
// shows the help page of its page in the same browser.
class PreviewActions {
public:
    // dataDir: where the preview page is written; helpDir: the folder of the help pages
    // ("helpfiles"). Both end in "/". helpButtons: the help button of each page, in page order.
    PreviewActions(Project& project, CodeActions& code, PreviewPage& page, QTabWidget* pages,
                   DialogService& dialogs, QWidget* window, std::string dataDir,
                   std::string helpDir,
                   const std::array<QToolButton*, std::size(kPages)>& helpButtons);

    void PreviewTabSheetShow();
    // Shows the preview page, then the help page of the page given.
    void HelpButton6Click(Page page);

    std::string previewPath() const;
    // The help page of a page; "index.htm" for a value that names no page.
    static const char* helpPageFor(Page page);
    // The address the browser was last told to load.
    const QUrl& lastAddress() const { return m_lastAddress; }

private:
    void navigate(const QUrl& address);

    Project& m_project;
    CodeActions& m_code;
    PreviewPage& m_page;
    QTabWidget* m_pages;
    std::string m_dataDir;
    std::string m_helpDir;
    QUrl m_lastAddress;
};

} // namespace tarvinex::ui
