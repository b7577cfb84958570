// The preview's browser renders the applet block with the menu script (Qt WebEngine, offscreen).
#include "codegen/generator.h"
#include "codegen/menu_script.h"
#include "model/menu_tree.h"
#include "store/code_files.h"
#include "store/menu_script_file.h"
#include "test_support.h"
#include "ui/pages/menu_script.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

using tarvinex::GenerationMode;
using tarvinex::GeneratorOptions;
using tarvinex::kNoNode;
using tarvinex::MenuTree;
using tarvinex::Opt;
using tarvinex::ui::MenuScript;

namespace {

// What the page shows of its menus, read through the page's own script world.
const QString kProbe = QStringLiteral(R"(JSON.stringify((() => {
    const hosts = document.querySelectorAll('ap-menu');
    const root = hosts.length ? hosts[0].shadowRoot : null;
    const bar = root ? root.querySelector('[role=menubar]') : null;
    return {
        menus: window.apMenu ? apMenu.menus.length : 0,
        hosts: hosts.length,
        orientation: bar ? bar.getAttribute('aria-orientation') : '',
        labels: bar ? Array.from(bar.querySelectorAll('[role=menuitem]')).map(e => e.textContent) : [],
        background: bar ? getComputedStyle(bar).backgroundColor : '',
        width: hosts.length ? hosts[0].getBoundingClientRect().width : 0,
        applet: getComputedStyle(document.querySelector('applet')).display,
    };
})()))");

// Runs the script in the page and waits up to 20 s while the event loop turns, so the callback can
// deliver its value. The script is expected to return a JSON string, which is parsed into an
// object. A timeout gives an empty object, and so does a result that is not a JSON object.
QJsonObject evaluate(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return {};
    return QJsonDocument::fromJson(result.toString().toUtf8()).object();
}

} // namespace

class MenuScriptTest : public QObject {
    Q_OBJECT

private:
    // Made afresh in init for each test and dropped in cleanup, so every test gets its own form,
    // program folder and preview browser.
    std::unique_ptr<FormFixture> f;

    // The preview page file as the preview writes it: the generated code, fragments included.
    QString writePage(bool includeScriptLine) {
        // The background 336699 is what the probe later reads back as rgb(51, 102, 153): 0x33 is
        // 51, 0x66 is 102 and 0x99 is 153. IncludeMenuScript decides whether the page loads the
        // menu script itself.
        GeneratorOptions o;
        o.setOn(Opt::IncludeBasicHTML, true);
        o.setOn(Opt::IncludeMenuScript, includeScriptLine);
        o.setText(Opt::PreAppletLines, "<!DOCTYPE html>\r\n<html><body>");
        o.setText(Opt::PostAppletLines, "</body></html>");
        o.setText(Opt::BgColor, "336699");
        MenuTree tree;
        // Three top-level nodes, and the probe expects only their captions on the bar (Home,
        // Products, About). The caption is the text before the bracket, so the child Tools does
        // not show among them.
        tree.appendChild(kNoNode, "Home[Start],index.html");
        const auto products = tree.appendChild(kNoNode, "Products[Produkte],products.html");
        tree.appendChild(products, "Tools[Werkzeuge],tools.html");
        tree.appendChild(kNoNode, "About[Info]");
        // The page is written into the program folder, where writeMenuScript also puts its file,
        // so a page that loads the script finds it beside itself.
        const std::string path = f->programDir + "PreviewTMP.HTM";
        tarvinex::writeGeneratedCode(generate(o, tree, GenerationMode::FullPage, 1), path);
        return QString::fromStdString(path);
    }

    // Returns an empty object if the load does not finish within 30 s or finishes unsuccessfully.
    // Otherwise it returns the last probe taken, even when no menu appeared, so the comparisons
    // can report what did show.
    QJsonObject showInPreview(const QString& file) {
        QWebEngineView* browser = f->form->previewBrowser();
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        browser->load(QUrl::fromLocalFile(file));
        // The spy's first recorded emission, and that emission's first argument: loadFinished's ok
        // flag.
        if (!loaded.wait(30000) || !loaded.first().first().toBool())
            return {};
        QJsonObject shown;
        // The script runs once the document is ready; wait for its menu.
        const bool ready = QTest::qWaitFor(
            [&] {
                // Each poll runs a whole evaluate, which can itself wait up to 20 s for its
                // answer.
                shown = evaluate(browser->page(), kProbe);
                return shown.value(QStringLiteral("menus")).toInt() > 0;
            },
            20000);
        if (!ready)
            qWarning("no menu after 20 s");
        return shown;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<FormFixture>(); }
    void cleanup() {
        // The fixture collects dialog faults; any fault fails the test, with the faults joined by
        // commas as the message.
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
    }

    void previewShowsTheMenuBar() {
        QWebEngineView* browser = f->form->previewBrowser();
        // The preview browser already has the script installed. Installing it a second time must
        // not add a copy, so the lookup by name still finds one.
        QVERIFY(MenuScript::isInstalledIn(browser->page()));
        MenuScript::installInto(browser->page());
        QCOMPARE(browser->page()->scripts().find(MenuScript::name()).size(), 1);

        // Written without the script line, so any menu on this page comes from the installed
        // script.
        const QJsonObject shown = showInPreview(writePage(false));
        QCOMPARE(shown.value(QStringLiteral("menus")).toInt(), 1);
        QCOMPARE(shown.value(QStringLiteral("hosts")).toInt(), 1);
        QCOMPARE(shown.value(QStringLiteral("orientation")).toString(),
                 QStringLiteral("horizontal"));
        QCOMPARE(shown.value(QStringLiteral("labels")).toVariant().toStringList(),
                 (QStringList{QStringLiteral("Home"), QStringLiteral("Products"),
                              QStringLiteral("About")}));
        QCOMPARE(shown.value(QStringLiteral("background")).toString(),
                 QStringLiteral("rgb(51, 102, 153)"));
        QCOMPARE(shown.value(QStringLiteral("width")).toDouble(), 300.0);
        // The menu takes the applet's place, and the applet element itself is hidden.
        QCOMPARE(shown.value(QStringLiteral("applet")).toString(), QStringLiteral("none"));
    }

    // A page that loads apmenu.js itself, with the file beside it: still one menu.
    void pageWithItsOwnScriptGetsOneMenu() {
        // Here both the page's own script line and the installed script are active. They must
        // still produce one menu and one host element.
        const QString page = writePage(true);
        tarvinex::writeMenuScript(f->programDir);
        const QJsonObject shown = showInPreview(page);
        QCOMPARE(shown.value(QStringLiteral("menus")).toInt(), 1);
        QCOMPARE(shown.value(QStringLiteral("hosts")).toInt(), 1);
        QCOMPARE(shown.value(QStringLiteral("labels")).toVariant().toStringList().size(), 3);
    }
};

QTEST_MAIN(MenuScriptTest)
#include "menu_script_test.moc"
