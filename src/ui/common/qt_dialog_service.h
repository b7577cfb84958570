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
};

// "Text files (*.txt)|*.TXT" -> "Text files (*.txt) (*.TXT *.txt)": the form QFileDialog reads.
// Patterns are matched without regard to case, as the program's users expect, so each pattern
// also appears in lower case.
QStringList qtNameFilters(const QString& filter);

} // namespace tarvinex::ui
