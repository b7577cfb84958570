// Figures of the window that a user waits for, median of several runs:
//
//   tarvinex_window_bench [runs [largest]]
//                   runs default 15, largest the largest tree in items (default 1000000);
//                   QT_QPA_PLATFORM=offscreen or under xvfb-run
//
//   save settings   a full save of every option, the remembered tree file and the three
//                   fragment files (the store rewritten once, fsync'd)
//   preview         from a click on the tab "6. Preview Menu" to the page loaded in the browser;
//                   the first time includes starting the browser
//   load the tree file (page 3), N items
//                   the "Load Tree" button with a generated tree file of N items (short lines)
//                   until the tree shows it
//   save tree, N items
//                   the "Save Tree" button: the tree written to a file
//   generate (apPopup), N items
//                   a click on page 5's "apPopup" button until the memo has its code and has
//                   painted it
//   save menu items, N items
//                   a click on the save button beside it: the menu items joined into one line
//                   in the memo, painted, and written to a file in a temporary folder
//   a key typed in the page / in the line
//                   after each of those, a character typed at the top of the memo until painted
//   preview until the menu shows, N items
//                   from a click on the tab "6. Preview Menu" until the loaded page has painted
//                   the menu bar (the browser started before); a bar of many buttons shows its
//                   first ones then and gets the rest in later tasks:
//   until the whole bar is built
//                   from the same click until the last of them is painted
//
// After the editing rows of each size, and again after its previews, the process's peak
// resident memory so far. The program is started the way main() does,
// on a settings store and program folder in a temporary folder; the save dialog is answered with
// a file in that folder, no other dialog is shown.
#include "io/text_file.h"
#include "store/project.h"
#include "store/tree_file.h"
#include "tree_maker.h"
#include "ui/common/dialog_service.h"
#include "ui/common/qt_text.h"
#include "ui/controls/code_view/code_view.h"
#include "ui/pages/settings_actions.h"
#include "ui/shell/program.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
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

// The process's resident memory now (Linux).
double residentMb() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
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

// Asks the page until `condition` (a script expression over the menu m) holds and a frame has been
// painted after that (tag names the wait); answers the page's timing line then, or an empty string
// after two minutes.
QString waitInPage(QWebEnginePage* page, const QString& condition, const QString& tag,
                   qint64 clicked) {
    QElapsedTimer t;
    t.start();
    QString timing;
    while (timing.isEmpty() && t.elapsed() < 120000) {
        bool answered = false;
        // The first answer that finds the condition true asks for a frame; the next one after
        // that frame has been painted reports.
        page->runJavaScript(
            QStringLiteral(
                "(function(){var m=window.apMenu&&apMenu.menus[0];if(!m||!m.bar||!(%2))return '';"
                "if(m.benchPainted!=='%3')"
                "{if(m.benchAsked!=='%3'){m.benchAsked='%3';"
                "requestAnimationFrame(function(){setTimeout(function(){m.benchPainted=m."
                "benchAsked;},0);});}"
                "return '';}"
                "var n=performance.getEntriesByType('navigation')[0];"
                "return 'navigation at '+(performance.timeOrigin-%1).toFixed(0)+"
                "', response '+Math.round(n.responseEnd)+', DOM ready '+"
                "Math.round(n.domContentLoadedEventStart)+', menu ready '+"
                "Math.round(m.readyAt)+', load '+Math.round(n.loadEventEnd)+', now '+"
                "Math.round(performance.now())+' ms after it';})()")
                .arg(clicked)
                .arg(condition, tag),
            [&](const QVariant& result) {
                timing = result.toString();
                answered = true;
            });
        while (!answered && t.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return timing;
}

struct PreviewTimes {
    double menuShown = -1;   // the bar with its first buttons painted
    double barComplete = -1; // every button of the bar built and painted
};

// Milliseconds from a click on the tab "6. Preview Menu" until the loaded page has painted the
// menu bar, and until it has built and painted all of the bar's buttons.
PreviewTimes previewUntilTheMenuShows(tarvinex::ui::TForm1& form) {
    form.pageControl()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    QWebEnginePage* page = form.previewBrowser()->page();
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    QElapsedTimer t;
    t.start();
    const qint64 clicked = QDateTime::currentMSecsSinceEpoch();
    double startedAt = -1;
    const auto started = QObject::connect(page, &QWebEnginePage::loadStarted,
                                          [&] { startedAt = t.nsecsElapsed() / 1e6; });
    form.pageControl()->setCurrentIndex(5);
    const double shownAt = t.nsecsElapsed() / 1e6;
    PreviewTimes times;
    // The page shown before answers until the new one has loaded.
    if (!loaded.wait(120000)) {
        std::fprintf(stderr, "the preview did not load\n");
        return times;
    }
    QObject::disconnect(started);
    const double loadedAt = t.nsecsElapsed() / 1e6;
    const QString timing =
        waitInPage(page, QStringLiteral("true"), QStringLiteral("shown"), clicked);
    if (timing.isEmpty()) {
        std::fprintf(stderr, "the preview did not show the menu\n");
        return times;
    }
    times.menuShown = t.nsecsElapsed() / 1e6;
    const QString whole = waitInPage(page, QStringLiteral("m.root.built>=m.root.children.length"),
                                     QStringLiteral("whole"), clicked);
    if (whole.isEmpty()) {
        std::fprintf(stderr, "the preview did not build the whole bar\n");
        return times;
    }
    times.barComplete = t.nsecsElapsed() / 1e6;
    if (std::getenv("TARVINEX_BENCH_DETAIL"))
        std::printf("    preview %.0f ms (whole bar %.0f): handler done %.0f, load started %.0f, "
                    "finished %.0f; %s\n",
                    times.menuShown, times.barComplete, shownAt, startedAt, loadedAt,
                    qPrintable(timing));
    return times;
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

    // Large menus: the tree file loaded on page 3, page 5's two buttons, the tree saved, the
    // preview until the menu shows. The 1 000 000-item rows take at most three runs.
    auto* loadButton = form.findChild<QPushButton*>(QStringLiteral("LoadItems"));
    auto* saveTreeButton = form.findChild<QPushButton*>(QStringLiteral("SaveItems"));
    auto* generateButton = form.findChild<QPushButton*>(QStringLiteral("Generate"));
    auto* saveButton = form.findChild<QToolButton*>(QStringLiteral("SaveCode1Button"));
    auto* memo = form.findChild<tarvinex::ui::CodeView*>(QStringLiteral("SourceText"));
    const QString treeFile = folder.filePath(QStringLiteral("menu.txt"));
    const std::size_t largest = argc >= 3 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    for (const std::size_t items : {std::size_t{100000}, std::size_t{1000000}}) {
        if (items > largest)
            break;
        tarvinex::writeFileSafely(
            tarvinex::ui::localPath(treeFile),
            tarvinex::bench::makeTreeFile(items, 1, tarvinex::bench::LineShape::Short));
        const int n = items >= 1000000 ? std::min(runs, 3) : runs;
        std::vector<double> load;
        std::vector<double> generate;
        std::vector<double> saveItems;
        std::vector<double> typePage;
        std::vector<double> typeLine;
        std::vector<double> saveTree;
        std::vector<double> preview;
        std::vector<double> wholeBar;
        for (int i = 0; i < n; ++i) {
            form.pageControl()->setCurrentIndex(2);
            QCoreApplication::processEvents();
            dialogs.saveFile = treeFile;
            load.push_back(clickAndSettle(loadButton));
            dialogs.saveFile = folder.filePath(QStringLiteral("saved.txt"));
            saveTree.push_back(clickAndSettle(saveTreeButton));

            form.pageControl()->setCurrentIndex(4);
            QCoreApplication::processEvents();
            generate.push_back(clickAndSettle(generateButton));
            typeAtTheTop(memo, typePage);
            dialogs.saveFile = folder.filePath(QStringLiteral("menuitems.txt"));
            saveItems.push_back(clickAndSettle(saveButton));
            typeAtTheTop(memo, typeLine);
            if (std::getenv("TARVINEX_BENCH_DETAIL"))
                std::printf("    resident memory after the run: %.0f MB\n", residentMb());
        }
        const auto row = [&](const char* what, std::vector<double>& ms) {
            char name[80];
            std::snprintf(name, sizeof name, "%s, %zu items", what, items);
            report(name, ms);
        };
        const auto peak = [](const char* when) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("peak resident memory so far (%s): %.0f MB\n", when,
                        usage.ru_maxrss / 1024.0);
        };
        row("load the tree file (page 3)", load);
        row("save tree", saveTree);
        row("generate (apPopup)", generate);
        report("  a key typed in the page", typePage);
        row("save menu items", saveItems);
        report("  a key typed in the line", typeLine);
        peak("editing");
        // Each preview waits for the whole bar of the one before, so that it starts with an idle
        // browser.
        for (int i = 0; i < n; ++i) {
            const PreviewTimes times = previewUntilTheMenuShows(form);
            if (times.barComplete < 0)
                return 1;
            preview.push_back(times.menuShown);
            wholeBar.push_back(times.barComplete);
        }
        row("preview until the menu shows", preview);
        report("  until the whole bar is built", wholeBar);
        peak("with the preview");
    }
    return 0;
}
