#pragma once

#include "model/options.h"

#include <QColor>

class QWidget;

namespace tarvinex::ui {

class DialogService;
class OptionBinding;
class PresettingsPage;
class FileDialogs;

// Page 4: the three buttons that fill the pre-applet, parameter and post-applet lines from a
// file, and the CodeBase field, usable exactly while "Use Codebase tag" is on.
class PresettingsActions {
public:
    PresettingsActions(GeneratorOptions& options, DialogService& dialogs, PresettingsPage& page,
                       QWidget* window, FileDialogs& files, OptionBinding& binding);

    void LoadPreAppletClick();
    void LoadParamsClick();
    void LoadPostAppletClick();
    void UseCodebaseClick();

    // The two colours of the CodeBase field: enabled and disabled.
    static QColor windowColour();
    static QColor inactiveBorderColour();

private:
    template <class F>
    void handle(F&& handler);
    void loadFragment(Opt lines);

    GeneratorOptions& m_options;
    DialogService& m_dialogs;
    PresettingsPage& m_page;
    QWidget* m_window;
    FileDialogs& m_files;
};

} // namespace tarvinex::ui
