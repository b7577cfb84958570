#pragma once

#include "ui/common/dialog_service.h"

namespace tarvinex::ui {

// The real dialogs: QMessageBox, QFileDialog, QColorDialog and QFontDialog.
class QtDialogService : public DialogService {
public:
    void showMessage(QWidget* parent, Icon icon, const QString& title,
                     const QString& text) override;
    QMessageBox::StandardButton ask(QWidget* parent, Icon icon, const QString& title,
                                    const QString& text,
                                    QMessageBox::StandardButtons buttons) override;
    bool runFileDialog(QWidget* parent, FileDialogState& dialog) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;

private:
    bool runFolderDialog(QWidget* parent, FileDialogState& dialog);
};

// A filter of description|pattern pairs as QFileDialog reads it, each pattern shown once:
// "Text files (*.txt)|*.TXT" -> "Text files (*.txt *.TXT)". The patterns in the description's
// parentheses and after it are one list. File names on Linux differ by case while the filters
// were written for a system where they do not, so each pattern comes in lower and upper case
// (a dialog of the desktop's own may match case exactly).
QStringList qtNameFilters(const QString& filter);

} // namespace tarvinex::ui
