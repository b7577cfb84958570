// The save-code buttons and the three fragment loaders, with their dialogs answered by the fake.
#include "test_support.h"
#include "ui/controls/code_view/code_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using tarvinex::Opt;

namespace {

// The filter expected on the fragment loaders' dialog: descriptions and patterns separated by '|'.
const QString kFragmentFilter =
    QStringLiteral("Text files (*.txt)|*.TXT| HTML files (*.htm; *.html)|*.HTM;*.HTML");

// Returns a marker instead of failing, so a missing file shows up as a mismatch in the comparison.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QVERIFY in a void helper returns only from the helper, so the calling test carries on after a
// failure here.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class CodeFilesTest : public QObject {
    Q_OBJECT

private:
    // Built fresh in init and dropped in cleanup, so every test starts with a new form and an
    // empty temporary folder.
    std::unique_ptr<FormFixture> f;
    std::unique_ptr<QTemporaryDir> tmp;
    QString filePath(const QString& name) const { return tmp->filePath(name); }
    tarvinex::ui::CodeView* sourceText() const {
        return f->find<tarvinex::ui::CodeView>("SourceText");
    }
    // Two top-level items and one child; the bracketed text is the second-language name, which
    // saveCode_data shows in the language 2 row.
    void fillTree() {
        tarvinex::MenuTree& tree = f->form->tree();
        tree.appendChild(tarvinex::kNoNode, "Home[Start],index.html");
        const tarvinex::NodeId products =
            tree.appendChild(tarvinex::kNoNode, "Products[Produkte],products.html,_self");
        tree.appendChild(products, "Software[],soft.html,_blank");
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<FormFixture>();
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
    }
    void cleanup() {
        // Fails any test that left dialog faults in the fake, listing them joined by commas.
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
        tmp.reset();
    }

    void saveCode_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("withTree");
        QTest::addColumn<QByteArray>("bytes");
        // Items are written as {name,address[,target]}, a child marked by a leading '|', and the
        // file ends in CR LF.
        QTest::newRow("language 1") << "SaveCode1Button" << true
                                    << QByteArray("{Home,index.html}{Products,products.html,_self}"
                                                  "{|Software,soft.html,_blank}\r\n");
        QTest::newRow("language 2") << "SaveCode2Button" << true
                                    << QByteArray("{Start,index.html}{Produkte,products.html,_self}"
                                                  "{|,soft.html,_blank}\r\n");
        // An empty tree still writes a line, holding only CR LF.
        QTest::newRow("empty tree") << "SaveCode1Button" << false << QByteArray("\r\n");
    }
    void saveCode() {
        QFETCH(QString, button);
        QFETCH(bool, withTree);
        QFETCH(QByteArray, bytes);
        if (withTree)
            fillTree();
        const QString path = filePath(QStringLiteral("menuitems.txt"));
        // Longer previous contents show that saving truncates the file rather than overwriting its
        // start.
        writeFile(path, "previous contents that are longer than the new ones");
        f->dialogs.files = {path};
        f->find<QToolButton>(qPrintable(button))->click();

        QCOMPARE(readAll(path), bytes);
        // The code view shows the same line without the final CR LF.
        QCOMPARE(sourceText()->toPlainText().toUtf8() + "\r\n", bytes);
        // Menu items only: the button type stays without an entry.
        QCOMPARE(f->find<QComboBox>("ButtonType")->currentIndex(), -1);
        // The fake keeps each file dialog it was asked to show; index 0 is the save dialog.
        const tarvinex::ui::FileDialogState& shown = f->dialogs.fileDialogs.at(0);
        QCOMPARE(shown.title, QStringLiteral("Save generated HTML code"));
        QVERIFY(shown.filter.isEmpty());
        QVERIFY(shown.confirmOverwrite);
        QVERIFY(shown.refuseReadOnly);
        QCOMPARE(shown.kind, tarvinex::ui::FileDialogState::Kind::Save);
        // The dialog offers the chosen name again next time.
        QCOMPARE(f->form->fileDialogs().saveCode().fileName, path);
    }

    void saveCodeOffersTheMenuScript_data() {
        QTest::addColumn<bool>("scriptOption");
        QTest::addColumn<bool>("noNag");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("written");
        QTest::newRow("option off: no question") << false << false << -1 << false;
        QTest::newRow("Yes") << true << false << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << true << false << int(QMessageBox::No) << false;
        // With NoNag set the question is skipped and the script is written as if Yes had been
        // answered.
        QTest::newRow("no nagging") << true << true << -1 << true;
    }
    void saveCodeOffersTheMenuScript() {
        QFETCH(bool, scriptOption);
        QFETCH(bool, noNag);
        QFETCH(int, answer);
        QFETCH(bool, written);
        f->form->options().setOn(tarvinex::Opt::IncludeMenuScript, scriptOption);
        f->form->options().setOn(tarvinex::Opt::NoNag, noNag);
        if (answer >= 0)
            f->dialogs.answers = {QMessageBox::StandardButton(answer)};
        f->dialogs.files = {filePath(QStringLiteral("menuitems.txt"))};
        f->find<QToolButton>("SaveCode1Button")->click();
        QCOMPARE(QFile::exists(filePath(QStringLiteral("apmenu.js"))), written);
        // A question was shown exactly when an answer was scripted for it.
        QCOMPARE(f->dialogs.messages.size(), std::size_t(answer >= 0 ? 1 : 0));
    }

    void saveCodeCancelledStillShowsTheJoinedLine() {
        fillTree();
        sourceText()->setPlainText(QStringLiteral("previous\ncode"));
        // An empty optional makes the fake dialog cancel.
        f->dialogs.files = {std::nullopt};
        f->find<QToolButton>("SaveCode2Button")->click();
        // The code view still receives the joined line, though nothing was written to the folder
        // and no message was shown.
        QCOMPARE(sourceText()->toPlainText(), QStringLiteral("{Start,index.html}{Produkte,products."
                                                             "html,_self}{|,soft.html,_blank}"));
        QVERIFY(QDir(tmp->path()).isEmpty());
        QVERIFY(f->dialogs.messages.empty());
    }

    void saveCodeToAMissingFolderShowsTheError() {
        fillTree();
        const QString path = filePath(QStringLiteral("no/such/folder/items.txt"));
        f->dialogs.files = {path};
        f->find<QToolButton>("SaveCode1Button")->click();
        QCOMPARE(f->dialogs.messages.size(), std::size_t{1});
        QCOMPARE(f->dialogs.messages.front().title, QStringLiteral("Tarvinex v1.0"));
        // The error text quotes the full path and ends with a full stop.
        QCOMPARE(f->dialogs.messages.front().text,
                 QStringLiteral("Cannot create file ") + path + QLatin1Char('.'));
        QVERIFY(!QFile::exists(path));
        // The code view is updated even though the file could not be created.
        QVERIFY(sourceText()->toPlainText().startsWith(QStringLiteral("{Home,index.html}")));
    }

    void fragmentLoaders_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("option"); // the option's text: lines end in CR LF
        QTest::newRow("pre-applet, CR LF")
            << "LoadPreApplet"
            << "PreAppletLines" << int(Opt::PreAppletLines) << QByteArray("<html>\r\n<body>\r\n")
            << "<html>\n<body>\n"
            << QByteArray("<html>\r\n<body>\r\n");
        // A lone LF is stored as CR LF, and no break is added after the last line when the file
        // has none.
        QTest::newRow("params, lone LF, no final break")
            << "LoadParams"
            << "ParamLines" << int(Opt::ParamLines)
            << QByteArray("<param name=\"a\" value=\"1\">\n<param name=\"b\" value=\"2\">")
            << "<param name=\"a\" value=\"1\">\n<param name=\"b\" value=\"2\">"
            << QByteArray("<param name=\"a\" value=\"1\">\r\n<param name=\"b\" value=\"2\">");
        // A lone CR also counts as a line break: shown as LF in the memo and stored as CR LF in
        // the option.
        QTest::newRow("post-applet, lone CR")
            << "LoadPostApplet"
            << "PostAppletLines" << int(Opt::PostAppletLines) << QByteArray("</body>\r</html>\r")
            << "</body>\n</html>\n"
            << QByteArray("</body>\r\n</html>\r\n");
    }
    void fragmentLoaders() {
        QFETCH(QString, button);
        QFETCH(QString, memo);
        QFETCH(int, id);
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        QFETCH(QByteArray, option);
        const QString path = filePath(QStringLiteral("fragment.htm"));
        writeFile(path, file);
        f->dialogs.files = {path};
        f->find<QToolButton>(qPrintable(button))->click();

        // The memo shows plain LF breaks whatever the file used.
        QCOMPARE(f->find<QPlainTextEdit>(qPrintable(memo))->toPlainText(), shown);
        QCOMPARE(f->form->options().text(static_cast<Opt>(id)), option.toStdString());
        QCOMPARE(f->dialogs.fileDialogs.at(0).filter, kFragmentFilter);
        // The form's stored open-dialog state keeps an empty filter after the load.
        QCOMPARE(f->form->fileDialogs().open().filter, QString());
    }

    void loadedFragmentsReachTheCode() {
        // A final line break adds no empty line to the generated page.
        const QString path = filePath(QStringLiteral("pre.txt"));
        writeFile(path, "<html>\r\n<body>\r\n");
        // Two answers, one per loader, both pointing at the same file.
        f->dialogs.files = {path, path};
        f->find<QToolButton>("LoadPreApplet")->click();
        f->find<QToolButton>("LoadParams")->click();
        f->find<QCheckBox>("IncludeBasicHTML")->click();
        QTest::mouseClick(f->find<QPushButton>("Generate"), Qt::LeftButton);
        const QStringList lines = sourceText()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(0, 2),
                 QStringList({QStringLiteral("<html>"), QStringLiteral("<body>")}));
        QVERIFY(lines[2].startsWith(QStringLiteral("<applet ")));
        QCOMPARE(lines.mid(3, 2),
                 QStringList({QStringLiteral("<html>"), QStringLiteral("<body>")}));
        QVERIFY(lines[5].contains(QStringLiteral("Copyright")));
    }

    void typedLinesUseCrLf() {
        auto* memo = f->find<QPlainTextEdit>("PostAppletLines");
        QTest::keyClicks(memo, QStringLiteral("</body>"));
        QTest::keyClick(memo, Qt::Key_Return);
        // A trailing non-breaking space is kept as typed, and no line break follows the last line.
        QTest::keyClicks(memo, QStringLiteral("</html>\u00a0"));
        QCOMPARE(f->form->options().text(Opt::PostAppletLines),
                 std::string("</body>\r\n</html>\u00a0"));
    }

    void fragmentLoaderCancelKeepsTheMemo_data() {
        // An empty optional answers the dialog with cancel; a path answers with a file that cannot
        // be opened.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancel") << std::optional<QString>() << QString();
        const QString missing = QStringLiteral("/nonexistent-folder/none.txt");
        QTest::newRow("missing file")
            << std::optional<QString>(missing)
            << QStringLiteral("Cannot open file ") + missing + QLatin1Char('.');
    }
    void fragmentLoaderCancelKeepsTheMemo() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, error);
        auto* memo = f->find<QPlainTextEdit>("ParamLines");
        QTest::keyClicks(memo, QStringLiteral("<param name=\"x\" value=\"y\">"));
        f->dialogs.files = {answer};
        f->find<QToolButton>("LoadParams")->click();
        // Neither a cancel nor an unreadable file changes the memo's text.
        QCOMPARE(memo->toPlainText(), QStringLiteral("<param name=\"x\" value=\"y\">"));
        // The form's stored open-dialog filter stays empty in both cases.
        QCOMPARE(f->form->fileDialogs().open().filter, QString());
        if (error.isEmpty()) {
            QVERIFY(f->dialogs.messages.empty());
        } else {
            QCOMPARE(f->dialogs.messages.size(), std::size_t{1});
            QCOMPARE(f->dialogs.messages.front().text, error);
        }
    }
};

QTEST_MAIN(CodeFilesTest)
#include "code_files_test.moc"
