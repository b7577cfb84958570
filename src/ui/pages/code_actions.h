#pragma once

#include "model/language.h"

class QWidget;

namespace tarvinex {
class GeneratedCode;
class Project;
} // namespace tarvinex

namespace tarvinex::ui {

class CodePage;
class DialogService;
class FileDialogs;

// Page 5: the "apPopup" button of each language generates the applet code into the memo; the
// save button beside it saves that language's menu items file.
class CodeActions {
public:
    CodeActions(Project& project, DialogService& dialogs, CodePage& page, QWidget* window,
                FileDialogs& files);

    void GenerateClick(Language language);
    void SaveCode2ButtonClick(Language language);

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
};

} // namespace tarvinex::ui
