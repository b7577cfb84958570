// The file dialogs' filters as the file dialog gets them: each pattern shown once, and in both
// cases, since file names on Linux differ by case.
#include "ui/common/qt_dialog_service.h"

#include <QTest>

class FileFilterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a filter in description|patterns form, pairs joined by further bars, with the
    // name filters the dialog is expected to get.
    void nameFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("tree files") << "Text files (*.txt)|*.TXT"
                                    << QStringList{QStringLiteral("Text files (*.txt *.TXT)")};
        QTest::newRow("two patterns, a blank after the semicolon")
            << "HTML files (*.htm; *.html)|*.HTM;*.HTML"
            << QStringList{QStringLiteral("HTML files (*.htm *.html *.HTM *.HTML)")};
        QTest::newRow("two pairs") << "AU Soundfiles (*.au)|*.AU|WAV Soundfiles (*.wav)|*.WAV"
                                   << QStringList{QStringLiteral("AU Soundfiles (*.au *.AU)"),
                                                  QStringLiteral("WAV Soundfiles (*.wav *.WAV)")};
        QTest::newRow("a blank before a description")
            << "Text files (*.txt)|*.TXT| HTML files (*.htm; *.html)|*.HTM;*.HTML"
            << QStringList{QStringLiteral("Text files (*.txt *.TXT)"),
                           QStringLiteral("HTML files (*.htm *.html *.HTM *.HTML)")};
        // A description without patterns gets them appended, lower-case forms first, then
        // upper-case: "*.gif;*.PNG" is expected as "*.gif *.png *.GIF *.PNG".
        QTest::newRow("no patterns in the description")
            << "Pictures|*.gif;*.PNG"
            << QStringList{QStringLiteral("Pictures (*.gif *.png *.GIF *.PNG)")};
        // "*.Txt" is neither all lower nor all upper case, so it is expected after both forms:
        // "*.txt *.TXT *.Txt".
        QTest::newRow("a mixed-case pattern stays besides")
            << "Menus|*.Txt" << QStringList{QStringLiteral("Menus (*.txt *.TXT *.Txt)")};
        // "*.*" has no letters, so its two case forms are the same pattern and are shown once.
        QTest::newRow("no letters")
            << "All files|*.*" << QStringList{QStringLiteral("All files (*.*)")};
        QTest::newRow("no filter") << "" << QStringList{};
    }
    void nameFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        // The whole list is compared, so the order and count of filters matter too.
        QCOMPARE(tarvinex::ui::qtNameFilters(filter), shown);
    }
};

QTEST_MAIN(FileFilterTest)
#include "file_filter_test.moc"
