// Start-up and shutdown, New Project, the preview and the help buttons, with a settings store
// and a program folder of their own.
#include "io/text_file.h"
#include "store/tree_file.h"
#include "test_support.h"
#include "ui/controls/code_view/code_view.h"
#include "ui/pages/preview_actions.h"
#include "ui/pages/settings_actions.h"
#include "ui/pages/tree_editor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineView>
#include <sys/stat.h>

using tarvinex::Opt;
using tarvinex::ui::Program;

namespace {

// All store reads and writes in these tests go through this application key.
constexpr std::string_view K = tarvinex::kApplicationKey;

} // namespace

// Each test builds its own temporary home, holding a program folder and a settings file, and runs
// the program one or more times. Values pass between runs only through the store and the files in
// that home.
class LifecycleTest : public QObject {
    Q_OBJECT

private:
    // Answers and files queued before an action are what the fake hands to message boxes and file
    // dialogs. Every box shown is recorded in messages.
    FakeDialogService dialogs;
    std::unique_ptr<QTemporaryDir> home;
    // Ends in "/", so file names are appended directly, as previewFile does to give
    // ".../program/PreviewTMP.HTM".
    std::string programDir;
    std::unique_ptr<tarvinex::SettingsStore> store;
    std::unique_ptr<Program> program;

    // Valid only between start and the program's reset.
    tarvinex::ui::TForm1& form() { return program->form(); }
    // One run of the program: created and started like main() does.
    void start(const std::string& treeFile = {}) {
        // An empty treeFile means no file was named on the command line.
        program = std::make_unique<Program>(dialogs, *store, programDir);
        program->start(treeFile);
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    // Closing the window like a user; true when it closed.
    bool close() { return form().close(); }
    // The close must succeed, and dropping Program afterwards makes the next start read everything
    // back from the store and files.
    void stop() {
        QVERIFY(close());
        program.reset();
    }
    std::string previewFile() const { return programDir + "PreviewTMP.HTM"; }

private Q_SLOTS:
    // Replacing the temporary directory removes the previous test's home, so each test starts with
    // no stored settings.
    void init() {
        home = std::make_unique<QTemporaryDir>();
        programDir = home->path().toStdString() + "/program/";
        QDir().mkpath(QString::fromStdString(programDir));
        store = std::make_unique<tarvinex::SettingsStore>(home->path().toStdString() +
                                                          "/config/settings.reg");
        // Clears queued answers, files and recorded messages left over from the previous test.
        dialogs = FakeDialogService();
    }
    // Program is destroyed before faults are checked, so faults raised during destruction also
    // fail the test.
    void cleanup() {
        program.reset();
        QVERIFY2(dialogs.faults().isEmpty(), qPrintable(dialogs.faults().join(u',')));
    }

    void firstRunThenSecondRun() {
        start();
        // First run: the defaults, the preferences page, centred, caption with the version.
        QCOMPARE(form().pageControl()->currentIndex(), 6);
        QVERIFY(form().options().isOn(Opt::AutoLoadSettings));
        QVERIFY(form().options().isOn(Opt::AutoSaveSettings));
        QVERIFY(form().windowTitle().startsWith(
            QStringLiteral("Tarvinex - apPopupMenu JAVA applet, HTML tag generator v1.0 (File "
                           "build: 0.9.99.39) - ")));
        const QRect desktop = form().screen()->virtualGeometry();
        // Centred means within 8 pixels horizontally of the virtual desktop's centre.
        QVERIFY(qAbs(form().frameGeometry().center().x() - desktop.center().x()) <= 8);

        // Change something, build a tree and leave through the save dialog.
        form().options().setText(Opt::StatusString, "Remembered");
        tarvinex::readTreeText(form().tree(), "Home[Start]\r\n\tSub[Unter]\r\n");
        form().move(40, 30);
        form().pageControl()->setCurrentIndex(3);
        const std::string treeFile = home->path().toStdString() + "/site/menu.txt";
        QDir().mkpath(home->path() + QStringLiteral("/site"));
        // Yes answers the save question, and the file dialog then returns the tree file path.
        dialogs.answers = {QMessageBox::Yes};
        dialogs.files = {QString::fromStdString(treeFile)};
        // A stale preview is planted so the test can show that closing removes it.
        tarvinex::writeFileSafely(previewFile(), "old preview");
        // The frame position is read after the move, because that is what the second run must
        // restore.
        const QPoint at = form().frameGeometry().topLeft();
        stop();
        QCOMPARE(dialogs.messages.back().text, QStringLiteral("Save project file before exit ?"));
        QCOMPARE(dialogs.messages.back().title, QStringLiteral("Confirm"));
        QCOMPARE(dialogs.messages.back().icon, FakeDialogService::Icon::Question);
        // Closing stored the run flag, the page last shown (3) and the chosen tree file as the
        // remembered one.
        QVERIFY(store->readBool(K, "RunBefore"));
        QCOMPARE(store->readInteger(K, "CurrentTabsheet"), 3);
        QCOMPARE(store->readString(K, "MRUTreeFile"), treeFile);
        QVERIFY(!QFile::exists(QString::fromStdString(previewFile())));

        // Second run: page 1, where the window stood, the settings and the tree back, and the
        // dialogs open in the tree file's folder.
        start();
        // The later run opens on the first page, even though page 3 was stored at close.
        QCOMPARE(form().pageControl()->currentIndex(), 0);
        QCOMPARE(form().frameGeometry().topLeft(), at);
        QCOMPARE(form().options().text(Opt::StatusString), "Remembered");
        QCOMPARE(tarvinex::treeFileBytes(form().tree()), "Home[Start]\r\n\tSub[Unter]\r\n");
        // The open dialog's folder is the tree file's folder with a trailing slash, and the tree
        // save and load dialogs share one folder.
        QCOMPARE(form().fileDialogs().open().initialDir, home->path() + QStringLiteral("/site/"));
        QCOMPARE(form().fileDialogs().saveTree().initialDir,
                 form().fileDialogs().loadTree().initialDir);
        QVERIFY(!form().project().isModified());
    }

    // With auto-save off, stop() closes without asking anything. The flags are still written, but
    // StatusString stays unstored.
    void closeWithoutAutoSave() {
        start();
        form().options().setOn(Opt::AutoSaveSettings, false);
        form().options().setOn(Opt::AutoLoadSettings, false);
        form().options().setText(Opt::StatusString, "Not saved");
        stop(); // no question
        QVERIFY(store->readBool(K, "RunBefore"));
        QVERIFY(!store->readBool(K, "AutoSaveSettings"));
        QVERIFY(store->readBool(K, "AutoLoadProject"));
        QCOMPARE(store->readString(K, "StatusString"), std::string());
        // AutoLoadSettings off: only the flags and the placement come back.
        start();
        QVERIFY(!form().options().isOn(Opt::AutoLoadSettings));
        // A default-built GeneratorOptions gives the creation value to compare against.
        QCOMPARE(form().options().text(Opt::StatusString),
                 tarvinex::GeneratorOptions().text(Opt::StatusString)); // the creation value
    }

    // An answer of -1 queues no answer, for the no-nag row where the save dialog opens without a
    // question. The third row says Yes and then cancels the file dialog.
    void closeAnswersAndNoNag_data() {
        QTest::addColumn<bool>("noNag");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fileChosen");
        QTest::newRow("no nagging: the dialog at once") << true << -1 << true;
        QTest::newRow("answer No") << false << int(QMessageBox::No) << false;
        QTest::newRow("Yes, dialog cancelled") << false << int(QMessageBox::Yes) << false;
    }
    void closeAnswersAndNoNag() {
        QFETCH(bool, noNag);
        QFETCH(int, answer);
        QFETCH(bool, fileChosen);
        start();
        form().options().setOn(Opt::NoNag, noNag);
        form().options().setText(Opt::StatusString, "Saved");
        if (answer >= 0)
            dialogs.answers = {QMessageBox::StandardButton(answer)};
        const std::string treeFile = programDir + "menu.txt";
        // After No no file dialog opens, so no file is queued. In the other rows the dialog
        // returns the path or, when cancelled, nothing.
        if (answer != int(QMessageBox::No))
            dialogs.files = {fileChosen ? std::optional(QString::fromStdString(treeFile))
                                        : std::nullopt};
        const auto asked = dialogs.messages.size();
        stop();
        // Exactly one question is asked unless no-nag is on. In all rows the settings are saved
        // and the run flag set, while the tree file exists only if one was chosen.
        QCOMPARE(dialogs.messages.size(), asked + (noNag ? 0 : 1));
        QCOMPARE(store->readString(K, "StatusString"), "Saved");
        QCOMPARE(QFile::exists(QString::fromStdString(treeFile)), fileChosen);
        QVERIFY(store->readBool(K, "RunBefore"));
    }

    // Cancel (Escape, or closing the question) keeps the window open with nothing saved; the next
    // close asks again.
    void closeCancelledChangesNothing() {
        start();
        form().options().setText(Opt::StatusString, "Edited");
        tarvinex::readTreeText(form().tree(), "Unsaved[Edit]\r\n");
        tarvinex::writeFileSafely(previewFile(), "preview");
        dialogs.answers = {QMessageBox::Cancel};
        QVERIFY(!close());
        QVERIFY(form().isVisible());
        QCOMPARE(dialogs.messages.back().text, QStringLiteral("Save project file before exit ?"));
        QCOMPARE(dialogs.messages.back().buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY(!store->readBool(K, "RunBefore"));
        QCOMPARE(store->readString(K, "StatusString"), std::string());
        // PreAppletHTML.txt is one of the files written at close, so its absence shows the save
        // steps did not run.
        QVERIFY(!QFile::exists(QString::fromStdString(programDir + "PreAppletHTML.txt")));
        QVERIFY(QFile::exists(QString::fromStdString(previewFile())));
        QCOMPARE(tarvinex::treeFileBytes(form().tree()), "Unsaved[Edit]\r\n");

        // The second close asks again, and No closes while still saving the settings.
        dialogs.answers = {QMessageBox::No};
        stop();
        QCOMPARE(store->readString(K, "StatusString"), "Edited");
    }

    // The tree's save fails at close (a file in a missing folder): the error box, then the
    // question whether to close without saving; No keeps the window open with the tree as it was.
    void closeWhileTheTreeSaveFails() {
        start();
        tarvinex::readTreeText(form().tree(), "Home[Start]\r\n");
        const QString missing = home->path() + QStringLiteral("/missing/menu.txt");
        dialogs.answers = {QMessageBox::Yes, QMessageBox::No};
        dialogs.files = {missing};
        QVERIFY(!close());
        QVERIFY(form().isVisible());
        QCOMPARE(dialogs.messages.size(), std::size_t(3));
        QCOMPARE(dialogs.messages[0].text, QStringLiteral("Save project file before exit ?"));
        QCOMPARE(dialogs.messages[1].icon, FakeDialogService::Icon::Error);
        // The error names the full path and ends with a period, for example "Cannot create file
        // /tmp/x/missing/menu.txt.".
        QCOMPARE(dialogs.messages[1].text, QStringLiteral("Cannot create file ") + missing + u'.');
        QCOMPARE(dialogs.messages[2].text,
                 QStringLiteral("Not everything could be saved.\rClose Tarvinex without saving?"));
        QVERIFY(!QFile::exists(missing));
        QVERIFY(!store->readBool(K, "RunBefore"));
        QCOMPARE(tarvinex::treeFileBytes(form().tree()), "Home[Start]\r\n");

        // Closing again starts over; without the tree it closes.
        dialogs.answers = {QMessageBox::No};
        // With No to the save question the tree is never written, so the close goes through.
        stop();
        QVERIFY(store->readBool(K, "RunBefore"));
    }

    // A close that fails shows the error, then asks whether to close without saving: No keeps
    // the window open, Yes closes it with what was written by then.
    void errorAtCloseAsksWhetherToCloseWithoutSaving() {
        start();
        form().options().setOn(Opt::NoNag, true);
        // The fragment files cannot be written: the settings save fails.
        const std::string blocker = programDir.substr(0, programDir.size() - 1);
        QDir(QString::fromStdString(blocker)).removeRecursively();
        tarvinex::writeFileSafely(blocker, "a file where the folder was");
        dialogs.answers = {QMessageBox::No};
        QVERIFY(!close());
        QVERIFY(form().isVisible());
        // The error is the next-to-last box; the last is the confirmation.
        const auto& error = dialogs.messages[dialogs.messages.size() - 2];
        QCOMPARE(error.icon, FakeDialogService::Icon::Error);
        QVERIFY(error.text.startsWith(QStringLiteral("Cannot create file")));
        QCOMPARE(dialogs.messages.back().title, QStringLiteral("Confirm"));
        QCOMPARE(dialogs.messages.back().text,
                 QStringLiteral("Not everything could be saved.\rClose Tarvinex without saving?"));
        QVERIFY(!store->readBool(K, "RunBefore")); // the steps after the error did not run

        dialogs.answers = {QMessageBox::Yes};
        // Yes closes the window, though the run flag, written after the failed step, stays unset.
        QVERIFY(close());
        QVERIFY(!form().isVisible());
        QVERIFY(!store->readBool(K, "RunBefore"));
        // The store values gathered before the failing step are written.
        QCOMPARE(store->readString(K, "StatusString"), form().options().text(Opt::StatusString));
        program.reset();
    }

    // The stored colour "GG0000" makes settings loading fail with the message below. Start-up
    // still shows the window and skips its later steps.
    void errorAtStartStillShowsTheWindow() {
        store->writeBool(K, "RunBefore", true);
        store->writeBool(K, "AutoLoadSettings", true);
        store->writeString(K, "BgColor", "GG0000");
        start();
        QVERIFY(form().isVisible());
        QCOMPARE(dialogs.messages.back().text,
                 QStringLiteral("'$GG' is not a valid integer value."));
        // The steps after the error were skipped: the dialogs keep their folders unset.
        QVERIFY(form().fileDialogs().open().initialDir.isEmpty());
    }

    // A tree file named on the command line, relative to the folder the program starts in, after
    // a start-up that reloaded the remembered tree: loaded as Load Tree loads it, one undo step,
    // and from then on the remembered tree file under its absolute name.
    void commandLineFileOpensAfterStartUp() {
        const QString site = home->path() + QStringLiteral("/site");
        QDir().mkpath(site);
        const std::string remembered = programDir + "old.txt";
        tarvinex::writeFileSafely(remembered, "Old[Alt]\r\n");
        const char* const text = "Home[Start],index.htm\r\n\tSub[Unter]\r\nNews[Neu]\r\n";
        const std::string treeFile = site.toStdString() + "/menu.txt";
        tarvinex::writeFileSafely(treeFile, text);
        store->writeBool(K, "RunBefore", true);
        store->writeBool(K, "AutoLoadSettings", true);
        store->writeBool(K, "AutoLoadProject", true);
        store->writeBool(K, "AutoSaveSettings", true);
        store->writeString(K, "MRUTreeFile", remembered);

        {
            // The folder the test started in comes back however the start ends.
            struct InFolder {
                // Restores the working directory in the destructor, so it comes back even when a
                // check returns early from the block.
                const QString started = QDir::currentPath();
                ~InFolder() { QDir::setCurrent(started); }
            } inHome;
            QVERIFY(QDir::setCurrent(home->path()));
            // The relative path with ".." must end up as the absolute treeFile, which is checked
            // through the remembered tree file below.
            start("site/../site/menu.txt");
        }
        // Start-up, including the command-line load, shows no box.
        QCOMPARE(dialogs.messages.size(), std::size_t(0));
        QCOMPARE(tarvinex::treeFileBytes(form().tree()), std::string(text));
        QCOMPARE(form().treeEditor().currentNode(), form().tree().firstTopLevel());
        // The label fields follow the current node asynchronously, so the check retries until they
        // show "Home".
        QTRY_COMPARE(form().findChild<QLineEdit*>(QStringLiteral("ItemLabel1"))->text(),
                     QStringLiteral("Home"));
        QCOMPARE(form().project().rememberedTreeFile(), treeFile);
        QVERIFY(!form().project().isModified());
        QCOMPARE(form().fileDialogs().loadTree().initialDir, site + QLatin1Char('/'));
        QVERIFY(form().fileDialogs().loadTree().fileName.isEmpty());

        // The save-tree dialog offers it.
        dialogs.files = {std::nullopt};
        form().treeEditor().SaveItemsClick();
        QCOMPARE(dialogs.fileDialogs.back().fileName, QString::fromStdString(treeFile));
        // Undo gives back the tree start-up loaded.
        form().treeEditor().UndoClick();
        QCOMPARE(tarvinex::treeFileBytes(form().tree()), std::string("Old[Alt]\r\n"));
        // Redo puts the command-line tree back before closing.
        form().treeEditor().RedoClick();

        // Closing keeps it as the remembered tree file.
        dialogs.answers = {QMessageBox::No};
        stop();
        QCOMPARE(store->readString(K, "MRUTreeFile"), treeFile);
    }

    // A tree file on the command line that does not load gives the error Load Tree gives for it,
    // in the same error box, and the remembered tree file stays as it was.
    void commandLineFileThatFailsShowsTheLoadError_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: no such file
        QTest::addColumn<int>("nodesLeft");
        QTest::addColumn<QString>("error"); // %1: the file's path
        QTest::newRow("missing") << "missing.txt" << QByteArray() << 0 << "Cannot open file %1.";
        QTest::newRow("level jumps by two") << "deep.txt" << QByteArray("A[A]\r\n\t\tB[B]\r\n") << 1
                                            << "Invalid level (2) for item \"B[B]\"";
    }
    void commandLineFileThatFailsShowsTheLoadError() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, nodesLeft);
        QFETCH(QString, error);
        const std::string treeFile = programDir + name.toStdString();
        if (!bytes.isEmpty())
            tarvinex::writeFileSafely(treeFile, bytes.toStdString());

        start(treeFile);
        QVERIFY(form().isVisible());
        // Exactly one box, and the remembered tree file stays empty as it was in this new store.
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        const FakeDialogService::Message shown = dialogs.messages.back();
        QCOMPARE(shown.icon, FakeDialogService::Icon::Error);
        QCOMPARE(shown.title, QStringLiteral("Tarvinex v1.0"));
        QCOMPARE(shown.text, error.arg(QString::fromStdString(treeFile)));
        QCOMPARE(form().tree().size(), std::size_t(nodesLeft));
        QCOMPARE(form().project().rememberedTreeFile(), std::string());

        // Load Tree with the same file.
        dialogs.files = {QString::fromStdString(treeFile)};
        // Load Tree with the same file must give an identical box: same icon, title and text.
        form().findChild<QPushButton*>(QStringLiteral("LoadItems"))->click();
        QCOMPARE(dialogs.messages.size(), std::size_t(2));
        QCOMPARE(dialogs.messages.back().icon, shown.icon);
        QCOMPARE(dialogs.messages.back().title, shown.title);
        QCOMPARE(dialogs.messages.back().text, shown.text);
        form().options().setOn(Opt::AutoSaveSettings, false);
    }

    // The answers go to the clear-all question and then to the settings question. Cleared is
    // whether the tree ends up empty, and status is the StatusString afterwards.
    void newProject_data() {
        QTest::addColumn<bool>("noNag");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("status"); // StatusString afterwards
        QTest::newRow("first answer No")
            << false << QList<int>{QMessageBox::No} << false << "current";
        QTest::newRow("Cancel keeps the values")
            << false << QList<int>{QMessageBox::Yes, QMessageBox::Cancel} << true << "current";
        QTest::newRow("Yes: the defaults")
            << false << QList<int>{QMessageBox::Yes, QMessageBox::Yes} << true
            << "Navigate my website using this menu ...";
        QTest::newRow("No: the saved settings, the tree emptied again")
            << false << QList<int>{QMessageBox::Yes, QMessageBox::No} << true << "stored";
        QTest::newRow("no nagging: one question")
            << true << QList<int>{QMessageBox::Cancel} << true << "current";
    }
    void newProject() {
        QFETCH(bool, noNag);
        QFETCH(QList<int>, answers);
        QFETCH(bool, cleared);
        QFETCH(QString, status);
        start();
        // Stored: other options, with the remembered tree reloaded on load.
        const std::string treeFile = programDir + "menu.txt";
        tarvinex::writeFileSafely(treeFile, "Old[Alt]\r\n");
        form().options().setText(Opt::StatusString, "stored");
        form().options().setOn(Opt::AutoLoadProject, true);
        form().project().setRememberedTreeFile(treeFile);
        form().settings().SaveSettingsButtonClick();
        form().options().setText(Opt::StatusString, "current");
        form().options().setOn(Opt::NoNag, noNag);
        tarvinex::readTreeText(form().tree(), "A[A]\r\n");
        // Messages are cleared so their count equals the number of answers used.
        dialogs.messages.clear();
        for (int a : answers)
            dialogs.answers.push_back(QMessageBox::StandardButton(a));
        form().settings().NewProjectButtonClick();
        QCOMPARE(form().tree().empty(), cleared);
        QCOMPARE(QString::fromStdString(form().options().text(Opt::StatusString)), status);
        QCOMPARE(dialogs.messages.size(), std::size_t(answers.size()));
        if (!noNag)
            QCOMPARE(dialogs.messages.front().text,
                     QStringLiteral("This will clear all data, also the data you did not save "
                                    "yet.\rStart a new project now?"));
        // The settings question is asked only after Yes to the first question, or at once under
        // no-nag.
        if (answers.size() > 1 || noNag)
            QCOMPARE(dialogs.messages.back().text,
                     QStringLiteral("Select \"Yes\" to go to the default menu settings,\ror "
                                    "select \"No\" to use the previously saved menu settings,\ror "
                                    "\"Cancel\" to continue using current values."));
        program->form().options().setOn(Opt::AutoSaveSettings, false);
    }

    // Switching to the preview tab writes PreviewTMP.HTM into the program folder and loads it.
    // Afterwards the basic-HTML box is back as the user left it.
    void previewWritesLoadsAndRestores() {
        start();
        form().options().setOn(Opt::IncludeBasicHTML, false);
        form().options().setText(Opt::PreAppletLines, "<p>before</p>");
        form().options().setOn(Opt::DefLang2, true);
        tarvinex::readTreeText(form().tree(), "Home[Start],index.htm\r\n");
        form().pageControl()->setCurrentIndex(5);
        QWebEngineView* browser = form().previewBrowser();
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        // Waits up to 20 seconds for the page load to finish.
        QVERIFY(loaded.wait(20000));
        QCOMPARE(browser->url(), QUrl::fromLocalFile(QString::fromStdString(previewFile())));
        QVERIFY(!form().options().isOn(Opt::IncludeBasicHTML));
        QVERIFY(!form().findChild<QCheckBox*>(QStringLiteral("IncludeBasicHTML"))->isChecked());
        const std::string page = tarvinex::readWholeFile(previewFile());
        QVERIFY(page.find("<p>before</p>\r\n") != std::string::npos);
        // With DefLang2 on, the page carries the second-language label with its link in braces.
        QVERIFY(page.find("{Start,index.htm}") != std::string::npos); // language 2
        QVERIFY(form()
                    .findChild<tarvinex::ui::CodeView*>(QStringLiteral("SourceText"))
                    ->toPlainText()
                    .contains(QStringLiteral("<p>before</p>")));

        // The page file cannot be written: error box, the browser keeps its page, the box is
        // back as it was.
        form().pageControl()->setCurrentIndex(0);
        QFile::remove(QString::fromStdString(previewFile()));
        // A folder is put where the preview file goes, so writing the file fails.
        QDir().mkpath(QString::fromStdString(previewFile())); // a folder in its place
        form().options().setOn(Opt::IncludeBasicHTML, true);
        dialogs.messages.clear();
        form().pageControl()->setCurrentIndex(5);
        // Exactly one error box is shown for the failed preview write.
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(
            dialogs.messages.front().text,
            QStringLiteral("Cannot create file %1.").arg(QString::fromStdString(previewFile())));
        // After the failure the box keeps the value the user set, and the browser's last address
        // is still the old preview file.
        QVERIFY(form().options().isOn(Opt::IncludeBasicHTML));
        QCOMPARE(form().previewActions().lastAddress(),
                 QUrl::fromLocalFile(QString::fromStdString(previewFile())));
        // Removes the blocking folder again.
        QDir().rmdir(QString::fromStdString(previewFile()));
        form().options().setOn(Opt::AutoSaveSettings, false);
    }

    // Each help button maps to one page under the program folder's helpfiles subfolder.
    void helpButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::newRow("1") << "HelpButton1"
                           << "GeneralSettings.htm";
        QTest::newRow("2") << "HelpButton2"
                           << "AdditionalSettings.htm";
        QTest::newRow("3") << "HelpButton3"
                           << "MenuStructure.htm";
        QTest::newRow("4") << "HelpButton4"
                           << "Presettings.htm";
        QTest::newRow("5") << "HelpButton5"
                           << "CodeGeneration.htm";
        QTest::newRow("6") << "HelpButton6"
                           << "PreviewMenu.htm";
        QTest::newRow("7") << "HelpButton7"
                           << "Preferences.htm";
    }
    void helpButtons() {
        QFETCH(QString, button);
        QFETCH(QString, page);
        start();
        form().options().setOn(Opt::AutoSaveSettings, false);
        // Starting on another tab, with no preview file, shows that the click switches to the
        // preview tab, generating the preview first, and then loads the help page in its place.
        form().pageControl()->setCurrentIndex(0);
        QFile::remove(QString::fromStdString(previewFile()));
        form().findChild<QToolButton*>(button)->click();
        QCOMPARE(form().pageControl()->currentIndex(), 5);
        // The preview ran on the way, and the help page replaced it.
        QVERIFY(QFile::exists(QString::fromStdString(previewFile())));
        QCOMPARE(form().previewActions().lastAddress(),
                 QUrl::fromLocalFile(QString::fromStdString(programDir) +
                                     QStringLiteral("helpfiles/") + page));
    }

    // Already on the preview tab, the help button writes no preview. Leaving the tab and coming
    // back generates the preview again.
    void helpOnThePreviewPageGeneratesNothing() {
        start();
        form().options().setOn(Opt::AutoSaveSettings, false);
        form().pageControl()->setCurrentIndex(5);
        QFile::remove(QString::fromStdString(previewFile()));
        form().findChild<QToolButton*>(QStringLiteral("HelpButton6"))->click();
        QVERIFY(!QFile::exists(QString::fromStdString(previewFile())));
        // Another tab and back: the preview again.
        form().pageControl()->setCurrentIndex(2);
        form().pageControl()->setCurrentIndex(5);
        QCOMPARE(form().previewActions().lastAddress(),
                 QUrl::fromLocalFile(QString::fromStdString(previewFile())));
    }
};

QTEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
