#include "io/program_directory.h"
#include "store/settings_store.h"
#include "ui/common/qt_dialog_service.h"
#include "ui/shell/program.h"

#include <QApplication>

// The program entry: no command-line arguments or environment variables are read (Qt's own
// platform options aside).
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvinex"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    QGuiApplication::setDesktopFileName(QStringLiteral("com.kelvaro.Tarvinex"));

    tarvinex::ui::QtDialogService dialogs;
    const tarvinex::ProgramFolders folders = tarvinex::programFolders();
    tarvinex::ui::Program program(
        dialogs, tarvinex::SettingsStore(tarvinex::SettingsStore::defaultFilePath()), folders.data,
        folders.help, folders.documents);
    program.start();
    return QApplication::exec();
}
