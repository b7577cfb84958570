// The main window's option reactions, spinners, appearance editors and code generation, driven
// through its controls.
#include "test_support.h"
#include "ui/common/app_title.h"
#include "ui/controls/code_view/code_view.h"
#include "ui/controls/sample_button.h"
#include "ui/controls/spin_edit.h"
#include "ui/pages/appearance_editor.h"
#include "ui/pages/presettings_actions.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using tarvinex::Opt;
using tarvinex::ui::CodeView;
using tarvinex::ui::SampleButton;
using tarvinex::ui::TForm1;

// Qt Test suite that drives the main window only through its widgets and option store. QtTest runs
// each private slot as a test, and a slot ending in _data feeds rows to the slot of the same name,
// which reads them with QFETCH.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt for every test and every data row, so no typed text, queued dialog answer or
    // recorded message leaks between tests. The dialogs member holds the queued answers (colours,
    // fonts) and records calls (colourStarts, fontStarts, messages, faults).
    std::unique_ptr<FormFixture> f;
    // Looked up by object name on each call, so it always reads the current fixture's Sample
    // button.
    SampleButton* sample() const { return f->find<SampleButton>("PreviewButton"); }
    // QString::split keeps empty parts, so an empty view gives one empty line rather than an empty
    // list; tests index lines or search for whole lines.
    QStringList sourceLines() const {
        return f->find<CodeView>("SourceText")->toPlainText().split(QLatin1Char('\n'));
    }

private Q_SLOTS:
    // QtTest calls init before every test function, once per data row.
    void init() { f = std::make_unique<FormFixture>(); }
    void cleanup() {
        // Fails the test if the fake dialog service noted any fault, listing them comma-joined. On
        // failure QVERIFY2 returns early, so the form lives on until the next init replaces it.
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
    }

    // The spinner is passed as int because a column needs a registered type; the test casts it
    // back to Opt.
    void percentBoxesSwitchTheRange_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("spinner");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inPercent");
        // 300 is inside the pixel range 0..2000 but above 100, so switching to percent clamps the
        // shown value to 100.
        QTest::newRow("width 300 is clamped") << "PercentToggle"
                                              << "WidthEdit" << int(Opt::WidthUpDown) << "300"
                                              << "100";
        // 50 already fits 0..100 and is shown unchanged.
        QTest::newRow("width 50 stays") << "PercentToggle"
                                        << "WidthEdit" << int(Opt::WidthUpDown) << "50"
                                        << "50";
        // The typed number is read against the new range: 150 is outside 0..100, so the last
        // position (20) stands.
        QTest::newRow("typed height beyond the new range")
            << "PercentToggle2"
            << "HeightEdit" << int(Opt::HeightUpDown) << "150"
            << "20";
        // The comma makes the text no number, so it is ignored and the last height position, 20,
        // which fits 0..100, is shown.
        QTest::newRow("typed junk keeps the last position")
            << "PercentToggle2"
            << "HeightEdit" << int(Opt::HeightUpDown) << "1,5"
            << "20";
    }
    // Each row types a value, switches the box on and checks the percent range and text, then
    // switches it off and checks the pixel range with the same text.
    void percentBoxesSwitchTheRange() {
        QFETCH(QString, box);
        QFETCH(QString, edit);
        QFETCH(int, spinner);
        QFETCH(QString, typed);
        QFETCH(QString, inPercent);
        auto* check = f->find<QCheckBox>(qPrintable(box));
        auto* field = f->find<QLineEdit>(qPrintable(edit));
        const auto spin = static_cast<Opt>(spinner);
        typeInto(field, typed);
        // The field takes any text before the switch; nothing is rejected while typing.
        QCOMPARE(field->text(), typed);

        check->click();
        QVERIFY(check->isChecked());
        // On, the spinner's maximum drops to 100, and the field is rewritten from the spinner's
        // position, not from the typed text.
        QCOMPARE(f->form->options().maximum(spin), 100);
        QCOMPARE(field->text(), inPercent);

        // Off again: the pixel range comes back, a clamped position is not restored.
        check->click();
        QVERIFY(!check->isChecked());
        // The pixel maximum of 2000 is back, but the text keeps the clamped value, e.g. 100 for
        // the row that typed 300.
        QCOMPARE(f->form->options().maximum(spin), 2000);
        QCOMPARE(field->text(), inPercent);
    }

    // Setting the option by code runs the same reaction as a click: the default width of 300 is
    // clamped and the field shows 100.
    void percentBoxSetByCodeRunsItsReaction() {
        f->form->options().setOn(Opt::PercentToggle, true);
        QVERIFY(f->find<QCheckBox>("PercentToggle")->isChecked());
        QCOMPARE(f->find<QLineEdit>("WidthEdit")->text(), QStringLiteral("100"));
    }

    // Radio state is held per option, so code can leave a group empty; a user click can only move
    // the check within the group.
    void radioGroupCanShowNoMemberOn() {
        auto* horizontal = f->find<QRadioButton>("isHorizontal");
        auto* vertical = f->find<QRadioButton>("isVertical");
        QVERIFY(horizontal->isChecked());

        // Code turning the checked member off leaves the group with none on.
        f->form->options().setOn(Opt::isHorizontal, false);
        QVERIFY(!horizontal->isChecked());
        QVERIFY(!vertical->isChecked());

        // A click turns one on; a second click on it leaves it on.
        vertical->click();
        QVERIFY(vertical->isChecked());
        QVERIFY(f->form->options().isOn(Opt::isVertical));
        vertical->click();
        QVERIFY(vertical->isChecked());
        QVERIFY(f->form->options().isOn(Opt::isVertical));

        // Code turning another member on turns this one off.
        f->form->options().setOn(Opt::isHorizontal, true);
        QVERIFY(horizontal->isChecked());
        QVERIFY(!vertical->isChecked());
    }

    // Tooltips depend on the hints switch. Some controls keep theirs whatever the switch says, and
    // the menu tree never gets one.
    void hintsFollowEnableHints() {
        auto* width = f->find<QLineEdit>("WidthEdit");
        auto* noNag = f->find("NoNag");
        auto* homepage = f->find("UrlLabel1");
        auto* enable = f->find<QCheckBox>("EnableHints");
        const QString widthHint = QStringLiteral("Change width of the menu bar");

        // At creation the switch is off until start-up applies the option.
        QVERIFY(!f->form->hintsShown());
        QVERIFY(width->toolTip().isEmpty());
        // Calling the click handler directly applies the option as start-up does, and the width
        // tooltip appears.
        f->form->EnableHintsClick();
        QCOMPARE(width->toolTip(), widthHint);

        // Off: tooltips are cleared on the width field and Sample button, while NoNag and
        // UrlLabel1 keep theirs.
        enable->click();
        QVERIFY(!f->form->hintsShown());
        QVERIFY(width->toolTip().isEmpty());
        QVERIFY(f->find("PreviewButton")->toolTip().isEmpty());
        QCOMPARE(noNag->toolTip(), QStringLiteral("You will not be asked confirmation questions "
                                                  "any more when you enable this ..."));
        QCOMPARE(homepage->toolTip(), QStringLiteral("Visit my homepage ..."));
        QVERIFY(f->find("MenuTree")->toolTip().isEmpty());

        enable->click();
        QCOMPARE(width->toolTip(), widthHint);
        QVERIFY(f->find("MenuTree")->toolTip().isEmpty());
    }

    void codebaseFieldFollowsUseCodebase() {
        auto* use = f->find<QCheckBox>("UseCodebase");
        auto* field = f->find<QLineEdit>("AppletCodebase");
        // The two colours must differ, or the palette checks below would pass in either state.
        QVERIFY(tarvinex::ui::PresettingsActions::windowColour() !=
                tarvinex::ui::PresettingsActions::inactiveBorderColour());
        // Disabled at start and painted in the inactive-border colour as its Base.
        QVERIFY(!field->isEnabled());
        QCOMPARE(field->palette().color(QPalette::Base),
                 tarvinex::ui::PresettingsActions::inactiveBorderColour());

        use->click();
        QVERIFY(field->isEnabled());
        QCOMPARE(field->palette().color(QPalette::Base),
                 tarvinex::ui::PresettingsActions::windowColour());
        // Turning it on enables the field, repaints it and shows ".\\".
        QCOMPARE(field->text(), QStringLiteral(".\\"));

        // Text typed while enabled survives switching off; only the enabled state and colour
        // change.
        typeInto(field, QStringLiteral("../classes/"));
        use->click();
        QVERIFY(!field->isEnabled());
        QCOMPARE(field->palette().color(QPalette::Base),
                 tarvinex::ui::PresettingsActions::inactiveBorderColour());
        QCOMPARE(field->text(), QStringLiteral("../classes/"));

        // Set by code (as loading does), the field follows too.
        f->form->options().setOn(Opt::UseCodebase, true);
        QVERIFY(field->isEnabled());
    }

    // Each row types a text into a spinner field, presses Up or Down and gives the text expected
    // afterwards.
    void spinnerSteps_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        // 999 + 1 = 1000, written with no thousands separator.
        QTest::newRow("999 up is 1000 without separator") << "WidthEdit"
                                                          << "999" << int(Qt::Key_Up) << "1000";
        // Up at the maximum 2000 leaves 2000.
        QTest::newRow("top of the range") << "HeightEdit"
                                          << "2000" << int(Qt::Key_Up) << "2000";
        // Down at the minimum 0 leaves 0.
        QTest::newRow("bottom of the range") << "WidthEdit"
                                             << "0" << int(Qt::Key_Down) << "0";
        // "abc" is no number, so stepping starts from the last width position, 300, giving 301.
        QTest::newRow("junk steps from the last position") << "WidthEdit"
                                                           << "abc" << int(Qt::Key_Up) << "301";
        // 5000 is above 2000, so it is ignored and the last height position, 20, steps down to 19.
        QTest::newRow("out of range steps from the last position")
            << "HeightEdit"
            << "5000" << int(Qt::Key_Down) << "19";
        // The font-size spinner tops out at 200.
        QTest::newRow("font size stops at 200") << "FontSize"
                                                << "200" << int(Qt::Key_Up) << "200";
    }
    void spinnerSteps() {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, shown);
        auto* field = f->find<QLineEdit>(qPrintable(edit));
        typeInto(field, typed);
        QCOMPARE(field->text(), typed); // any text can be typed
        // The arrow key on the field is what steps the spinner, so typing and stepping share one
        // control.
        QTest::keyClick(field, static_cast<Qt::Key>(key));
        QCOMPARE(field->text(), shown);
    }

    // The spinner's own stepUp clamps the same way: 1999 goes to 2000, and a second step stays at
    // 2000. The option's position follows the shown text.
    void spinnerArrowsStepToo() {
        auto* spin = f->find<tarvinex::ui::SpinEdit>("WidthUpDown");
        typeInto(spin->edit(), QStringLiteral("1999"));
        spin->stepUp();
        spin->stepUp();
        QCOMPARE(spin->edit()->text(), QStringLiteral("2000"));
        QCOMPARE(f->form->options().position(Opt::WidthUpDown), 2000);
    }

    // The generator copies field text verbatim rather than spinner positions: "1,000", " 14 " with
    // its spaces and a one-space name all appear unchanged.
    void generatorUsesTypedTextAsTyped() {
        typeInto(f->find<QLineEdit>("WidthEdit"), QStringLiteral("1,000"));
        typeInto(f->find<QLineEdit>("FontSize"), QStringLiteral(" 14 "));
        typeInto(f->find<QLineEdit>("AppletName"), QStringLiteral(" "));
        QTest::mouseClick(f->find<QPushButton>("Generate"), Qt::LeftButton);
        const QStringList lines = sourceLines();
        QVERIFY2(lines[0].contains(QStringLiteral(" name=\" \" width=\"1,000\" height=\"20\"")),
                 qPrintable(lines[0]));
        QVERIFY(
            lines.contains(QStringLiteral("        <param name=\"font\" value=\"Arial, 14 ,0\">")));
    }

    // Each language button writes the item names of its own language. "Home[Start]" gives Home for
    // the first and Start for the second, and a node's link and target follow after commas.
    void apPopupButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("Language 1") << "Generate"
                                    << QStringList{QStringLiteral("{Home,index.html}"),
                                                   QStringLiteral("{Products,products.html,_self}"),
                                                   QStringLiteral("{|-}")};
        QTest::newRow("Language 2") << "Generate2"
                                    << QStringList{QStringLiteral("{Start,index.html}"),
                                                   QStringLiteral("{Produkte,products.html,_self}"),
                                                   QStringLiteral("{|-}")};
    }
    // The window's values on creation, a typed status text and the shadow ticked: the whole page.
    void apPopupButtons() {
        QFETCH(QString, button);
        QFETCH(QStringList, items);
        // Two top-level items plus a "-" child under Products; the child is written as "{|-}" with
        // a leading bar.
        tarvinex::MenuTree& tree = f->form->tree();
        tree.appendChild(tarvinex::kNoNode, "Home[Start],index.html");
        const tarvinex::NodeId products =
            tree.appendChild(tarvinex::kNoNode, "Products[Produkte],products.html,_self");
        tree.appendChild(products, "-[-]");
        auto* buttonType = f->find<QComboBox>("ButtonType");
        // ButtonType starts with no selection (-1); generating writes buttonType 0 and moves the
        // list to index 0.
        QCOMPARE(buttonType->currentIndex(), -1);
        typeInto(f->find<QLineEdit>("StatusString"), QStringLiteral("Hello <b>"));
        f->find<QCheckBox>("ShadowCheck")->click();

        // Stale text here proves generation replaces the view's content instead of appending to
        // it.
        f->find<CodeView>("SourceText")->setPlainText(QStringLiteral("old code"));
        QTest::mouseClick(f->find<QPushButton>(qPrintable(button)), Qt::LeftButton);

        // The generator's repair of the button type shows in the list.
        QCOMPARE(buttonType->currentIndex(), 0);
        // Every parameter line starts with eight spaces and this prefix.
        const QString p = QStringLiteral("        <param name=");
        // The status string is written raw, "<b>" included. menuItems has a tab before value=, and
        // its items take one line each before the closing "\">" line and "</applet>".
        const QStringList expected =
            QStringList{
                QStringLiteral("<applet code=\"apPopupMenu\" archive=\"apPopupMenu.jar\" "
                               "name=\"apPopmenuApplet\" width=\"300\" height=\"20\" MAYSCRIPT>"),
                p + QStringLiteral("\"Copyright\" value=\"Menu applet code made with Tarvinex - "
                                   "https://www.example.com/tarvinex/\">"),
                p + QStringLiteral("\"buttonType\" value=\"0\">"),
                p + QStringLiteral("\"isHorizontal\" value=\"true\">"),
                p + QStringLiteral("\"alignText\" value=\"left\">"),
                p + QStringLiteral("\"solidArrows\" value=\"false\">"),
                p + QStringLiteral("\"backColor\" value=\"FFCC99\">"),
                p + QStringLiteral("\"backHighColor\" value=\"FF5D00\">"),
                p + QStringLiteral("\"fontColor\" value=\"DF7000\">"),
                p + QStringLiteral("\"fontHighColor\" value=\"FEEFE6\">"),
                p + QStringLiteral("\"shadowColor\" value=\"DF7000\">"),
                p + QStringLiteral("\"shadowHighColor\" value=\"FEEFE6\">"),
                p + QStringLiteral("\"font\" value=\"Arial,12,0\">"),
                p + QStringLiteral("\"systemSubFont\" value=\"true\">"),
                p + QStringLiteral("\"statusString\" value=\"Hello <b>\">"),
                p + QStringLiteral("\"status\" value=\"link\">"),
                p + QStringLiteral("\"menuItems\"\tvalue=\"")} +
            items + QStringList{QStringLiteral("\">"), QStringLiteral("</applet>")};
        // A whole-list compare, so any extra, missing or reordered line fails.
        QCOMPARE(sourceLines(), expected);
    }

    // Page 5's plain links box: off at first; on, the generated code lists the links inside the
    // applet element, after its parameters.
    void plainLinksBoxAddsTheList() {
        f->form->tree().appendChild(tarvinex::kNoNode, "Home[Start],index.html");
        auto* box = f->find<QCheckBox>("IncludePlainLinks");
        QVERIFY(!box->isChecked());
        QTest::mouseClick(f->find<QPushButton>("Generate"), Qt::LeftButton);
        QVERIFY(!sourceLines().contains(QStringLiteral("<ul>")));
        box->click();
        QVERIFY(f->form->options().isOn(Opt::IncludePlainLinks));
        QTest::mouseClick(f->find<QPushButton>("Generate"), Qt::LeftButton);
        const QStringList lines = sourceLines();
        // The first line that is exactly "\">" closes menuItems; the list must follow it directly
        // and end before "</applet>".
        const qsizetype close = lines.indexOf(QStringLiteral("\">"));
        // A positive index shows the closing line was found and is not the first line.
        QVERIFY(close > 0);
        QCOMPARE(lines.mid(close, 5),
                 (QStringList{QStringLiteral("\">"), QStringLiteral("<ul>"),
                              QStringLiteral("<li><a href=\"index.html\">Home</a></li>"),
                              QStringLiteral("</ul>"), QStringLiteral("</applet>")}));
    }

    // The fake colour dialog answers with queued colours in order and records the colour each call
    // started from.
    void colourDialog() {
        auto* fontColour = f->find<QLineEdit>("FontColor");
        // QColor(18, 52, 86) is 0x12, 0x34, 0x56, so the field reads "123456"; blue answers the
        // second click as "0000FF".
        f->dialogs.colours = {QColor(18, 52, 86), QColor(0, 0, 255)};
        f->find<QToolButton>("BTNFontNormal")->click();
        QCOMPARE(fontColour->text(), QStringLiteral("123456"));
        QCOMPARE(sample()->textColor(), QColor(18, 52, 86));
        // The dialog starts at the colour in the button's own field.
        QCOMPARE(f->dialogs.colourStarts.at(0), QColor(0xDF, 0x70, 0x00));

        // A field that holds no colour: the dialog starts at the colour chosen last.
        typeInto(f->find<QLineEdit>("ShadowHighColor"), QStringLiteral("junk"));
        f->find<QToolButton>("BTNShadowHigh")->click();
        QCOMPARE(f->find<QLineEdit>("ShadowHighColor")->text(), QStringLiteral("0000FF"));
        QCOMPARE(f->dialogs.colourStarts.at(1), QColor(18, 52, 86));

        // Cancel: no field changes and the Sample button is not repainted.
        sample()->setBackgroundColor(Qt::green);
        // nullopt answers the dialog as cancelled.
        f->dialogs.colours = {std::nullopt};
        f->find<QToolButton>("BTNBgNormal")->click();
        QCOMPARE(f->find<QLineEdit>("BgColor")->text(), QStringLiteral("FFCC99"));
        QCOMPARE(sample()->backgroundColor(), QColor(Qt::green));
        // The third dialog started from the BgColor field's FFCC99.
        QCOMPARE(f->dialogs.colourStarts.at(2), QColor(0xFF, 0xCC, 0x99));
    }

    void fontDialog_data() {
        QTest::addColumn<QFont>("chosen");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // 300 is above the font-size maximum of 200, so it is shown as 200. Underline is set but
        // no control is checked for it.
        QFont big(QStringLiteral("DejaVu Serif"), 300);
        big.setBold(true);
        big.setItalic(true);
        big.setUnderline(true);
        QTest::newRow("size 300 ends as 200, bold and italic") << big << "200" << true << true;
        QTest::newRow("plain 14") << QFont(QStringLiteral("Liberation Mono"), 14) << "14" << false
                                  << false;
    }
    void fontDialog() {
        QFETCH(QFont, chosen);
        QFETCH(QString, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        // Italic is turned on first, so the dialog's start font should be italic while still not
        // bold.
        f->find<QToolButton>("ItalicButton")->click();
        f->dialogs.fonts = {chosen};
        f->find<QToolButton>("BTNSelectFont")->click();

        // The dialog is filled from the options.
        const QFont start = f->dialogs.fontStarts.at(0);
        QCOMPARE(start.family(), QStringLiteral("Arial"));
        QCOMPARE(start.pointSize(), 12);
        QVERIFY(!start.bold());
        QVERIFY(start.italic());

        // Family, size, bold and italic are taken from the chosen font. In the plain row this
        // turns italic off again.
        QCOMPARE(f->find<QLineEdit>("FontSize")->text(), size);
        QCOMPARE(f->find<QLineEdit>("FontName")->text(), chosen.family());
        QCOMPARE(f->find<QToolButton>("BoldButton")->isChecked(), bold);
        QCOMPARE(f->find<QToolButton>("ItalicButton")->isChecked(), italic);
        QCOMPARE(sample()->pointSize(), size.toInt());
        QCOMPARE(sample()->font().bold(), bold);
        QCOMPARE(sample()->font().italic(), italic);
        QCOMPARE(sample()->font().family(), chosen.family());
    }

    // Even on cancel the Sample is repainted from the fields: the green is replaced by FFCC99
    // while the font name stays Arial.
    void fontDialogCancelStillRepaints() {
        sample()->setBackgroundColor(Qt::green);
        f->dialogs.fonts = {std::nullopt};
        f->find<QToolButton>("BTNSelectFont")->click();
        QCOMPARE(f->find<QLineEdit>("FontName")->text(), QStringLiteral("Arial"));
        QCOMPARE(sample()->backgroundColor(), QColor(0xFF, 0xCC, 0x99));
    }

    void sampleFollowsColourFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const QColor normalText(0xDF, 0x70, 0x00);
        // Five hex digits give black and raise no message; the error needs six characters, see
        // hexToColorErrorBox.
        QTest::newRow("five digits are black") << "BgColor"
                                               << "FFCC9" << QColor(Qt::black) << normalText;
        QTest::newRow("lower case") << "BgColor"
                                    << "ffcc99" << QColor(0xFF, 0xCC, 0x99) << normalText;
        // Only the first six characters count: 123456AB reads as 12 34 56.
        QTest::newRow("beyond six ignored") << "BgColor"
                                            << "123456AB" << QColor(0x12, 0x34, 0x56) << normalText;
        // The font colour changes only the text colour.
        QTest::newRow("font colour") << "FontColor"
                                     << "0000FF" << QColor(0xFF, 0xCC, 0x99) << QColor(Qt::blue);
        // The mouse-over fields change nothing in the Sample's normal look.
        QTest::newRow("mouse-over colours play no part")
            << "BgColorHigh"
            << "000000" << QColor(0xFF, 0xCC, 0x99) << normalText;
    }
    void sampleFollowsColourFields() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        typeInto(f->find<QLineEdit>(qPrintable(field)), typed);
        QCOMPARE(sample()->backgroundColor(), background);
        QCOMPARE(sample()->textColor(), text);
        // No row raises an error box.
        QVERIFY(f->dialogs.messages.empty());
    }

    void hexToColorErrorBox() {
        auto* field = f->find<QLineEdit>("FontColor");
        typeInto(field, QStringLiteral("GGCC9")); // five characters: black, no error
        QVERIFY(f->dialogs.messages.empty());
        sample()->setBackgroundColor(Qt::green);
        sample()->setTextColor(Qt::green);
        // End then 9 makes six characters, "GGCC99", so conversion runs and fails on the first
        // pair.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_9);
        QCOMPARE(f->dialogs.messages.size(), std::size_t{1});
        const FakeDialogService::Message& box = f->dialogs.messages.front();
        QCOMPARE(box.icon, FakeDialogService::Icon::Error);
        QCOMPARE(box.title, QStringLiteral("Tarvinex v1.0"));
        // The message quotes the failing pair with a "$" prefix.
        QCOMPARE(box.text, QStringLiteral("'$GG' is not a valid integer value."));
        // The background was set before the failing step; the font colour was not.
        QCOMPARE(sample()->backgroundColor(), QColor(0xFF, 0xCC, 0x99));
        QCOMPARE(sample()->textColor(), QColor(Qt::green));
        // The field keeps the typed text and the program goes on.
        QCOMPARE(f->find<QLineEdit>("FontColor")->text(), QStringLiteral("GGCC99"));
        QCOMPARE(qs(f->form->options().text(Opt::FontColor)), QStringLiteral("GGCC99"));
    }

    // Beside the Sample, the contrast of the normal and the highlighted pair and what a low one
    // means, following the colours whoever changes them; no colour changes behind the user's back.
    void contrastLineFollowsTheColours() {
        auto* line = f->find<QLabel>("ContrastLabel");
        QVERIFY(line);
        // The accessible description names the 4.5:1 threshold that the visible text only implies.
        QVERIFY(line->accessibleDescription().contains(QStringLiteral("4.5:1")));
        // Default colours: DF7000 on FFCC99 gives 2.2:1, and FEEFE6 on FF5D00 gives 2.7:1; both
        // are under 3:1.
        QCOMPARE(line->text(),
                 QStringLiteral("Contrast: normal 2.2:1, highlighted 2.7:1\nBoth below "
                                "3:1, too low even for large bold text."));
        // Black on FFCC99 gives 14.3:1; only the highlighted pair is still under 3:1.
        typeInto(f->find<QLineEdit>("FontColor"), QStringLiteral("000000"));
        QCOMPARE(line->text(), QStringLiteral("Contrast: normal 14.3:1, highlighted 2.7:1\n"
                                              "Highlighted below 3:1, too low even for large bold "
                                              "text."));
        // A change made by code updates the line as typing does: FEEFE6 on black gives 18.7:1.
        f->form->options().setText(Opt::BgColorHigh, "000000"); // as loading settings does
        QCOMPARE(line->text(), QStringLiteral("Contrast: normal 14.3:1, highlighted 18.7:1"));
        // The highlighted text colour is left as it was, and no colour is adjusted to raise the
        // contrast.
        QCOMPARE(qs(f->form->options().text(Opt::FontColorHigh)), QStringLiteral("FEEFE6"));

        // A colour text that is no colour: the Sample reports it, the line shows no ratio.
        typeInto(f->find<QLineEdit>("FontColor"), QStringLiteral("GGCC99"));
        QCOMPARE(f->dialogs.messages.size(), std::size_t{1});
        QCOMPARE(line->text(),
                 QStringLiteral("Contrast: normal: colour not readable, highlighted 18.7:1"));
        // The error box from the bad colour is cleared so later steps start with no messages.
        f->dialogs.messages.clear();
        typeInto(f->find<QLineEdit>("FontColor"), QStringLiteral("777777"));
        typeInto(f->find<QLineEdit>("BgColor"), QStringLiteral("FFFFFF"));
        // 777777 on white is 4.4:1: between 3:1 and 4.5:1, so it is enough for large bold text
        // only.
        QCOMPARE(line->text(), QStringLiteral("Contrast: normal 4.4:1, highlighted 18.7:1\nNormal "
                                              "below 4.5:1, enough for large bold text only."));
    }

    void mouseOverLookWhileAnyButtonIsHeld() {
        // Paints the Sample from the current fields first, so the normal colours are known before
        // the press.
        f->form->appearance().UpdatePreview();
        // A press with any mouse button shows the mouse-over colours FF5D00 and FEEFE6, and the
        // release restores FFCC99 and DF7000.
        QTest::mousePress(sample(), Qt::RightButton);
        QCOMPARE(sample()->backgroundColor(), QColor(0xFF, 0x5D, 0x00));
        QCOMPARE(sample()->textColor(), QColor(0xFE, 0xEF, 0xE6));
        QTest::mouseRelease(sample(), Qt::RightButton);
        QCOMPARE(sample()->backgroundColor(), QColor(0xFF, 0xCC, 0x99));
        QCOMPARE(sample()->textColor(), QColor(0xDF, 0x70, 0x00));

        // A bad mouse-over colour raises no box while typing; it is converted only when a press
        // paints it.
        typeInto(f->find<QLineEdit>("BgColorHigh"), QStringLiteral("ZZ0000"));
        QVERIFY(f->dialogs.messages.empty()); // not converted while typing
        QTest::mousePress(sample(), Qt::LeftButton);
        QCOMPARE(f->dialogs.messages.size(), std::size_t{1});
        QCOMPARE(f->dialogs.messages.front().text,
                 QStringLiteral("'$ZZ' is not a valid integer value."));
        QTest::mouseRelease(sample(), Qt::LeftButton);
    }

    void fontControlsRepaintTheSample() {
        // Up steps the default size 12 to 13, and the Sample follows.
        QTest::keyClick(f->find<QLineEdit>("FontSize"), Qt::Key_Up);
        QCOMPARE(sample()->pointSize(), 13);
        typeInto(f->find<QLineEdit>("FontName"), QStringLiteral("DejaVu Sans"));
        QCOMPARE(sample()->font().family(), QStringLiteral("DejaVu Sans"));
        f->find<QToolButton>("BoldButton")->click();
        QVERIFY(sample()->font().bold());
        QVERIFY(f->form->options().isOn(Opt::BoldButton));
        // Set by code, a toggle button moves but runs nothing.
        f->form->options().setOn(Opt::BoldButton, false);
        QVERIFY(!f->find<QToolButton>("BoldButton")->isChecked());
        // Unlike check boxes and radio buttons, the toggle button set by code runs no reaction, so
        // the Sample stays bold.
        QVERIFY(sample()->font().bold());
    }

    void showingPage2RefreshesTheSample() {
        sample()->setBackgroundColor(Qt::green);
        // Showing page index 1 repaints the Sample from the fields, replacing the green.
        f->form->pageControl()->setCurrentIndex(1);
        QCOMPARE(sample()->backgroundColor(), QColor(0xFF, 0xCC, 0x99));
    }

    void defaultSettingsShowInTheControls() {
        f->form->tree().appendChild(tarvinex::kNoNode, "Home[Start],index.html");
        // Percent height is switched on first; it is still on after the defaults, with height 20.
        f->find<QCheckBox>("PercentToggle2")->click();
        f->find<QPushButton>("DefaultButton")->click();
        // The defaults also pick other values: button type 2, target _self, and text colour FF5D00
        // on the Sample. The menu tree is emptied.
        QCOMPARE(f->find<QComboBox>("ButtonType")->currentIndex(), 2);
        QCOMPARE(f->find<QComboBox>("DefaultTarget")->currentText(), QStringLiteral("_self"));
        QCOMPARE(f->find<QLineEdit>("AppletName")->text(), QStringLiteral("MyMenu"));
        QCOMPARE(f->find<QLineEdit>("DefaultIMGpath")->text(), QStringLiteral("..\\images\\"));
        QVERIFY(f->find<QRadioButton>("ShowText")->isChecked());
        QVERIFY(!f->find<QRadioButton>("ShowLink")->isChecked());
        QVERIFY(f->find<QRadioButton>("IMGUseThisPath")->isChecked());
        QVERIFY(!f->find<QRadioButton>("IMGUseFile")->isChecked());
        QVERIFY(f->find<QCheckBox>("PercentToggle2")->isChecked());
        QCOMPARE(f->find<QLineEdit>("HeightEdit")->text(), QStringLiteral("20"));
        QCOMPARE(sample()->textColor(), QColor(0xFF, 0x5D, 0x00));
        QVERIFY(f->form->tree().empty());
    }

    void editableListTakesTypedAndPickedText() {
        auto* target = f->find<QComboBox>("DefaultTarget");
        // The shown text is the list's first entry.
        QCOMPARE(target->currentText(), QStringLiteral("<don't use default>"));
        typeInto(target->lineEdit(), QStringLiteral("main"));
        QCOMPARE(qs(f->form->options().text(Opt::DefaultTarget)), QStringLiteral("main"));
        // Text that matches no entry leaves the index at -1 while the option holds the typed text.
        QCOMPARE(f->form->options().index(Opt::DefaultTarget), -1);
        // Setting an index by code selects that entry, "_top" at 3.
        f->form->options().setIndex(Opt::DefaultTarget, 3);
        QCOMPARE(target->currentText(), QStringLiteral("_top"));
    }

    void previewBrowserIsCreatedOnlyWhenNeeded() {
        // Page 5 is left out; visiting all the others must not create the preview browser.
        for (int page : {0, 1, 2, 3, 4, 6})
            f->form->pageControl()->setCurrentIndex(page);
        QVERIFY(!f->form->hasPreviewBrowser());
    }

    void radioButtonsAreRadioButtons() {
        // Announced as radio buttons, moved between with the arrow keys, and still a group that
        // code may leave with no member on.
        f->form->show();
        // The window must be active for the arrow key below to reach the focused button.
        QVERIFY(QTest::qWaitForWindowActive(f->form));
        f->form->pageControl()->setCurrentIndex(0);
        auto* horizontal = f->find<QRadioButton>("isHorizontal");
        auto* vertical = f->find<QRadioButton>("isVertical");
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(horizontal);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::RadioButton);
        horizontal->setFocus();
        // Right moves the check to the neighbour and updates both options.
        QTest::keyClick(horizontal, Qt::Key_Right); // the two stand side by side
        QVERIFY(vertical->isChecked());
        QVERIFY(f->form->options().isOn(Opt::isVertical));
        QVERIFY(!f->form->options().isOn(Opt::isHorizontal));
        // Another group on the same page is not touched by this one.
        QVERIFY(f->find<QRadioButton>("AlignLeft")->isChecked());
        // Each group's buttons share a parent that no other group's buttons use, since exclusive
        // buttons exclude the others of their parent.
        QHash<QObject*, int> groupOf;
        for (const tarvinex::OptionInfo& o : tarvinex::GeneratorOptions::all()) {
            if (o.kind != tarvinex::OptionKind::RadioButton)
                continue;
            QObject* parent = f->find(std::string(o.name).c_str())->parent();
            const int group = int(o.group);
            QCOMPARE(groupOf.value(parent, group), group);
            groupOf[parent] = group;
        }
        // Even with the buttons auto-exclusive, code can still clear the checked member and leave
        // none on.
        f->form->options().setOn(Opt::isVertical, false);
        QVERIFY(!vertical->isChecked());
        QVERIFY(!horizontal->isChecked());
    }

    void typedListTextsStayAsTyped() {
        auto* list = f->find<QComboBox>("DefaultTarget");
        // "_TOP" differs from the "_top" entry only in case; neither it nor "_p" is completed or
        // matched, so the index stays -1.
        for (const QString& typed : {QStringLiteral("_p"), QStringLiteral("_TOP")}) {
            list->lineEdit()->clear();
            QTest::keyClicks(list->lineEdit(), typed);
            QCOMPARE(list->currentText(), typed);
            QCOMPARE(qs(f->form->options().text(Opt::DefaultTarget)), typed);
            QCOMPARE(f->form->options().index(Opt::DefaultTarget), -1);
        }
    }

    void fontSizeStepsPastABadColour() {
        // A bad background colour raises one box, cleared here so the step below is judged alone.
        typeInto(f->find<QLineEdit>("BgColor"), QStringLiteral("GG0000"));
        f->dialogs.messages.clear();
        const int before = f->form->options().position(Opt::FontSizeUpdown);
        auto* spin = f->find<tarvinex::ui::SpinEdit>("FontSizeUpdown");
        QVERIFY(spin);
        // Emitting the signal directly steps as an arrow does; the position moves by one.
        Q_EMIT spin->stepRequested(1);
        QCOMPARE(f->form->options().position(Opt::FontSizeUpdown), before + 1);
        // Stepping repaints the Sample, so the bad colour is reported again, yet the step is not
        // blocked.
        QVERIFY(!f->dialogs.messages.empty());
        QCOMPARE(f->dialogs.messages.front().text,
                 QStringLiteral("'$GG' is not a valid integer value."));
    }
};

// QTEST_MAIN supplies main, creating the application object and running every private slot; the
// moc include is needed because the Q_OBJECT class sits in this .cpp.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
