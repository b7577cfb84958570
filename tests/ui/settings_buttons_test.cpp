// "S&ave Settings" and "L&oad Settings": the options go to the settings store and the fragment
// files, and come back into the controls with their reactions.
#include "store/tree_file.h"
#include "test_support.h"
#include "ui/controls/tree_view/menu_tree_model.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using tarvinex::Opt;

// Each test slot gets a new FormFixture from init and loses it in cleanup, so settings and
// fragment files written by one test never reach the next.
class SettingsButtonsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormFixture> f;
    // Finds the push button by object name and clicks it; an unknown name only produces a warning
    // from find and a null pointer.
    void press(const char* button) { f->find<QPushButton>(button)->click(); }
    // Reads only the latest message the fake dialog service recorded, or an empty string when none
    // was shown, so each check sees the most recent error.
    QString errorText() const {
        return f->dialogs.messages.empty() ? QString() : f->dialogs.messages.back().text;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<FormFixture>(); }
    // Any fault the fake dialog service collected fails the test, with all faults joined by
    // commas, before the fixture and its temporary folder are destroyed.
    void cleanup() {
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
    }

    void saveThenLoadRestoresTheControls() {
        auto* bg = f->find<QLineEdit>("BgColor");
        auto* codebase = f->find<QCheckBox>("UseCodebase");
        auto* field = f->find<QLineEdit>("AppletCodebase");
        typeInto(bg, QStringLiteral("123456"));
        codebase->click();
        f->find<QPlainTextEdit>("PreAppletLines")->setPlainText(QStringLiteral("<html>\n<body>"));
        press("SaveSettingsButton");
        QVERIFY(f->dialogs.messages.empty());
        // The size is checked rather than just the file's existence: 14 bytes for the 13
        // characters set into the control.
        QCOMPARE(QFile(QString::fromStdString(f->programDir) + QStringLiteral("PreAppletHTML.txt"))
                     .size(),
                 qint64(14));

        // All three controls are moved away from the saved values, so the load has to restore each
        // one. The second click unchecks the box and disables the codebase field.
        typeInto(bg, QStringLiteral("000000"));
        codebase->click();
        f->find<QPlainTextEdit>("PreAppletLines")->setPlainText(QStringLiteral("changed"));
        QVERIFY(!field->isEnabled());

        // The load must also run the check box's reaction, not only set its state; the enabled
        // field below depends on that.
        press("LoadSettingsButton");
        QVERIFY(f->dialogs.messages.empty());
        QCOMPARE(bg->text(), QStringLiteral("123456"));
        QVERIFY(codebase->isChecked());
        QVERIFY2(field->isEnabled(), "loading a checked Use Codebase enables the field");
        QCOMPARE(f->find<QPlainTextEdit>("PreAppletLines")->toPlainText(),
                 QStringLiteral("<html>\n<body>"));
    }

    // With AutoLoadProject on, saving also stores the remembered tree file. Loading must bring the
    // name back and read that file into the model, giving one top-level row.
    void loadReloadsTheRememberedTree() {
        tarvinex::MenuTree onDisk;
        onDisk.appendChild(tarvinex::kNoNode, "Home[Start]");
        const std::string treeFile = f->programDir + "menu.txt";
        tarvinex::writeTreeFile(onDisk, treeFile);
        f->form->project().setRememberedTreeFile(treeFile);
        f->form->options().setOn(Opt::AutoLoadProject, true);
        press("SaveSettingsButton");

        // The in-memory name is cleared, so the comparison below can only pass through the stored
        // value.
        f->form->project().setRememberedTreeFile({});
        press("LoadSettingsButton");
        QCOMPARE(f->form->project().rememberedTreeFile(), treeFile);
        QCOMPARE(f->form->treeModel()->rowCount(), 1);
        QCOMPARE(f->form->treeModel()->index(0, 0).data().toString(),
                 QStringLiteral("Home[Start]"));
    }

    void errorsShowInTheErrorBox() {
        // A folder where a fragment file should go: the store values are written, the file not.
        QDir(QString::fromStdString(f->programDir)).mkdir(QStringLiteral("PreAppletHTML.txt"));
        press("SaveSettingsButton");
        QCOMPARE(errorText(), QStringLiteral("Cannot create file ") +
                                  QString::fromStdString(f->programDir) +
                                  QStringLiteral("PreAppletHTML.txt."));
        // The save went on after the failed fragment file, so the store still holds a value such
        // as MayScript.
        QVERIFY(f->store.readBool(tarvinex::kApplicationKey, "MayScript"));

        // The store's path from the fixture lies under config/, so the folder must exist before
        // the file can be opened for appending.
        f->store.writeString(tarvinex::kApplicationKey, "isVertical", "1");
        QDir().mkpath(QString::fromStdString(f->programDir + "config"));
        QFile store(QString::fromStdString(f->store.filePath()));
        QVERIFY(store.open(QIODevice::Append));
        // A raw line of the wrong type is appended to the store file. Loading reports the bad
        // entry but still applies isVertical, so one bad value does not stop the rest of the load.
        store.write("\"AlignLeft\"=dword:00000001\n");
        store.close();
        press("LoadSettingsButton");
        QCOMPARE(errorText(), QStringLiteral("Invalid data type for 'AlignLeft'"));
        QVERIFY(f->find<QRadioButton>("isVertical")->isChecked());
    }
};

// Creates the application and runs every private slot as a test; each *_data slot feeds rows to
// the slot of the same name.
QTEST_MAIN(SettingsButtonsTest)
#include "settings_buttons_test.moc"
