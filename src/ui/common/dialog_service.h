#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <optional>

class QWidget;

// Every modal interaction of the window goes through this seam: message boxes, the file dialogs
// and the colour and font dialogs. The program uses QtDialogService; widget tests answer with a
// scripted fake, so no test ever waits for a person.

namespace tarvinex::ui {

// The state one of the window's file dialogs keeps between uses.
struct FileDialogState {
    enum class Kind { Open, Save, Folder }; // Folder: an existing folder is chosen, not a file
    Kind kind = Kind::Open;
    QString title;      // empty: the system's default title
    QString filter;     // pairs of description and pattern, all separated by "|"; empty: none
    QString initialDir; // empty: the current folder
    QString fileName;   // the name (file or folder) chosen last, offered again next time
    bool confirmOverwrite = false;
    bool refuseReadOnly = false; // a save dialog that will not take a write-protected file
};

class DialogService {
public:
    enum class Icon { Error, Warning, Question, Information };

    virtual ~DialogService() = default;

    virtual void showMessage(QWidget* parent, Icon icon, const QString& title,
                             const QString& text) = 0;
    // A question; returns the button pressed (or the escape button when the box is closed).
    virtual QMessageBox::StandardButton ask(QWidget* parent, Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons) = 0;
    // Shows the dialog as its state describes. On acceptance puts the chosen file's full name in
    // dialog.fileName and returns true; on cancel changes nothing and returns false.
    virtual bool runFileDialog(QWidget* parent, FileDialogState& dialog) = 0;
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;

    // A confirmation question that "No nagging mode" skips as if confirmed: true when noNag is on
    // or the user pressed `confirmButton`.
    bool confirm(QWidget* parent, bool noNag, Icon icon, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons,
                 QMessageBox::StandardButton confirmButton = QMessageBox::Yes) {
        return noNag || ask(parent, icon, title, text, buttons) == confirmButton;
    }
};

} // namespace tarvinex::ui
