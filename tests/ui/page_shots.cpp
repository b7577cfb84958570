// Saves a picture of every page of the main window, for looking at the layout:
//   xvfb-run -s "-screen 0 1024x768x24" tarvinex_page_shots [folder]   (default
//   /tmp/tarvinex-shots)
// and page 2 with the focus on some of its controls (page-2-focus-*.png), which shows the focus
// frames only where a window manager runs and makes the window active.
#include "fake_dialog_service.h"
#include "store/tree_file.h"
#include "ui/pages/tree_editor.h"
#include "ui/shell/program.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tarvinex-shots");
    QDir().mkpath(folder);
    FakeDialogService dialogs;
    // Nothing here saves settings: the store and folder are never touched.
    tarvinex::ui::Program program(dialogs,
                                  tarvinex::SettingsStore(folder.toStdString() + "/settings.reg"),
                                  folder.toStdString() + "/");
    tarvinex::ui::TForm1& form = program.form();
    form.options().setOn(tarvinex::Opt::EnableHints, false);
    form.options().setOn(tarvinex::Opt::EnableHints, true);
    // A small menu on page 3, its second submenu item selected.
    tarvinex::readTreeText(form.tree(), "Home[Start],index.htm,_top,home.gif\r\n"
                                        "Products[Produkte],products.htm\r\n"
                                        "\tTools[Werkzeuge],tools.htm,_self\r\n"
                                        "\t-[-]\r\n"
                                        "\tParts[Teile],parts.htm\r\n"
                                        "Contact[Kontakt],contact.htm\r\n");
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    form.pageControl()->setCurrentIndex(2);
    form.treeEditor().UnfoldButtonClick();
    form.treeEditor().selectNode(form.tree().childAt(form.tree().childAt(tarvinex::kNoNode, 1), 0));
    for (int page = 0; page < form.pageControl()->count(); ++page) {
        if (page == 5)
            continue; // the browser page is shot last, it starts a browser process
        form.pageControl()->setCurrentIndex(page);
        QTest::qWait(50);
        form.grab().save(QStringLiteral("%1/page-%2.png").arg(folder).arg(page + 1));
    }
    // Page 2 again with the keyboard focus on a few of its controls, to see their focus frames.
    form.pageControl()->setCurrentIndex(1);
    // Focus frames show in an active window only, which takes a window manager.
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        std::fprintf(stderr, "The window is not active: no focus frames on page 2.\n");
    for (const char* name : {"BTNBgHigh", "BoldButton", "PreviewButton", "HelpButton2"}) {
        if (auto* control = form.findChild<QWidget*>(QString::fromLatin1(name)))
            control->setFocus(Qt::TabFocusReason);
        form.setAttribute(Qt::WA_KeyboardFocusChange); // as the Tab key leaves it
        QTest::qWait(50);
        form.grab().save(QStringLiteral("%1/page-2-focus-%2.png").arg(folder, QLatin1String(name)));
    }
    // The preview: the browser draws on its own surface, so this page is taken from the screen
    // once the page has loaded and its menu script has run.
    form.options().setOn(tarvinex::Opt::IncludeMenuScript, true);
    form.pageControl()->setCurrentIndex(5);
    QSignalSpy loaded(form.previewBrowser(), &QWebEngineView::loadFinished);
    loaded.wait(30000);
    QTest::qWait(1500);
    form.screen()->grabWindow(form.winId()).save(QStringLiteral("%1/page-6.png").arg(folder));
    return 0;
}
