#pragma once

#include <QUrl>
#include <string>

class QObject;
class QTabWidget;
class QWidget;

namespace tarvinex {
class Project;
}

namespace tarvinex::ui {

class CodeActions;
class PreviewPage;

// Page 6 and the help buttons: the preview writes the generated page with the user's HTML around
// it to "PreviewTMP.HTM" in the data folder and lets the browser load it; a help button shows its
// help page in the same browser.
class PreviewActions {
public:
    static constexpr const char* kPreviewFile = "PreviewTMP.HTM";

    // dataDir: where the preview page is written; helpDir: the folder of the help pages
    // ("helpfiles"). Both end in "/".
    PreviewActions(Project& project, CodeActions& code, PreviewPage& page, QTabWidget* pages,
                   std::string dataDir, std::string helpDir);

    void PreviewTabSheetShow();
    void HelpButton6Click(QObject* sender);

    std::string previewPath() const { return m_dataDir + kPreviewFile; }
    // The help page for a help button's name ("index.htm" for any other sender).
    static const char* helpPageFor(const QObject* sender);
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
