#pragma once

#include "model/options.h"

class QObject;
class QWidget;

namespace tarvinex {
class GeneratedCode;
class Project;
} // namespace tarvinex

namespace tarvinex::ui {

class CodePage;
class DialogService;
struct FileDialogState;

// Page 5's code buttons and page 4's fragment loaders: generating the applet code into the memo,
// saving the menu items file, and filling the pre-applet, parameter and post-applet lines from
// files.
class CodeActions {
public:
    CodeActions(Project& project, DialogService& dialogs, CodePage& page, QWidget* window,
                FileDialogState& openDialog, FileDialogState& saveCodeDialog);

    void GenerateClick(QObject* sender);
    void SaveCode2ButtonClick(QObject* sender);
    void LoadPreAppletClick();
    void LoadParamsClick();
    void LoadPostAppletClick();

    // The code's lines into SourceText.
    void showCode(const GeneratedCode& code);

private:
    void loadFragment(Opt memo);

    Project& m_project;
    DialogService& m_dialogs;
    CodePage& m_page;
    QWidget* m_window;
    FileDialogState& m_openDialog;
    FileDialogState& m_saveCodeDialog;
};

} // namespace tarvinex::ui
