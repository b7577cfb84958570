// Page 5's "Publish to Site...": the plan of a small site listed before anything is written, the
// writing, Cancel while either runs, the link check's findings and the way to their items on
// page 3, the sitemap, and the folder remembered across a restart. Every dialog is answered by
// the fake; a cancel is made certain by holding the worker at a progress step until the test has
// pressed Cancel.
#include "test_support.h"
#include "ui/common/background_task.h"
#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"
#include "ui/pages/code_actions.h"
#include "ui/pages/publish/publish_dialog.h"
#include "ui/pages/tree_editor.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QTreeView>
#include <QUndoStack>
#include <atomic>
#include <sys/stat.h>
#include <utime.h>

using tarvinex::NodeId;
using tarvinex::Opt;
using tarvinex::ui::BackgroundTask;
using tarvinex::ui::PublishDialog;

namespace {

// The longest wait for a dialog run, used by waitIdle and by the wait for a held worker; a wait
// that runs out fails the check instead of hanging the test.
constexpr int kWait = 30000; // ms: an upper bound for a run of a few pages on a loaded machine

// The page around the block, kept byte for byte by publishing.
const QByteArray kHead = "<html><head><title>A page</title></head><body>\r\n<p>Before</p>\r\n";
// With kHead it wraps the block in page(); pages are compared whole, so a changed byte outside the
// block would fail the comparison.
const QByteArray kTail = "\r\n<p>After</p>\r\n</body></html>\r\n";

// The applet block the generator writes with the options at creation, for these item lines.
QByteArray appletBlock(const QByteArray& items) {
    // Only the menuItems value varies between calls. Every other byte must match what the
    // generator writes, because readAll results are compared with page(...) byte for byte,
    // including the CRLF line ends and the tab before value.
    return "<applet code=\"apPopupMenu\" archive=\"apPopupMenu.jar\" name=\"apPopmenuApplet\" "
           "width=\"300\" height=\"20\" MAYSCRIPT>\r\n"
           "        <param name=\"Copyright\" value=\"Menu applet code made with Tarvinex - "
           "https://www.example.com/tarvinex/\">\r\n"
           "        <param name=\"buttonType\" value=\"0\">\r\n"
           "        <param name=\"isHorizontal\" value=\"true\">\r\n"
           "        <param name=\"alignText\" value=\"left\">\r\n"
           "        <param name=\"solidArrows\" value=\"false\">\r\n"
           "        <param name=\"backColor\" value=\"FFCC99\">\r\n"
           "        <param name=\"backHighColor\" value=\"FF5D00\">\r\n"
           "        <param name=\"fontColor\" value=\"DF7000\">\r\n"
           "        <param name=\"fontHighColor\" value=\"FEEFE6\">\r\n"
           "        <param name=\"font\" value=\"Arial,12,0\">\r\n"
           "        <param name=\"systemSubFont\" value=\"true\">\r\n"
           "        <param name=\"statusString\" value=\"Use this to navigate my website\">\r\n"
           "        <param name=\"status\" value=\"link\">\r\n"
           "        <param name=\"menuItems\"\tvalue=\"\r\n" +
           items + "\">\r\n</applet>";
}

// A whole page as the test writes it and as publishing is expected to leave it: index.htm starts
// as page(kOldItems) and should end as page(kTopItems).
QByteArray page(const QByteArray& items) {
    return kHead + appletBlock(items) + kTail;
}

// The blocks of the test's tree at the site's top and one folder down, and an old one.
const QByteArray kTopItems = "{Home,index.htm}\r\n{Guide,docs/guide.htm}\r\n";
// Links one folder down gain "../", so docs/guide.htm is expected to get this block and not
// kTopItems.
const QByteArray kDocsItems = "{Home,../index.htm}\r\n{Guide,../docs/guide.htm}\r\n";
// An item list the test tree never produces, so a page holding it counts as one to update.
const QByteArray kOldItems = "{Old,old.htm}\r\n";
// A page with no applet block: planned as "without the menu" and never changed.
const QByteArray kPlainPage = "<html><body><p>No menu here</p></body></html>\r\n";

// Builds the expected lists for QCOMPARE from UTF-8 literals.
QStringList strings(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never equals an expected empty content.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders come first, so a path such as docs/guide.htm can be written into a fresh
    // temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Inside this void helper QVERIFY only returns from the helper; the failure is recorded but
    // the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// "page | what happens | why" for each row of the plan list.
QStringList rowsOf(const QTreeView* list) {
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    // Reads top-level rows only. An empty reason cell still adds its separator, which gives rows
    // such as "current.htm | already current | ".
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// The rows of a tree of findings: each group, then its findings indented as "item | link | what".
QStringList findingRows(const QTreeView* list) {
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    // Assumes two levels: group rows such as "Broken (2)" at the top and findings as their
    // children. Deeper rows would not be listed.
    for (int group = 0; group < model->rowCount(); ++group) {
        const QModelIndex parent = model->index(group, 0);
        rows << parent.data().toString();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(parent); ++column)
                cells << model->index(row, column, parent).data().toString();
            // The two spaces mark a finding. A finding with an empty first column, such as a page
            // not in the menu, reads "   | extra.htm | not in the menu".
            rows << QStringLiteral("  ") + cells.join(QStringLiteral(" | "));
        }
    }
    return rows;
}

// The finding of the list whose link is address.
QModelIndex findingOf(const QTreeView* list, const QString& address) {
    const QAbstractItemModel* model = list->model();
    for (int group = 0; group < model->rowCount(); ++group) {
        const QModelIndex parent = model->index(group, 0);
        for (int row = 0; row < model->rowCount(parent); ++row) {
            // Matches the link in column 1 but returns the index of column 0, the cell that the
            // double click and setCurrentIndex aim at. The first match wins.
            if (model->index(row, 1, parent).data().toString() == address)
                return model->index(row, 0, parent);
        }
    }
    // An invalid index when no finding has that link; every caller checks it with QVERIFY.
    return {};
}

// A double click as the mouse makes it: a click, then the second press.
void doubleClick(QTreeView* list, const QModelIndex& index) {
    // The center of the cell in viewport coordinates, which is where QTest must send mouse events
    // for an item view.
    const QPoint at = list->visualRect(index).center();
    // The single click first gives the view the press and release that come before a real double
    // click, so the item is already current when mouseDClick arrives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QStringList tabTexts(const QTabWidget* tabs) {
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Holds the worker at one progress step (connected directly, it runs in the worker's thread)
// until the test lets it go on.
struct ProgressHold {
    // Released by the worker when it reaches the armed step; the test polls it with tryAcquire.
    QSemaphore reached;
    // The worker blocks on this until the test releases it after pressing Cancel; cleanup adds
    // spare permits.
    QSemaphore resume;
    // Set by arm and cleared by the first matching step, so one arm holds the worker at most once.
    std::atomic<bool> armed{false};
    // The step's done count that is held, compared with progressed's first argument.
    std::atomic<qulonglong> at{0};
    std::atomic<qulonglong> of{0}; // the step's total; 0: any

    void attach(BackgroundTask* task) {
        // A direct connection runs the lambda in whichever thread emits progressed. Blocking on
        // resume therefore stops the worker itself, while the GUI thread keeps handling events and
        // can take the Cancel click.
        QObject::connect(
            task, &BackgroundTask::progressed, task,
            [this](qulonglong done, qulonglong total) {
                // The exchange is evaluated last, so armed stays set through steps that do not
                // match. For example, arm(2, 5) ignores (2, 2) and (1, 5) and holds only at done 2
                // of total 5.
                if (done == at && (of == 0 || total == of) && armed.exchange(false)) {
                    reached.release();
                    resume.acquire();
                }
            },
            Qt::DirectConnection);
    }
    // Must be called before the step is reached, because a step the worker has already passed is
    // never held.
    void arm(qulonglong step, qulonglong total = 0) {
        at = step;
        of = total;
        armed = true;
    }
};

} // namespace

// QTEST_MAIN makes one object for all test slots, so hold and site persist from test to test. The
// fixture and the temporary folder are rebuilt by init and released by cleanup.
class PublishDialogTest : public QObject {
    Q_OBJECT

private:
    // The main window with its fake dialog service, made new for each test in init.
    std::unique_ptr<FormFixture> f;
    // Holds each test's site and settings; removed at the end of cleanup.
    std::unique_ptr<QTemporaryDir> tmp;
    ProgressHold hold;
    // Set by each test that makes a site. Once it is set, cleanup gives locked.htm write
    // permission again.
    QString site;
    // Ordered by path, so changedPages reports in that order, e.g. docs/guide.htm before
    // index.htm.
    QMap<QString, QByteArray> before; // every page as the test wrote it

    // Names use "/" even inside folders, as in docs/guide.htm.
    QString sitePath(const QString& name) const { return site + QLatin1Char('/') + name; }

    // A site of five pages: one already current, two with an old block (at the top and one
    // folder down), one read-only with an old block, one without the menu.
    void makeSite() {
        // Only a path here; writeFile creates the folder along with the first page.
        site = tmp->filePath(QStringLiteral("site"));
        // Each map key is also the path that writeFile and sitePath use for the page.
        before = {{QStringLiteral("current.htm"), page(kTopItems)},
                  {QStringLiteral("docs/guide.htm"), page(kOldItems)},
                  {QStringLiteral("index.htm"), page(kOldItems)},
                  {QStringLiteral("locked.htm"), page(kOldItems)},
                  {QStringLiteral("plain.htm"), kPlainPage}};
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            writeFile(sitePath(it.key()), it.value());
        // Mode 0444 leaves nobody with write permission, so the plan marks locked.htm as "cannot
        // be written". cleanup sets 0644 again.
        QCOMPARE(
            ::chmod(QFile::encodeName(sitePath(QStringLiteral("locked.htm"))).constData(), 0444),
            0);
        // Two top-level items whose links give kTopItems at the site's top and kDocsItems inside
        // docs. Their first-language labels are what current.htm already holds.
        tarvinex::MenuTree& tree = f->form->tree();
        tree.appendChild(tarvinex::kNoNode, "Home[Start],index.htm");
        tree.appendChild(tarvinex::kNoNode, "Guide[Anleitung],docs/guide.htm");
    }
    // The pages whose bytes are no longer what the test wrote.
    QStringList changedPages() const {
        // Compares every page with what the test wrote, in key order.
        QStringList changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (readAll(sitePath(it.key())) != it.value())
                changed << it.key();
        }
        return changed;
    }

    PublishDialog* openDialog(FormFixture& fixture) {
        // Index 4 is page 5, which holds the Publish button.
        fixture.form->pageControl()->setCurrentIndex(4);
        auto* button = fixture.find<QPushButton>("PublishButton");
        // Returning nullptr lets the caller's QVERIFY fail instead of crashing when the button is
        // missing.
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        // The click creates the dialog, which is reached through codeActions. The hold is attached
        // to its first BackgroundTask child before any run can start.
        PublishDialog* dialog = fixture.form->codeActions().publishDialog();
        if (dialog)
            hold.attach(dialog->findChild<BackgroundTask*>());
        return dialog;
    }
    template <class T = QWidget>
    static T* in(PublishDialog* dialog, const char* name) {
        // Finds a child of the dialog by object name; the result is null when no child has that
        // name or type.
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    // Browse, answered with the site's folder: the plan starts at once.
    void chooseSite(FakeDialogService& dialogs, PublishDialog* dialog) {
        // Queued as the fake's answer to the next folder dialog, in native separators as a user's
        // choice would be.
        dialogs.files.push_back(QDir::toNativeSeparators(site));
        QTest::mouseClick(in<QPushButton>(dialog, "PublishBrowseButton"), Qt::LeftButton);
    }
    static bool waitIdle(PublishDialog* dialog) {
        // Polls isRunning for up to kWait while events go on being handled, so the dialog's
        // results arrive before the checks.
        return QTest::qWaitFor([dialog] { return !dialog->isRunning(); }, kWait);
    }

    // The items of the link site's tree.
    struct LinkItems {
        // Node ids returned by appendChild, kept so the tests can compare which item gets
        // selected.
        NodeId home, guide, missing, intro, news;
    };
    // A site of three pages and a tree with one link to a file that is not there, one to a place
    // its page does not have, and one elsewhere; extra.htm is a page no item leads to. index.htm
    // holds an old menu block, so that a plan has a page to write.
    LinkItems makeLinkSite() {
        // guide.htm has an element with id "start", so the Guide item's anchor resolves and the
        // Intro item's "#intro" does not.
        site = tmp->filePath(QStringLiteral("site"));
        before = {{QStringLiteral("index.htm"), page(kOldItems)},
                  {QStringLiteral("docs/guide.htm"),
                   "<html><body><h2 id=\"start\">Guide</h2></body></html>\r\n"},
                  {QStringLiteral("extra.htm"), kPlainPage}};
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            writeFile(sitePath(it.key()), it.value());
        tarvinex::MenuTree& tree = f->form->tree();
        LinkItems items{};
        items.home = tree.appendChild(tarvinex::kNoNode, "Home[Start],index.htm");
        items.guide = tree.appendChild(tarvinex::kNoNode, "Guide[Anleitung],docs/guide.htm#start");
        // Missing and Intro are children of Guide, which is why their findings are labelled "Guide
        // > Missing" and "Guide > Intro".
        items.missing = tree.appendChild(items.guide, "Missing[Fehlt],docs/missing.htm");
        items.intro = tree.appendChild(items.guide, "Intro[Einleitung],docs/guide.htm#intro");
        // An https link, which the check reports as not checked instead of following.
        items.news = tree.appendChild(tarvinex::kNoNode, "News[Neues],https://example.com/news");
        return items;
    }
    // Check Links for the folder typed, no plan made.
    void checkLinksOnly(PublishDialog* dialog) {
        // The folder is typed, not browsed, so no plan starts before Check Links.
        typeInto(in<QLineEdit>(dialog, "PublishFolder"), site);
        QTest::mouseClick(in<QPushButton>(dialog, "PublishCheckButton"), Qt::LeftButton);
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<FormFixture>();
        tmp = std::make_unique<QTemporaryDir>();
        // A temporary folder that could not be made would leave every site path meaningless.
        QVERIFY(tmp->isValid());
        f->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->form));
    }
    void cleanup() {
        // Disarm first, so a worker still running at this point is not held again.
        hold.armed = false;
        // Eight spare permits free a worker still held because the test failed before releasing
        // it, so it is not left blocked when the fixture goes.
        hold.resume.release(8); // a failed test must not leave the worker held
        // Any fault recorded by the fake dialog service fails the test; the faults are listed
        // joined by commas.
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
        // Takes back the permits no one used, so the next test's hold starts with both semaphores
        // at zero.
        hold.resume.acquire(hold.resume.available());
        hold.reached.acquire(hold.reached.available());
        if (!site.isEmpty())
            ::chmod(QFile::encodeName(sitePath(QStringLiteral("locked.htm"))).constData(), 0644);
        // Removed after the fixture, so the site folder goes only once the dialog and window are
        // gone.
        tmp.reset();
    }

    // The plan lists each page with what will happen to it, and changes nothing; Publish then
    // writes the new block into the pages to update, and nothing else of them.
    void planThenPublish() {
        makeSite();
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Window-modal: it blocks the main window but leaves the rest of the application alone.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        // Publish stays off until a plan exists.
        QVERIFY(!in<QPushButton>(dialog, "PublishStartButton")->isEnabled());
        chooseSite(f->dialogs, dialog);
        // Browse starts the plan at once, so this waits through the reading and the link check
        // that follows it.
        QVERIFY(waitIdle(dialog));

        // Exactly one folder dialog was asked for, and it was a folder chooser, not a file
        // chooser.
        QCOMPARE(f->dialogs.fileDialogs.size(), std::size_t(1));
        QCOMPARE(f->dialogs.fileDialogs[0].kind, tarvinex::ui::FileDialogState::Kind::Folder);
        auto* list = in<QTreeView>(dialog, "PublishPlanList");
        QCOMPARE(rowsOf(list), strings({
                                   "current.htm | already current | ",
                                   "docs/guide.htm | will be updated | ",
                                   "index.htm | will be updated | ",
                                   "locked.htm | cannot be written | the file is read-only",
                                   "plain.htm | without the menu | ",
                               }));
        auto* summary = in<QPlainTextEdit>(dialog, "PublishSummary");
        // "3 pages not in the menu" follows from the tree's two links, index.htm and
        // docs/guide.htm: that leaves current.htm, locked.htm and plain.htm of the five pages.
        QCOMPARE(summary->toPlainText(),
                 QStringLiteral("2 pages would be updated, 1 already current, 1 without the "
                                "menu.\n1 page cannot be read or written; see the list for why.\n"
                                "Nothing is written until you press Publish.\n"
                                "Links checked: 0 broken, 0 not checked, 3 pages not in the menu "
                                "(see the Links tab)."));
        // During planning the progress counts every page read, here all five.
        QCOMPARE(in<QProgressBar>(dialog, "PublishProgress")->text(),
                 QStringLiteral("5 of 5 pages read"));
        // Making the plan has written nothing.
        QCOMPARE(changedPages(), QStringList());
        // The project stores the folder as its path's encoded bytes.
        QCOMPARE(f->form->project().publishFolder(), QFile::encodeName(site).toStdString());

        auto* publish = in<QPushButton>(dialog, "PublishStartButton");
        QVERIFY(publish->isEnabled());
        QTest::mouseClick(publish, Qt::LeftButton);
        QVERIFY(waitIdle(dialog));

        // Only the two planned pages changed. current.htm already matched, locked.htm could not be
        // written, and plain.htm has no block.
        QCOMPARE(changedPages(), strings({"docs/guide.htm", "index.htm"}));
        QCOMPARE(readAll(sitePath(QStringLiteral("index.htm"))), page(kTopItems));
        // The page one folder down got the "../" links.
        QCOMPARE(readAll(sitePath(QStringLiteral("docs/guide.htm"))), page(kDocsItems));
        QCOMPARE(rowsOf(list), strings({
                                   "current.htm | already current | ",
                                   "docs/guide.htm | updated | ",
                                   "index.htm | updated | ",
                                   "locked.htm | cannot be written | the file is read-only",
                                   "plain.htm | without the menu | ",
                               }));
        QCOMPARE(summary->toPlainText(),
                 QStringLiteral("2 pages updated, 1 already current, 1 without the menu.\n"
                                "Not written:\nlocked.htm: the file is read-only"));
        // While writing, the progress counts only the pages planned for update: 2, not 5.
        QCOMPARE(in<QProgressBar>(dialog, "PublishProgress")->text(),
                 QStringLiteral("2 of 2 pages written"));
        // After Publish the button stays off, so pressing it again writes nothing more.
        QVERIFY2(!publish->isEnabled(), "a plan is written once");

        // Files changed, not the project.
        QVERIFY(!f->form->project().isModified());
        QCOMPARE(f->form->session().undoStack()->count(), 0);
    }

    // Cancel while the pages are read, their links checked or the pages written: the run stops
    // at the next page or item, every page is old or new, and the summary says how far it came.
    // A plan whose check was cancelled may still be published.
    void cancel_data() {
        QTest::addColumn<bool>("whileWriting");
        // Progress steps start at 1 for the first page or item done; 2 means after the second.
        QTest::addColumn<int>("step"); // the progress step at which Cancel is pressed
        QTest::addColumn<int>("of");   // its total (0: any)
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("publishable");
        // Held at 2 of 5 while reading, so only the first two pages are listed and the Links tab
        // never appears.
        QTest::newRow("while planning")
            << false << 2 << 5
            << strings({"current.htm | already current | ", "docs/guide.htm | will be updated | "})
            << QStringLiteral("Reading cancelled after 2 pages of 5 pages; nothing was written.")
            << QStringList() << QStringLiteral("2 of 5 pages read") << strings({"Pages"}) << false;
        // The total 2 matches the tree's two items in the link check, while reading's steps have
        // total 5. This keeps the hold from firing at reading's step 1 of 5.
        QTest::newRow("while checking the links")
            << false << 1 << 2
            << strings({"current.htm | already current | ", "docs/guide.htm | will be updated | ",
                        "index.htm | will be updated | ",
                        "locked.htm | cannot be written | the file is read-only",
                        "plain.htm | without the menu | "})
            << QStringLiteral("2 pages would be updated, 1 already current, 1 without the "
                              "menu.\n1 page cannot be read or written; see the list for why.\n"
                              "Nothing is written until you press Publish.\n"
                              "Checking the links cancelled: the Links tab lists the findings "
                              "so far.")
            << QStringList() << QStringLiteral("1 of 2 items checked")
            << strings({"Pages", "Links"}) << true;
        // Total 0 matches any total. It is armed only after the plan ends, so only writing's steps
        // can match; the hold fires after docs/guide.htm, the first of the two pages written.
        QTest::newRow("while writing")
            << true << 1 << 0
            << strings({"current.htm | already current | ", "docs/guide.htm | updated | ",
                        "index.htm | left as it was | publishing was cancelled",
                        "locked.htm | cannot be written | the file is read-only",
                        "plain.htm | without the menu | "})
            << QStringLiteral("1 page updated, 1 already current, 1 without the menu.\n"
                              "Publishing cancelled: 1 of 2 pages written, the others left as "
                              "they were.\nNot written:\nlocked.htm: the file is read-only")
            << strings({"docs/guide.htm"}) << QStringLiteral("1 of 2 pages written")
            << strings({"Pages", "Links"}) << false;
    }
    void cancel() {
        QFETCH(bool, whileWriting);
        QFETCH(int, step);
        QFETCH(int, of);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);
        QFETCH(QStringList, changed);
        QFETCH(QString, progress);
        QFETCH(QStringList, tabs);
        QFETCH(bool, publishable);
        makeSite();
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        auto* cancel = in<QPushButton>(dialog, "PublishCancelButton");
        QVERIFY(!cancel->isEnabled());
        // For planning and checking the hold is armed before Browse, because the run starts on the
        // click.
        if (!whileWriting)
            hold.arm(step, of);
        chooseSite(f->dialogs, dialog);
        // For writing the plan runs to the end first. The hold is armed just before Publish, so
        // reading's steps cannot trip it.
        if (whileWriting) {
            QVERIFY(waitIdle(dialog));
            hold.arm(step);
            QTest::mouseClick(in<QPushButton>(dialog, "PublishStartButton"), Qt::LeftButton);
        }
        // The worker waits at the step; the window goes on and takes the click.
        QVERIFY(QTest::qWaitFor([this] { return hold.reached.tryAcquire(); }, kWait));
        // While held, the dialog counts as running: Cancel is on and Browse is off.
        QVERIFY(dialog->isRunning());
        QVERIFY(cancel->isEnabled());
        QVERIFY(!in<QPushButton>(dialog, "PublishBrowseButton")->isEnabled());
        // Cancel is pressed while the worker is held, then the worker is let go. It sees the
        // cancel before its next page or item.
        QTest::mouseClick(cancel, Qt::LeftButton);
        hold.resume.release();
        QVERIFY(waitIdle(dialog));

        QCOMPARE(rowsOf(in<QTreeView>(dialog, "PublishPlanList")), rows);
        QCOMPARE(in<QPlainTextEdit>(dialog, "PublishSummary")->toPlainText(), summary);
        QCOMPARE(changedPages(), changed);
        QCOMPARE(in<QProgressBar>(dialog, "PublishProgress")->text(), progress);
        // A page written before the cancel holds the whole new block, not part of it.
        if (changed.contains(QStringLiteral("docs/guide.htm")))
            QCOMPARE(readAll(sitePath(QStringLiteral("docs/guide.htm"))), page(kDocsItems));
        QCOMPARE(tabTexts(in<QTabWidget>(dialog, "PublishResults")), tabs);
        QCOMPARE(in<QPushButton>(dialog, "PublishStartButton")->isEnabled(), publishable);
        // Cancel turns off again once the run has stopped.
        QVERIFY(!cancel->isEnabled());
    }

    // When nothing is to be written, the summary says why, and Publish stays off.
    void nothingToWrite_data() {
        // The site's one page is not one the tree's two items lead to.
        const QString links =
            QStringLiteral("Links checked: 2 broken, 0 not checked, 1 page not in the menu (see "
                           "the Links tab).");
        // The one page of the site; each row writes it as locked.htm.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("summary");
        // The two broken links in these rows are index.htm and docs/guide.htm, which the tree
        // names but the folder lacks. The one page not in the menu is locked.htm.
        QTest::newRow("no menu anywhere")
            << kPlainPage << false
            << QStringLiteral("0 pages would be updated, 0 already current, 1 without the menu.\n"
                              "No page of the folder holds the menu applet: nothing to write.\n") +
                   links;
        // The page already holds the tree's block, so it counts as current.
        QTest::newRow("every page current")
            << page(kTopItems) << false
            << QStringLiteral("0 pages would be updated, 1 already current, 0 without the menu.\n"
                              "Nothing to write: every page that holds the menu is current.\n") +
                   links;
        // The old page is counted as unwritable, not as one to update, so all three counts are 0.
        QTest::newRow("the only old page read-only")
            << page(kOldItems) << true
            << QStringLiteral("0 pages would be updated, 0 already current, 0 without the menu.\n"
                              "1 page cannot be read or written; see the list for why.\n"
                              "Nothing to write that can be written.\n") +
                   links;
    }
    void nothingToWrite() {
        QFETCH(QByteArray, content);
        QFETCH(bool, readOnly);
        QFETCH(QString, summary);
        site = tmp->filePath(QStringLiteral("site"));
        // Every row uses the name locked.htm, so cleanup's chmod gives back write permission when
        // a row took it away.
        const QString file = sitePath(QStringLiteral("locked.htm"));
        writeFile(file, content);
        if (readOnly)
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        tarvinex::MenuTree& tree = f->form->tree();
        tree.appendChild(tarvinex::kNoNode, "Home[Start],index.htm");
        tree.appendChild(tarvinex::kNoNode, "Guide[Anleitung],docs/guide.htm");
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        chooseSite(f->dialogs, dialog);
        QVERIFY(waitIdle(dialog));
        QCOMPARE(in<QPlainTextEdit>(dialog, "PublishSummary")->toPlainText(), summary);
        QVERIFY(!in<QPushButton>(dialog, "PublishStartButton")->isEnabled());
        // The page is left byte for byte as written.
        QCOMPARE(readAll(file), content);
    }

    // The plan is made for the labels chosen: the page current in language 1 is not in 2.
    void languageChoiceMakesANewPlan() {
        makeSite();
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        // The dialog opens with the language the preview uses, the first here.
        QCOMPARE(dialog->language(), tarvinex::Language::First); // the preview's language
        chooseSite(f->dialogs, dialog);
        QVERIFY(waitIdle(dialog));
        auto* second = in<QRadioButton>(dialog, "PublishLanguage2");
        // Choosing the second language starts a new plan, so waitIdle waits for that one too.
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(waitIdle(dialog));
        QCOMPARE(dialog->language(), tarvinex::Language::Second);
        // current.htm holds the first-language labels, so with the second language it needs
        // updating.
        QCOMPARE(rowsOf(in<QTreeView>(dialog, "PublishPlanList")).constFirst(),
                 QStringLiteral("current.htm | will be updated | "));
        // Making a new plan writes nothing either.
        QCOMPARE(changedPages(), QStringList());
    }

    // With the menu script on, apmenu.js is planned and written with the pages.
    void menuScriptIsPlannedAndWritten() {
        site = tmp->filePath(QStringLiteral("site"));
        writeFile(sitePath(QStringLiteral("plain.htm")), kPlainPage);
        f->form->options().setOn(Opt::IncludeMenuScript, true);
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        chooseSite(f->dialogs, dialog);
        QVERIFY(waitIdle(dialog));
        auto* list = in<QTreeView>(dialog, "PublishPlanList");
        QCOMPARE(rowsOf(list),
                 strings({"apmenu.js | will be written | ", "plain.htm | without the menu | "}));
        // Planned but not yet written.
        QVERIFY(!QFile::exists(sitePath(QStringLiteral("apmenu.js"))));
        QTest::mouseClick(in<QPushButton>(dialog, "PublishStartButton"), Qt::LeftButton);
        QVERIFY(waitIdle(dialog));
        QCOMPARE(rowsOf(list),
                 strings({"apmenu.js | written | ", "plain.htm | without the menu | "}));
        QCOMPARE(in<QPlainTextEdit>(dialog, "PublishSummary")->toPlainText(),
                 QStringLiteral("0 pages updated, 0 already current, 1 without the menu.\n"
                                "apmenu.js written."));
        // No page holds the menu, so the progress says so even though apmenu.js was written.
        QCOMPARE(in<QProgressBar>(dialog, "PublishProgress")->text(),
                 QStringLiteral("No pages to write"));
        // Checks only that the written script mentions the applet's name, not its whole content.
        QVERIFY(readAll(sitePath(QStringLiteral("apmenu.js"))).contains("apPopupMenu"));
    }

    // A folder that cannot be read: the error box, no plan, and the folder is not remembered.
    void missingFolderIsAnError() {
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        const QString missing = tmp->filePath(QStringLiteral("no-such-site"));
        auto* folder = in<QLineEdit>(dialog, "PublishFolder");
        // Typing the folder and pressing Return starts the plan, with no folder dialog.
        folder->setFocus();
        QTest::keyClicks(folder, missing);
        QTest::keyClick(folder, Qt::Key_Return);
        QVERIFY(waitIdle(dialog));
        // The fake recorded exactly one message box, an error naming the folder.
        QCOMPARE(f->dialogs.messages.size(), std::size_t(1));
        QCOMPARE(f->dialogs.messages[0].icon, FakeDialogService::Icon::Error);
        QVERIFY2(f->dialogs.messages[0].text.contains(missing),
                 qPrintable(f->dialogs.messages[0].text));
        QCOMPARE(in<QTreeView>(dialog, "PublishPlanList")->model()->rowCount(), 0);
        QVERIFY(!in<QPushButton>(dialog, "PublishStartButton")->isEnabled());
        // The project still has no publishing folder.
        QCOMPARE(f->form->project().publishFolder(), std::string());
    }

    // The check lists each finding once, grouped, by itself or after a plan; it writes nothing,
    // and a plan with broken links may still be published.
    void linksAreListed_data() {
        QTest::addColumn<bool>("withPlan");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("currentTab");
        QTest::addColumn<bool>("publishable");
        // Check Links alone counts the tree's five items and shows the Links tab. Publish stays
        // off because there is no plan.
        QTest::newRow("Check Links")
            << false
            << QStringLiteral("Links checked: 2 broken, 1 not checked, 1 page not in the menu "
                              "(see the Links tab).")
            << QStringLiteral("5 of 5 items checked") << QStringLiteral("Links") << false;
        QTest::newRow("Show Plan")
            << true
            << QStringLiteral("1 page would be updated, 0 already current, 2 without the menu.\n"
                              "Nothing is written until you press Publish.\n"
                              "Links checked: 2 broken, 1 not checked, 1 page not in the menu "
                              "(see the Links tab).")
            << QStringLiteral("3 of 3 pages read") << QStringLiteral("Pages") << true;
    }
    void linksAreListed() {
        QFETCH(bool, withPlan);
        QFETCH(QString, summary);
        QFETCH(QString, progress);
        QFETCH(QString, currentTab);
        QFETCH(bool, publishable);
        makeLinkSite();
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        auto* tabs = in<QTabWidget>(dialog, "PublishResults");
        // The Links tab exists only after a check.
        QCOMPARE(tabTexts(tabs), strings({"Pages"}));
        if (withPlan)
            chooseSite(f->dialogs, dialog);
        else
            checkLinksOnly(dialog);
        QVERIFY(waitIdle(dialog));

        QCOMPARE(tabTexts(tabs), strings({"Pages", "Links"}));
        QCOMPARE(tabs->tabText(tabs->currentIndex()), currentTab);
        // Each group heading carries its count. A page not in the menu has no item, so its first
        // column is empty.
        QCOMPARE(
            findingRows(in<QTreeView>(dialog, "PublishFindingsList")),
            strings({"Broken (2)", "  Guide > Missing | docs/missing.htm | no such file",
                     "  Guide > Intro | docs/guide.htm#intro | no id or name \"intro\" on "
                     "the page",
                     "Not checked (1)", "  News | https://example.com/news | not checked (https:)",
                     "Not in the menu (1)", "   | extra.htm | not in the menu"}));
        QCOMPARE(in<QLabel>(dialog, "PublishCheckSummary")->text(),
                 QStringLiteral("2 broken, 1 not checked, 1 page not in the menu."));
        QCOMPARE(in<QPlainTextEdit>(dialog, "PublishSummary")->toPlainText(), summary);
        QCOMPARE(in<QProgressBar>(dialog, "PublishProgress")->text(), progress);
        QCOMPARE(in<QPushButton>(dialog, "PublishStartButton")->isEnabled(), publishable);
        // The check writes nothing, with or without a plan.
        QCOMPARE(changedPages(), QStringList());
        // Check Links alone also stores the folder in the project.
        QCOMPARE(f->form->project().publishFolder(), QFile::encodeName(site).toStdString());
    }

    // A double click or Enter on a finding selects its item on page 3: the dialog closes, and
    // the tree shows the item current and selected.
    void findingSelectsItsItem_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("label"); // of the item that is to be selected
        QTest::newRow("double click")
            << false << QStringLiteral("docs/missing.htm") << QStringLiteral("Missing");
        QTest::newRow("Enter") << true << QStringLiteral("docs/guide.htm#intro")
                               << QStringLiteral("Intro");
    }
    void findingSelectsItsItem() {
        QFETCH(bool, byEnter);
        QFETCH(QString, address);
        QFETCH(QString, label);
        const LinkItems items = makeLinkSite();
        // Maps the row's label to the node id makeLinkSite returned for it.
        const NodeId expected = label == QLatin1String("Missing") ? items.missing : items.intro;
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        checkLinksOnly(dialog);
        QVERIFY(waitIdle(dialog));
        auto* list = in<QTreeView>(dialog, "PublishFindingsList");
        const QModelIndex finding = findingOf(list, address);
        QVERIFY(finding.isValid());
        // Enter acts on the current index, so the list needs the focus and the finding must be
        // current.
        if (byEnter) {
            list->setFocus();
            list->setCurrentIndex(finding);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            doubleClick(list, finding);
        }
        // The dialog is gone once codeActions no longer returns it; this uses qWaitFor's default
        // timeout.
        QVERIFY(QTest::qWaitFor([this] { return !f->form->codeActions().publishDialog(); }));

        // Index 2 is page 3, the tree editor.
        QCOMPARE(f->form->pageControl()->currentIndex(), 2);
        auto* tree = f->find<tarvinex::ui::MenuTreeView>("MenuTree");
        QVERIFY(tree);
        // The view's current index, the editor's current node and its selected node must all be
        // the expected item.
        QCOMPARE(f->form->treeModel()->nodeOf(tree->currentIndex()), expected);
        QCOMPARE(f->form->treeEditor().currentNode(), expected);
        QCOMPARE(f->form->treeEditor().selectedNode(), expected);
        // The editor's first label field shows the first-language label.
        QCOMPARE(f->find<QLineEdit>("ItemLabel1")->text(), label);
        QCOMPARE(f->form->focusWidget(), tree); // the window's, as it takes the focus back
        QVERIFY(f->dialogs.messages.empty());
    }

    // A finding whose item the tree no longer holds as it was gives a message, and nothing is
    // selected; a page not in the menu has no item to select.
    void staleFindingIsSaidSo_data() {
        QTest::addColumn<bool>("deleted"); // else its link is changed
        QTest::newRow("item deleted") << true;
        QTest::newRow("item changed") << false;
    }
    void staleFindingIsSaidSo() {
        QFETCH(bool, deleted);
        const LinkItems items = makeLinkSite();
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        checkLinksOnly(dialog);
        QVERIFY(waitIdle(dialog));
        auto* list = in<QTreeView>(dialog, "PublishFindingsList");
        // The finding for extra.htm has no item, so double clicking it shows no message and leaves
        // the dialog open.
        const QModelIndex page = findingOf(list, QStringLiteral("extra.htm"));
        QVERIFY(page.isValid());
        doubleClick(list, page);
        QVERIFY(f->dialogs.messages.empty());
        QCOMPARE(f->form->codeActions().publishDialog(), dialog);

        tarvinex::MenuTree& tree = f->form->tree();
        // Either change leaves the finding's item not as it was when checked: removed, or with a
        // link other than docs/missing.htm.
        if (deleted)
            tree.removeSubtree(items.missing);
        else
            tree.setText(items.missing, "Missing[Fehlt],docs/guide.htm");
        const QModelIndex missing = findingOf(list, QStringLiteral("docs/missing.htm"));
        QVERIFY(missing.isValid());
        doubleClick(list, missing);
        // An information message, not an error. The dialog stays open on page 5 and nothing is
        // selected.
        QCOMPARE(f->dialogs.messages.size(), std::size_t(1));
        QCOMPARE(f->dialogs.messages[0].icon, FakeDialogService::Icon::Information);
        QCOMPARE(f->dialogs.messages[0].text,
                 QStringLiteral("The item \"Guide > Missing\" is no longer in the menu tree as "
                                "it was when the links were checked. Check the links again."));
        QCOMPARE(f->form->codeActions().publishDialog(), dialog);
        QCOMPARE(f->form->pageControl()->currentIndex(), 4);
    }

    // A sitemap base URL a sitemap cannot take is refused, before a plan or before Publish,
    // and nothing is written.
    void badSitemapUrlIsRefused_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("atPublish"); // else at Show Plan
        QTest::addColumn<QString>("why");
        QTest::newRow("no scheme, at Show Plan")
            << QStringLiteral("example.com") << false
            << QStringLiteral("'example.com' does not begin with http:// or https://.");
        QTest::newRow("another scheme, at Publish")
            << QStringLiteral("ftp://example.com/") << true
            << QStringLiteral("'ftp://example.com/' does not begin with http:// or https://.");
    }
    void badSitemapUrlIsRefused() {
        QFETCH(QString, url);
        QFETCH(bool, atPublish);
        QFETCH(QString, why);
        makeLinkSite();
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        auto* sitemap = in<QLineEdit>(dialog, "PublishSitemapUrl");
        // At Publish, the plan is first made with the empty URL, then the bad one is typed before
        // pressing Publish.
        if (atPublish) {
            chooseSite(f->dialogs, dialog);
            QVERIFY(waitIdle(dialog));
            typeInto(sitemap, url);
            QTest::mouseClick(in<QPushButton>(dialog, "PublishStartButton"), Qt::LeftButton);
        } else {
            typeInto(sitemap, url);
            chooseSite(f->dialogs, dialog);
        }
        QVERIFY(waitIdle(dialog));
        QCOMPARE(f->dialogs.messages.size(), std::size_t(1));
        QCOMPARE(f->dialogs.messages[0].icon, FakeDialogService::Icon::Error);
        QCOMPARE(f->dialogs.messages[0].text,
                 QStringLiteral("The base URL of a sitemap is an absolute http: or https: address "
                                "such as https://example.com/: ") +
                     why);
        // Refused at Publish, the plan's three rows for the link site remain; refused at Show
        // Plan, no plan was made.
        QCOMPARE(rowsOf(in<QTreeView>(dialog, "PublishPlanList")).size(), atPublish ? 3 : 0);
        QCOMPARE(changedPages(), QStringList());
        QVERIFY(!QFile::exists(sitePath(QStringLiteral("sitemap.xml"))));
        // A refused URL is not stored in the project.
        QCOMPARE(f->form->project().sitemapBaseUrl(), std::string());
    }

    // With a base URL, Publish writes sitemap.xml after the pages: each page the menu reaches
    // once, with its file's time, the written page's the new one.
    void publishWritesTheSitemap() {
        site = tmp->filePath(QStringLiteral("site"));
        writeFile(sitePath(QStringLiteral("index.htm")), page(kOldItems));
        writeFile(sitePath(QStringLiteral("docs/guide.htm")), kPlainPage);
        writeFile(sitePath(QStringLiteral("extra.htm")), kPlainPage);
        // A fixed modification time for docs/guide.htm, so its lastmod in the sitemap is known in
        // advance.
        const utimbuf times{1614834367, 1614834367}; // 2021-03-04 05:06:07 UTC
        QCOMPARE(::utime(QFile::encodeName(sitePath(QStringLiteral("docs/guide.htm"))).constData(),
                         &times),
                 0);
        tarvinex::MenuTree& tree = f->form->tree();
        tree.appendChild(tarvinex::kNoNode, "Home[Start],index.htm");
        tree.appendChild(tarvinex::kNoNode, "Guide[Anleitung],docs/guide.htm");
        // A second link to index.htm written another way. The sitemap still lists that page once,
        // as the base URL with a trailing slash.
        tree.appendChild(tarvinex::kNoNode, "Again[Nochmal],./index.htm");
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        typeInto(in<QLineEdit>(dialog, "PublishSitemapUrl"),
                 QStringLiteral("https://example.com/site"));
        chooseSite(f->dialogs, dialog);
        QVERIFY(waitIdle(dialog));
        QVERIFY(!QFile::exists(sitePath(QStringLiteral("sitemap.xml"))));
        QTest::mouseClick(in<QPushButton>(dialog, "PublishStartButton"), Qt::LeftButton);
        QVERIFY(waitIdle(dialog));

        // index.htm gets a new time when it is written, so its expected lastmod is read back from
        // the file in UTC.
        const QString written = QFileInfo(sitePath(QStringLiteral("index.htm")))
                                    .lastModified()
                                    .toUTC()
                                    .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'+00:00'"));
        // extra.htm is reached by no item, so the sitemap holds two entries.
        QCOMPARE(QString::fromUtf8(readAll(sitePath(QStringLiteral("sitemap.xml")))),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
                                "<url><loc>https://example.com/site/</loc><lastmod>") +
                     written +
                     QStringLiteral("</lastmod></url>\n"
                                    "<url><loc>https://example.com/site/docs/guide.htm</loc>"
                                    "<lastmod>2021-03-04T05:06:07+00:00</lastmod></url>\n"
                                    "</urlset>\n"));
        // The new block keeps the Again item's link as written, "./" included.
        QCOMPARE(readAll(sitePath(QStringLiteral("index.htm"))),
                 page(kTopItems + "{Again,./index.htm}\r\n"));
        QCOMPARE(in<QPlainTextEdit>(dialog, "PublishSummary")->toPlainText(),
                 QStringLiteral("1 page updated, 0 already current, 2 without the menu.\n"
                                "sitemap.xml written (2 pages)."));
        QCOMPARE(f->form->project().sitemapBaseUrl(), std::string("https://example.com/site"));
    }

    // Tab goes through the dialog in reading order (Cancel only while something runs); every
    // control has a name for screen readers; Escape closes it.
    void keyboard() {
        makeSite();
        PublishDialog* dialog = openDialog(*f);
        QVERIFY(dialog);
        chooseSite(f->dialogs, dialog);
        QVERIFY(waitIdle(dialog));
        // Keyboard focus moves only in an active window, which needs a window manager.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* folder = in<QLineEdit>(dialog, "PublishFolder");
        folder->setFocus();
        QStringList reached;
        // Twelve presses over eleven stops, so the last name shows that the order wraps back to
        // the folder.
        for (int i = 0; i < 12; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            reached << focus->objectName();
            // Every control reached must have an accessible name; the failure message names the
            // control.
            QVERIFY2(!focus->accessibleName().isEmpty(), qPrintable(focus->objectName()));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        // Of the two language buttons, Tab stops at one. Cancel is skipped because it is off while
        // nothing runs.
        QCOMPARE(reached, strings({"PublishFolder", "PublishBrowseButton", "PublishLanguage1",
                                   "PublishSitemapUrl", "PublishPlanButton", "PublishCheckButton",
                                   "PublishResultTabs", "PublishPlanList", "PublishSummary",
                                   "PublishStartButton", "PublishCloseButton", "PublishFolder"}));
        // The Links tab by the keys: the tab bar, Right, then Tab into the findings.
        auto* tabs = in<QTabWidget>(dialog, "PublishResults");
        // Right on the focused tab bar changes the current tab; Tab then leaves the bar for the
        // Links page's list.
        tabs->tabBar()->setFocus();
        QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Links"));
        QTest::keyClick(tabs->tabBar(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), in(dialog, "PublishFindingsList"));
        // Controls that the walk above does not reach still need accessible names.
        for (const char* name :
             {"PublishProgress", "PublishCancelButton", "PublishLanguage2", "PublishFindingsList"})
            QVERIFY2(!in(dialog, name)->accessibleName().isEmpty(), name);
        // Escape closes the dialog, and codeActions then no longer returns it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([this] { return !f->form->codeActions().publishDialog(); }));
    }

    // The folder of the last plan and its sitemap base URL are kept with the settings and offered
    // again in the next run.
    void folderIsRememberedAcrossARestart() {
        // One fake serves both runs, so the queued answers and the recorded dialogs span the two
        // programs.
        FakeDialogService dialogs;
        const std::string programDir = tmp->filePath(QStringLiteral("program/")).toStdString();
        QDir().mkpath(QString::fromStdString(programDir));
        // Both programs use the same settings file, and that file is what carries the folder and
        // URL from one run to the next.
        const tarvinex::SettingsStore store(
            tmp->filePath(QStringLiteral("config/settings.reg")).toStdString());
        site = tmp->filePath(QStringLiteral("site"));
        writeFile(sitePath(QStringLiteral("plain.htm")), kPlainPage);
        {
            tarvinex::ui::Program first(dialogs, store, programDir);
            // start() is called here, unlike the fixture's window, so this run loads settings as
            // the program does.
            first.start();
            first.form().pageControl()->setCurrentIndex(4);
            QTest::mouseClick(first.form().findChild<QPushButton*>(QStringLiteral("PublishButton")),
                              Qt::LeftButton);
            PublishDialog* dialog = first.form().codeActions().publishDialog();
            QVERIFY(dialog);
            // The first run has no remembered folder.
            QCOMPARE(in<QLineEdit>(dialog, "PublishFolder")->text(), QString());
            typeInto(in<QLineEdit>(dialog, "PublishSitemapUrl"),
                     QStringLiteral("https://example.com/"));
            chooseSite(dialogs, dialog);
            QVERIFY(waitIdle(dialog));
            QTest::mouseClick(in<QPushButton>(dialog, "PublishCloseButton"), Qt::LeftButton);
            // Answers the save question that closing the window asks.
            dialogs.answers.push_back(QMessageBox::No); // "Save project file before exit ?"
            QVERIFY(first.form().close());
        }
        {
            tarvinex::ui::Program second(dialogs, store, programDir);
            second.start();
            second.form().pageControl()->setCurrentIndex(4);
            QTest::mouseClick(
                second.form().findChild<QPushButton*>(QStringLiteral("PublishButton")),
                Qt::LeftButton);
            PublishDialog* dialog = second.form().codeActions().publishDialog();
            QVERIFY(dialog);
            // The remembered folder is shown in native separators.
            QCOMPARE(in<QLineEdit>(dialog, "PublishFolder")->text(),
                     QDir::toNativeSeparators(site));
            QCOMPARE(in<QLineEdit>(dialog, "PublishSitemapUrl")->text(),
                     QStringLiteral("https://example.com/"));
            // Read again at once, and offered by the folder dialog.
            QVERIFY(waitIdle(dialog));
            // The remembered folder's plan is made again at once when the dialog opens.
            QCOMPARE(rowsOf(in<QTreeView>(dialog, "PublishPlanList")),
                     strings({"plain.htm | without the menu | "}));
            // The folder dialog is cancelled; only the folder it starts in matters here.
            dialogs.files.push_back(std::nullopt);
            QTest::mouseClick(in<QPushButton>(dialog, "PublishBrowseButton"), Qt::LeftButton);
            // The folder dialog is offered the remembered folder.
            QCOMPARE(dialogs.fileDialogs.back().fileName, QDir::toNativeSeparators(site));
            dialogs.answers.push_back(QMessageBox::No);
            QVERIFY(second.form().close());
        }
        // The faults are checked here because both programs use this local fake, not the
        // fixture's.
        QVERIFY2(dialogs.faults().isEmpty(), qPrintable(dialogs.faults().join(u',')));
    }
};

// Creates the application and runs every private slot of PublishDialogTest in turn, with init
// before and cleanup after each.
QTEST_MAIN(PublishDialogTest)
#include "publish_dialog_test.moc"
