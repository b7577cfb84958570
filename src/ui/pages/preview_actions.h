#pragma once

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
    static constexpr int kPreviewPage = 5;

    // dataDir: where the preview page is written; helpDir: the folder of the help pages
    // ("helpfiles"). Both end in "/". helpButtons: the help button of each page, page 1 first.
    PreviewActions(Project& project, CodeActions& code, PreviewPage& page, QTabWidget* pages,
                   DialogService& dialogs, QWidget* window, std::string dataDir,
                   std::string helpDir, const std::array<QToolButton*, 7>& helpButtons);

    void PreviewTabSheetShow();
    // The help page of page 1..7 (any other number: the index).
    void HelpButton6Click(int page);

    std::string previewPath() const;
    // The help page of page 1..7; "index.htm" for any other number.
    static const char* helpPageFor(int page);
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
