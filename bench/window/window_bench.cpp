// Figures of the window that a user waits for, median of several runs:
//
//   tarvinex_window_bench [runs]     (default 15; QT_QPA_PLATFORM=offscreen or under xvfb-run)
//
//   save settings   a full save of every option, the remembered tree file and the three
//                   fragment files (the store rewritten once, fsync'd)
//   preview         from a click on the tab "6. Preview Menu" to the page loaded in the browser;
//                   the first time includes starting the browser
//
// The program is started the way main() does, on a settings store and program folder in a
// temporary folder; dialogs are never shown.
#include "store/project.h"
#include "ui/common/dialog_service.h"
#include "ui/pages/settings_actions.h"
#include "ui/shell/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every dialog is answered with cancel; none is expected.
class NoDialogs : public tarvinex::ui::DialogService {
public:
    void showMessage(QWidget*, Icon, const QString&, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    QMessageBox::StandardButton ask(QWidget*, Icon, const QString&, const QString&,
                                    QMessageBox::StandardButtons) override {
        return QMessageBox::Cancel;
    }
    bool runFileDialog(QWidget*, tarvinex::ui::FileDialogState&) override { return false; }
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
};

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const double median =
        ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    std::printf("%-22s %10.2f %10.2f %10.2f\n", what, median, ms.front(), ms.back());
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
    std::printf("%-22s %10s %10s %10s\n", "", "median ms", "min ms", "max ms");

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
    return 0;
}
