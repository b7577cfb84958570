#include "app/command_line.h"
#include "io/program_directory.h"
#include "store/settings_store.h"
#include "ui/common/qt_dialog_service.h"
#include "ui/controls/version_record.h"
#include "ui/shell/program.h"

#include <QApplication>
#include <iostream>

namespace {

std::vector<std::string> arguments(int argc, char* argv[]) {
    return {argv + 1, argv + argc};
}

// The version the About panel shows after "File build:": the program's own version record.
std::string fileVersion() {
    const tarvinex::ui::VersionRecord& record = tarvinex::ui::programVersionRecord();
    return record.strings.at(tarvinex::ui::translationKey(record.translations.front()))
        .at("FileVersion");
}

} // namespace

// The program entry: the command line is Qt's options, --help, --version and a tree file to open
// (see app/command_line.h). No environment variables are read apart from Qt's own.
int main(int argc, char* argv[]) {
    switch (tarvinex::app::infoRequest(arguments(argc, argv))) {
    case tarvinex::app::InfoRequest::Help:
        std::cout << tarvinex::app::helpText();
        return 0;
    case tarvinex::app::InfoRequest::Version:
        std::cout << "tarvinex " << fileVersion() << '\n';
        return 0;
    case tarvinex::app::InfoRequest::None:
        break;
    }

    QApplication app(argc, argv); // takes Qt's own options out of argc and argv
    const tarvinex::app::CommandLine line = tarvinex::app::readCommandLine(arguments(argc, argv));
    if (!line.error.empty()) {
        std::cerr << "tarvinex: " << line.error << " (see tarvinex --help)\n";
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("tarvinex"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    QGuiApplication::setDesktopFileName(QStringLiteral("com.kelvaro.Tarvinex"));

    tarvinex::ui::QtDialogService dialogs;
    const tarvinex::ProgramFolders folders = tarvinex::programFolders();
    tarvinex::ui::Program program(
        dialogs, tarvinex::SettingsStore(tarvinex::SettingsStore::defaultFilePath()), folders.data,
        folders.help, folders.documents);
    program.start(line.treeFile);
    return QApplication::exec();
}
