// Figures of the window that a user waits for, median of several runs:
//
//   tarvinex_window_bench [runs]     (default 15; QT_QPA_PLATFORM=offscreen or under xvfb-run)
//
//   save settings   a full save of every option, the remembered tree file and the three
//                   fragment files (the store rewritten once, fsync'd)
//   preview         from a click on the tab "6. Preview Menu" to the page loaded in the browser;
//                   the first time includes starting the browser
//   generate (apPopup), N items
//                   a click on page 5's "apPopup" button with a generated tree of N items
//                   (short lines) until the memo has its code and has painted it
//   save menu items, N items
//                   a click on the save button beside it: the menu items joined into one line
//                   in the memo, painted, and written to a file in a temporary folder
//   a key typed in the page / in the line
//                   after each of those, a character typed at the top of the memo until painted
//
// At the end, the process's peak resident memory. The program is started the way main() does,
// on a settings store and program folder in a temporary folder; the save dialog is answered with
// a file in that folder, no other dialog is shown.
#include "store/project.h"
#include "store/tree_file.h"
#include "tree_maker.h"
#include "ui/common/dialog_service.h"
#include "ui/controls/code_view.h"
#include "ui/pages/settings_actions.h"
#include "ui/shell/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// A file dialog is answered with saveFile when it is set; every other dialog with cancel, and
// none is expected.
class NoDialogs : public tarvinex::ui::DialogService {
public:
    QString saveFile;

    void showMessage(QWidget*, Icon, const QString&, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    QMessageBox::StandardButton ask(QWidget*, Icon, const QString&, const QString&,
                                    QMessageBox::StandardButtons) override {
        return QMessageBox::Cancel;
    }
    bool runFileDialog(QWidget*, tarvinex::ui::FileDialogState& dialog) override {
        if (saveFile.isEmpty())
            return false;
        dialog.fileName = saveFile;
        return true;
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
};

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double median =
        ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    std::printf("%-32s %10.2f %10.2f %10.2f\n", what, median, ms.front(), ms.back());
}

// Milliseconds from a click on `button` until the events it left (the memo's painting among
// them) are handled.
double clickAndSettle(QAbstractButton* button) {
    QElapsedTimer t;
    t.start();
    button->click();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

// Milliseconds for each of five characters typed at the start of the memo, each until it is
// painted.
void typeAtTheTop(tarvinex::ui::CodeView* memo, std::vector<double>& ms) {
    memo->setFocus();
    memo->setCursorPosition({0, 0});
    QCoreApplication::processEvents();
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(memo, Qt::Key_X);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString() + "/";
    NoDialogs dialogs;
    tarvinex::ui::Program program(dialogs, tarvinex::SettingsStore(dir + "settings.reg"), dir);
    program.start();
    tarvinex::ui::TForm1& form = program.form();
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform: %s, runs: %d\n", platform ? platform : "(default)", runs);
    std::printf("%-32s %10s %10s %10s\n", "", "median ms", "min ms", "max ms");

    std::vector<double> save;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        form.settings().SaveSettingsButtonClick();
        save.push_back(t.nsecsElapsed() / 1e6);
    }
    report("save settings", save);

    std::vector<double> first;
    std::vector<double> again;
    for (int i = 0; i <= runs; ++i) {
        form.pageControl()->setCurrentIndex(0);
        QElapsedTimer t;
        t.start();
        form.pageControl()->setCurrentIndex(5);
        QSignalSpy loaded(form.previewBrowser(), &QWebEngineView::loadFinished);
        if (!loaded.wait(30000)) {
            std::fprintf(stderr, "the preview did not load\n");
            return 1;
        }
        (i == 0 ? first : again).push_back(t.nsecsElapsed() / 1e6);
    }
    report("preview, first time", first);
    report("preview, again", again);

    // Page 5 with large menus; the 1 000 000-item rows take at most three runs.
    form.pageControl()->setCurrentIndex(4);
    auto* generateButton = form.findChild<QPushButton*>(QStringLiteral("Generate"));
    auto* saveButton = form.findChild<QToolButton*>(QStringLiteral("SaveCode1Button"));
    auto* memo = form.findChild<tarvinex::ui::CodeView*>(QStringLiteral("SourceText"));
    dialogs.saveFile = folder.filePath(QStringLiteral("menuitems.txt"));
    for (const std::size_t items : {std::size_t{100000}, std::size_t{1000000}}) {
        tarvinex::readTreeText(form.tree(), tarvinex::bench::makeTreeFile(
                                                items, 1, tarvinex::bench::LineShape::Short));
        QCoreApplication::processEvents();
        const int n = items >= 1000000 ? std::min(runs, 3) : runs;
        std::vector<double> generate;
        std::vector<double> saveItems;
        std::vector<double> typePage;
        std::vector<double> typeLine;
        for (int i = 0; i < n; ++i) {
            generate.push_back(clickAndSettle(generateButton));
            typeAtTheTop(memo, typePage);
            saveItems.push_back(clickAndSettle(saveButton));
            typeAtTheTop(memo, typeLine);
        }
        char what[64];
        std::snprintf(what, sizeof what, "generate (apPopup), %zu items", items);
        report(what, generate);
        report("  a key typed in the page", typePage);
        std::snprintf(what, sizeof what, "save menu items, %zu items", items);
        report(what, saveItems);
        report("  a key typed in the line", typeLine);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %.0f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
