// Saves a picture of every page of the main window, for looking at the layout:
//   xvfb-run -s "-screen 0 1024x768x24" tarvinex_page_shots [folder]   (default
//   /tmp/tarvinex-shots)
// and page 2 with the focus on some of its controls (page-2-focus-*.png), which shows the focus
// frames only where a window manager runs and makes the window active, and page 5's publishing
// dialog with the plan of a small site made in the folder (publish-dialog.png).
#include "fake_dialog_service.h"
#include "store/tree_file.h"
#include "ui/pages/code_actions.h"
#include "ui/pages/publish/publish_dialog.h"
#include "ui/pages/tree_editor.h"
#include "ui/shell/program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Page 5's publishing dialog over a site of a few pages, with its plan listed.
void shootPublishDialog(tarvinex::ui::TForm1& form, FakeDialogService& dialogs,
                        const QString& folder) {
    const QString site = folder + QStringLiteral("/site");
    const QByteArray oldBlock = "<applet code=\"apPopupMenu\" width=\"300\" height=\"20\">\r\n"
                                "<param name=\"menuItems\" value=\"{Old,old.htm}\">\r\n</applet>";
    const struct {
        const char* path;
        bool menu;
    } pages[] = {{"index.htm", true},           {"products.htm", true}, {"contact.htm", false},
                 {"docs/guide.htm", true},      {"docs/faq.htm", true}, {"docs/api/ref.html", true},
                 {"docs/api/index.html", false}};
    for (const auto& page : pages) {
        const QString path = site + QLatin1Char('/') + QLatin1String(page.path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("<html><body>\r\n" + (page.menu ? oldBlock : QByteArray("<p>Text</p>")) +
                       "\r\n</body></html>\r\n");
    }
    ::chmod(QFile::encodeName(site + QStringLiteral("/docs/faq.htm")).constData(), 0444);
    form.pageControl()->setCurrentIndex(4);
    form.findChild<QPushButton*>(QStringLiteral("PublishButton"))->click();
    tarvinex::ui::PublishDialog* dialog = form.codeActions().publishDialog();
    dialogs.files.push_back(site);
    dialog->BrowseClick();
    if (!QTest::qWaitFor([dialog] { return !dialog->isRunning(); }, 30000))
        std::fprintf(stderr, "The site's plan did not finish.\n");
    QTest::qWait(100);
    dialog->grab().save(folder + QStringLiteral("/publish-dialog.png"));
    dialog->close();
    ::chmod(QFile::encodeName(site + QStringLiteral("/docs/faq.htm")).constData(), 0644);
}

} // namespace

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
    shootPublishDialog(form, dialogs, folder);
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
