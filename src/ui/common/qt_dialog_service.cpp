/*
 * Shows the program's message boxes, file and folder choosers, and colour and font pickers through
 * Qt's own dialogs, behind the DialogService interface. A file dialog reads and writes a
 * FileDialogState. Its kind picks the open, save or folder path, and its last file name or initial
 * folder picks where the dialog opens. The chosen name is written back only when the user accepts.
 * Description|pattern filter strings become Qt name filters through qtNameFilters before they
 * reach the dialog.
 */
#include "ui/common/qt_dialog_service.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QRegularExpression>

namespace tarvinex::ui {

namespace {

// Maps the service's icon kinds onto QMessageBox's; Information, and any value not listed in the
// switch, falls through to the information icon.
QMessageBox::Icon boxIcon(DialogService::Icon icon) {
    switch (icon) {
    case DialogService::Icon::Error:
        return QMessageBox::Critical;
    case DialogService::Icon::Warning:
        return QMessageBox::Warning;
    case DialogService::Icon::Question:
        return QMessageBox::Question;
    case DialogService::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

QStringList qtNameFilters(const QString& filter) {
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are read two at a time, description then patterns; a trailing description with no
    // pattern part after it is dropped, and an empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QStringList given;
        // A description that ends in "(...)" brings its own patterns: they are split off at the
        // last opening parenthesis and the description keeps only the text before it.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (name.endsWith(QLatin1Char(')')) && open >= 0) {
            given =
                name.sliced(open + 1, name.size() - open - 2).split(separators, Qt::SkipEmptyParts);
            name = name.first(open).trimmed();
        }
        given += parts[i + 1].split(separators, Qt::SkipEmptyParts);
        QStringList lower;
        QStringList upper;
        QStringList others;
        // Each pattern is listed once in lower case and once in upper case, and a mixed-case one
        // also as given: "Pictures|*.Bmp;*.gif" gives "Pictures (*.bmp *.gif *.BMP *.GIF *.Bmp)".
        for (const QString& pattern : given) {
            if (!lower.contains(pattern.toLower()))
                lower << pattern.toLower();
            if (!upper.contains(pattern.toUpper()))
                upper << pattern.toUpper();
            if (pattern != pattern.toLower() && pattern != pattern.toUpper() &&
                !others.contains(pattern))
                others << pattern;
        }
        QStringList patterns = lower;
        for (const QString& pattern : upper + others) {
            if (!patterns.contains(pattern))
                patterns << pattern;
        }
        // An empty description leaves only the parenthesised patterns.
        result << (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QLatin1Char('(') +
                      patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

void QtDialogService::showMessage(QWidget* parent, Icon icon, const QString& title,
                                  const QString& text) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parent);
    box.exec();
}

QMessageBox::StandardButton QtDialogService::ask(QWidget* parent, Icon icon, const QString& title,
                                                 const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    QMessageBox box(boxIcon(icon), title, text, buttons, parent);
    // With standard buttons, exec returns the button that closed the box, which is what the cast
    // relies on.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool QtDialogService::runFileDialog(QWidget* parent, FileDialogState& state) {
    if (state.kind == FileDialogState::Kind::Folder)
        return runFolderDialog(parent, state);
    QFileDialog dialog(parent, state.title);
    const bool save = state.kind == FileDialogState::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog takes any name typed into it; a missing file is reported when it is read.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !state.confirmOverwrite);
    if (!state.filter.isEmpty())
        dialog.setNameFilters(qtNameFilters(state.filter));
    // The dialog opens in the folder of the name chosen last when that folder still exists, else
    // in the initial folder, else where Qt puts it; the last name is preselected either way.
    const QFileInfo last(state.fileName);
    if (!state.fileName.isEmpty() && last.dir().exists())
        dialog.setDirectory(last.absolutePath());
    else if (!state.initialDir.isEmpty())
        dialog.setDirectory(state.initialDir);
    if (!state.fileName.isEmpty())
        dialog.selectFile(last.fileName());
    // A write-protected file chosen for saving brings a warning and then the same dialog back,
    // with its folder and name kept, until the user picks another name or cancels.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const QString chosen = dialog.selectedFiles().constFirst();
        const QFileInfo info(chosen);
        if (save && state.refuseReadOnly && info.exists() && !info.isWritable()) {
            QMessageBox::warning(&dialog, dialog.windowTitle(),
                                 QStringLiteral("%1 is write-protected.\nUse a different name.")
                                     .arg(QDir::toNativeSeparators(chosen)));
            continue;
        }
        // The state changes only on acceptance, so a cancelled dialog leaves the last name for the
        // next time.
        state.fileName = chosen;
        return true;
    }
}

bool QtDialogService::runFolderDialog(QWidget* parent, FileDialogState& state) {
    QFileDialog dialog(parent, state.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Opens beside the folder chosen last, with that folder selected.
    const QFileInfo last(state.fileName);
    if (!state.fileName.isEmpty() && last.isDir()) {
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    } else if (!state.initialDir.isEmpty()) {
        dialog.setDirectory(state.initialDir);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    state.fileName = dialog.selectedFiles().constFirst();
    return true;
}

// std::nullopt stands for a cancelled dialog here and in chooseFont.
std::optional<QColor> QtDialogService::chooseColor(QWidget* parent, const QColor& initial) {
    QColorDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QFont> QtDialogService::chooseFont(QWidget* parent, const QFont& initial) {
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, initial, parent);
    if (!accepted)
        return std::nullopt;
    return font;
}

} // namespace tarvinex::ui
