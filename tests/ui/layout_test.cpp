// The window's pages, places, captions, hints, initial states and keyboard access.
#include "test_support.h"
#include "ui/controls/code_view/code_view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

using tarvinex::GeneratorOptions;
using tarvinex::OptionKind;

// Each test function builds its own form and leaves it unshown, except for the mnemonic test,
// which needs an active window.
class LayoutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<FormFixture>(); }
    // Faults recorded by the fake dialogs fail the test before the form is released.
    void cleanup() {
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
    }

    // Min and max sizes being equal, together with the missing minimize and maximize hints, make
    // the window a fixed size.
    void windowAndPages() {
        QCOMPARE(f->form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(f->form->size(), QSize(714, 509));
        QCOMPARE(f->form->minimumSize(), f->form->maximumSize());
        QVERIFY(!(f->form->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f->form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QTabWidget* pages = f->form->pageControl();
        QCOMPARE(pages->objectName(), QStringLiteral("PageControl1"));
        QCOMPARE(pages->geometry(), QRect(0, 0, 713, 505));
        const QStringList names = {QStringLiteral("Sheet1"),
                                   QStringLiteral("Sheet2"),
                                   QStringLiteral("TreeDesignSheet"),
                                   QStringLiteral("Presettings"),
                                   QStringLiteral("CodeGenerationSheet"),
                                   QStringLiteral("PreviewTabSheet"),
                                   QStringLiteral("SheetPrefs")};
        const QStringList captions = {
            QStringLiteral("1. Generic settings"), QStringLiteral("2. Additional settings"),
            QStringLiteral("3. Menu Structure"),   QStringLiteral("4. Presettings"),
            QStringLiteral("5. Code Generation"),  QStringLiteral("6. Preview Menu"),
            QStringLiteral("Preferences && About")};
        const QStringList titles = {QStringLiteral("Menu Appearance - Generic Settings"),
                                    QStringLiteral("Menu Appearance - Additional Settings"),
                                    QStringLiteral("Menu Tree - Structure Design"),
                                    QStringLiteral("Code generation preset default values"),
                                    QStringLiteral("Generate HTML code"),
                                    QStringLiteral("Preview Menu - Browsing"),
                                    QStringLiteral("Application Preferences")};
        // Names, captions and titles are matched by tab index, so the three lists must keep the
        // tab order.
        QCOMPARE(pages->count(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(pages->widget(i)->objectName(), names[i]);
            QCOMPARE(pages->tabText(i), captions[i]);
            auto* title =
                pages->widget(i)->findChild<QLabel*>(QStringLiteral("PageTitle%1").arg(i + 1));
            QVERIFY(title);
            // In the next check both sums come to 684 (240 + 445 - 1 for the second page, 368 +
            // 317 - 1 for the others), so each title's right edge lines up although its box
            // differs.
            QCOMPARE(title->text(), titles[i]);
            // Right-aligned with the right edge of the title box.
            QCOMPARE(title->geometry().right(), i == 1 ? 240 + 445 - 1 : 368 + 317 - 1);
            auto* help = pages->widget(i)->findChild<QToolButton*>(
                QStringLiteral("HelpButton%1").arg(i + 1));
            QVERIFY(help);
            // Every page has its help button at the same place.
            QCOMPARE(help->geometry(), QRect(8, 432, 33, 30));
        }
        // A new form opens on the last tab, whose caption's "&&" shows as a single ampersand
        // rather than marking a mnemonic.
        QCOMPARE(pages->currentIndex(), 6);
    }

    // Each place is a widget's geometry in its parent's coordinates, and the object name doubles
    // as the row tag.
    void places_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        const struct {
            const char* name;
            QRect place;
        } rows[] = {
            {"DimensionsGroup", {56, 48, 241, 137}},   {"TypeGroup", {320, 48, 377, 73}},
            {"OrientationGroup", {320, 128, 377, 57}}, {"AlignmentGroup", {56, 192, 193, 121}},
            {"ArrowsGroup", {256, 192, 209, 121}},     {"ExtrasGroup", {472, 192, 225, 121}},
            {"SoundGroup", {56, 320, 641, 113}},       {"ColorsGroup", {56, 48, 377, 121}},
            {"PreviewGroup", {448, 48, 241, 121}},     {"FountGroup", {56, 184, 633, 97}},
            {"StatusbarGroup", {56, 304, 633, 129}},   {"MenuTree", {51, 42, 646, 287}},
            {"PropertiesGroup", {56, 336, 393, 137}},  {"ButtonGroup", {456, 336, 241, 137}},
            {"HTMLGroup", {56, 48, 641, 257}},         {"ImageGroup", {56, 312, 353, 73}},
            {"SoundFileGroup", {56, 392, 353, 73}},    {"AppletCodeGroup", {416, 312, 281, 153}},
            {"GroupBox17", {56, 48, 641, 425}},        {"SourceText", {8, 74, 625, 311}},
            {"PublishButton", {8, 392, 121, 25}},      {"PreviewFrame", {48, 40, 649, 433}},
            {"AboutGroup", {56, 48, 641, 225}},        {"AutoLoadGroup", {56, 280, 209, 81}},
            {"AutoSaveGroup", {272, 280, 217, 81}},    {"GenericGroup", {496, 280, 201, 193}},
            {"FileGroup", {56, 368, 257, 105}},        {"NewGroup", {320, 368, 169, 105}},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.place;
    }
    void places() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // Widgets are looked up by object name, and a missing one fails the row at the next check
        // rather than crashing.
        QWidget* w = f->find(qPrintable(name));
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
    }

    // The memo's font must equal the system fixed font in family and point size. The form's own
    // font must not be fixed-pitch, which shows the fixed font is set on the memo only.
    void sourceTextIsTheCodeMemo() {
        // Page 5's memo: the system's fixed-width font, the scroll bar always there, an editable
        // text to screen readers.
        auto* code = f->find<tarvinex::ui::CodeView>("SourceText");
        QVERIFY(code);
        QCOMPARE(code->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QCOMPARE(code->font().family(), fixed.family());
        QCOMPARE(code->font().pointSizeF(), fixed.pointSizeF());
        QVERIFY(QFontInfo(code->font()).fixedPitch());
        QVERIFY(!QFontInfo(f->form->font()).fixedPitch());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(code);
        // Screen readers must see an editable text with a text interface, not just a named widget.
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Generated code"));
        QVERIFY(iface->textInterface());
    }

    // The contrast line beside the Sample shows its text whole, the longest included, and
    // stays clear of the Sample and its note.
    void contrastLineShowsWhole_data() {
        // Each row gives four colour strings in the column order noted above. The last row's
        // two-digit strings are what its tag calls no colours.
        QTest::addColumn<QStringList>("colours"); // BgColor, FontColor, BgColorHigh, FontColorHigh
        QTest::newRow("both below 3:1")
            << QStringList{QStringLiteral("FFCC99"), QStringLiteral("DF7000"),
                           QStringLiteral("FF5D00"), QStringLiteral("FEEFE6")};
        QTest::newRow("one below 3:1, one below 4.5:1")
            << QStringList{QStringLiteral("888888"), QStringLiteral("777777"),
                           QStringLiteral("666666"), QStringLiteral("000000")};
        QTest::newRow("no colours") << QStringList{QStringLiteral("12"), QStringLiteral("34"),
                                                   QStringLiteral("56"), QStringLiteral("78")};
    }
    void contrastLineShowsWhole() {
        QFETCH(QStringList, colours);
        using tarvinex::Opt;
        // The ids follow the column order, so colours[i] goes to ids[i].
        const Opt ids[] = {Opt::BgColor, Opt::FontColor, Opt::BgColorHigh, Opt::FontColorHigh};
        for (int i = 0; i < 4; ++i)
            f->form->options().setText(ids[i], colours[i].toStdString());
        auto* line = f->find<QLabel>("ContrastLabel");
        QVERIFY(line->text().startsWith(QStringLiteral("Contrast: ")));
        // heightForWidth at the label's current width is the height its wrapped text needs, so a
        // larger value means lines are cut off. The failure message shows the text.
        QVERIFY2(line->heightForWidth(line->width()) <= line->height(), qPrintable(line->text()));
        QWidget* group = line->parentWidget();
        // Only the group's direct children are compared, so controls nested inside other group
        // members are not checked against the line.
        QVERIFY(group->rect().contains(line->geometry()));
        for (auto* other : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != line)
                QVERIFY2(!other->geometry().intersects(line->geometry()),
                         qPrintable(other->objectName()));
        }
    }

    // A height of -1 means only the width is checked, for controls whose height follows their
    // style.
    void sizes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("PreviewButton") << "PreviewButton" << 121 << 25;
        QTest::newRow("ButtonType") << "ButtonType" << 297 << -1;
        QTest::newRow("UseSoundfilename") << "UseSoundfilename" << 393 << -1;
        QTest::newRow("BgColor") << "BgColor" << 73 << -1;
        QTest::newRow("BTNBgHigh") << "BTNBgHigh" << 23 << 22;
        QTest::newRow("Background") << "Background" << 201 << -1;
        QTest::newRow("FontName") << "FontName" << 323 << -1;
        QTest::newRow("StatusString") << "StatusString" << 417 << -1;
        QTest::newRow("ItemLabel1") << "ItemLabel1" << 185 << -1;
        QTest::newRow("ItemLink") << "ItemLink" << 281 << -1;
        QTest::newRow("ItemTarget") << "ItemTarget" << 89 << -1;
        QTest::newRow("ItemImage") << "ItemImage" << 297 << -1;
        QTest::newRow("NewItem") << "NewItem" << 75 << 25;
        QTest::newRow("PreAppletLines") << "PreAppletLines" << 361 << 65;
        QTest::newRow("ParamLines") << "ParamLines" << 505 << 65;
        QTest::newRow("PostAppletLines") << "PostAppletLines" << 505 << 81;
        QTest::newRow("DefaultTarget") << "DefaultTarget" << 121 << -1;
        QTest::newRow("DefaultIMGpath") << "DefaultIMGpath" << 121 << -1;
        QTest::newRow("AppletCodebase") << "AppletCodebase" << 169 << -1;
        QTest::newRow("Generate") << "Generate" << 75 << 25;
        QTest::newRow("Button1") << "Button1" << 81 << 25;
    }
    void sizes() {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        QWidget* w = f->find(qPrintable(name));
        QVERIFY(w);
        QCOMPARE(w->width(), width);
        if (height >= 0)
            QCOMPARE(w->height(), height);
    }

    // Rows with an empty hint expect no tooltip and no accessible description.
    void captionsAndHints_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        const struct {
            const char* name;
            const char* caption;
            const char* hint;
        } rows[] = {
            {"PercentToggle", "Use percent",
             "Use percentages instead of pixels for dimensions ..."},
            {"popupOver", "Auto menu popup on MouseOver", "Enable auto menu popup on mouseover"},
            {"Border3D", "Use 3D border", "Enable 3D menu's"},
            {"isHorizontal", "Horizontal", "Create a horizontal menu (as used in Windows)"},
            {"AlignRight", "Right", "Align menu text to the right"},
            {"ArrowSolid", "Display Solid arrows", ""},
            {"MouseOverSound", "Browse ...", "Locate the soundfile ..."},
            {"UseSound", "Sound enabled", "Enable sound clicking"},
            {"BoldButton", "B", "Toggle BOLD"},
            {"ItalicButton", "I", "Toggle ITALIC"},
            {"SubUsesSame", "Use system font for menuitems", ""},
            {"ShowLink", "Menu-item hyperlink", "Navigator will show menu link in statusbar"},
            {"NewSubItem", "N&ew SubItem", "Add a new item on a sublevel"},
            {"DeleteAllItems", "Delete &all", "Delete ALL items"},
            {"GetImageButton", "Browse ...", ""},
            {"IMGUseThisPath", "Use this default path:", ""},
            {"MayScript", "MayScript - Allow applet to use JavaScript",
             "Allows the applet to use JavaScript"},
            {"UseCodebase", "Use Codebase tag", ""},
            {"Generate2", "apPopup", ""},
            {"IncludeBasicHTML", "Include HTML basics",
             "Include standard tags like <HTML> and <BODY>"},
            {"IncludePlainLinks", "Add plain links for readers without scripts",
             "Write the menu as a list of links inside the applet tag: browsers without the menu "
             "script, text browsers and search engines show it, and the script puts its menu bar "
             "in its place"},
            {"PublishButton", "Publish to Site...",
             "Put the menu into every page of a site's folder that holds the menu applet, each "
             "page's links made right for its folder"},
            {"AutoSaveProject", "Project (current)", "Auto save project at application exit"},
            {"EnableHints", "Enable hints", "Show hints"},
            {"LoadSettingsButton", "L&oad Settings", "Load settings from disk"},
            {"SaveSettingsButton", "S&ave Settings", "Save settings to disk"},
            {"NewProjectButton", "&New Project", "Start new project"},
            {"DefaultButton", "&Default Settings", "Reset settings to default"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name)
                << QString::fromLatin1(row.name) << QString::fromLatin1(row.caption)
                << QString::fromLatin1(row.hint);
    }
    void captionsAndHints() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        // Runs the Enable hints handler before any tooltip is read, since every row's check
        // depends on the tooltips it sets.
        f->form->EnableHintsClick();
        auto* button = f->find<QAbstractButton>(qPrintable(name));
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        // The tooltip reads as the hint's plain text, "<HTML>" included.
        const QString tip = button->toolTip();
        QString shown = tip;
        // Qt shows a tooltip as rich text when mightBeRichText says so, and a bare "<HTML>" would
        // vanish as a tag. Rendering to plain text first makes the comparison match what the user
        // sees, so a hint holding tags passes only if the tooltip escapes them.
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            shown = document.toPlainText();
        }
        QCOMPARE(shown, hint);
        // The accessible description carries the raw hint, with no markup, in every row.
        QCOMPARE(button->accessibleDescription(), hint);
    }

    void controlsShowTheCreationValues() {
        // Every option's control holds the option's value at creation.
        for (const tarvinex::OptionInfo& o : GeneratorOptions::all()) {
            const QString name = qs(o.name);
            QWidget* w = f->find(qPrintable(name));
            QVERIFY2(w, qPrintable(name));
            // Buttons are compared by checked state, line and plain-text edits by text, and combo
            // boxes by index, entries and, when editable, text. Spinner options are not checked
            // here.
            switch (o.kind) {
            case OptionKind::CheckBox:
            case OptionKind::RadioButton:
            case OptionKind::Toggle:
                QVERIFY2(qobject_cast<QAbstractButton*>(w)->isChecked() == o.creation.on,
                         qPrintable(name));
                break;
            case OptionKind::Text:
            case OptionKind::SpinnerText:
                QCOMPARE(qobject_cast<QLineEdit*>(w)->text(), qs(o.creation.text));
                break;
            case OptionKind::Lines:
                QCOMPARE(qobject_cast<QPlainTextEdit*>(w)->toPlainText(), qs(o.creation.text));
                break;
            case OptionKind::ListChoice:
            case OptionKind::EditableList: {
                auto* combo = qobject_cast<QComboBox*>(w);
                // The creation number is the expected current index, and the items must equal
                // GeneratorOptions::entries for the option, in the same order.
                QCOMPARE(combo->currentIndex(), o.creation.number);
                if (o.kind == OptionKind::EditableList)
                    QCOMPARE(combo->currentText(), qs(o.creation.text));
                QStringList entries;
                for (std::string_view e : GeneratorOptions::entries(o.id))
                    entries << qs(e);
                QStringList items;
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
                QCOMPARE(items, entries);
                break;
            }
            case OptionKind::Spinner:
                break;
            }
        }
        // The external-file controls start both hidden and disabled. AppletCodebase starts
        // disabled, and the generated code starts empty.
        QVERIFY(f->find("ExternalFile")->isHidden());
        QVERIFY(!f->find("ExternalFile")->isEnabled());
        QVERIFY(f->find("ExternalFilename")->isHidden());
        QVERIFY(!f->find("ExternalFilename")->isEnabled());
        QVERIFY(!f->find("AppletCodebase")->isEnabled());
        QVERIFY(f->find<tarvinex::ui::CodeView>("SourceText")->toPlainText().isEmpty());
        // ItemTarget offers four fixed targets in this order but starts with no text.
        const QStringList targets = {QStringLiteral("_blank"), QStringLiteral("_parent"),
                                     QStringLiteral("_self"), QStringLiteral("_top")};
        auto* itemTarget = f->find<QComboBox>("ItemTarget");
        QCOMPARE(itemTarget->count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(itemTarget->itemText(i), targets[i]);
        QVERIFY(itemTarget->currentText().isEmpty());
    }

    // A control is anything focusable, or any button. Skipped are Qt's internal widgets (the "qt_"
    // prefix), hidden widgets, widgets in other windows, tab bars, and direct children of scroll
    // areas such as their viewports.
    void everyControlHasAnAccessibleName() {
        const auto widgets = f->form->findChildren<QWidget*>();
        int checked = 0;
        for (QWidget* w : widgets) {
            const bool control =
                w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(w);
            if (!control || w->objectName().startsWith(QStringLiteral("qt_")) || w->isHidden() ||
                w->window() != f->form || qobject_cast<QTabBar*>(w) ||
                qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            QVERIFY(iface);
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QString::fromLatin1(w->metaObject()->className()) + u' ' +
                                w->objectName()));
            ++checked;
        }
        // Requiring more than 100 checked controls keeps the filter from passing by skipping
        // nearly everything.
        QVERIFY(checked > 100);
        // Labels name their controls.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(f->find("ItemLink"))->text(QAccessible::Name),
            QStringLiteral("Link/Script"));
        // These names come from the labels placed beside the controls, not from the controls' own
        // captions.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(f->find("BgColorHigh"))->text(QAccessible::Name),
            QStringLiteral("Background on MouseOver"));
    }

    // Alt shortcuts reach only an active window, so the test shows the form and waits for
    // activation. Alt+D matches "&Default Settings", whose reset changes AppletName from
    // "apPopmenuApplet" to "MyMenu".
    void mnemonicPressesTheButton() {
        f->form->show();
        QVERIFY(QTest::qWaitForWindowActive(f->form));
        QCOMPARE(f->find<QLineEdit>("AppletName")->text(), QStringLiteral("apPopmenuApplet"));
        // The key goes to EnableHints only as the window's focus target; the mnemonic itself
        // belongs to another button.
        QTest::keyClick(f->find("EnableHints"), Qt::Key_D, Qt::AltModifier);
        // A mnemonic presses the button the animated way: the click comes a moment later.
        QTRY_COMPARE(f->find<QLineEdit>("AppletName")->text(), QStringLiteral("MyMenu"));
    }

    void tabOrderFollowsTheFields() {
        // Within the item fields the Tab key goes left to right, top to bottom.
        const char* order[] = {"ItemLabel1", "ItemLabel2",     "ItemLink", "ItemTarget",
                               "ItemImage",  "GetImageButton", "NewItem"};
        // Each adjacent pair in the order list is one Tab step, so seven names give six checks.
        for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
            QWidget* from = f->find(order[i]);
            QWidget* next = from->nextInFocusChain();
            // Stops that Tab never lands on are passed over: widgets without focus, disabled ones,
            // ones that hand focus to a proxy, and children of the field itself, such as a combo
            // box's inner line edit.
            while (next->focusPolicy() == Qt::NoFocus || !next->isEnabled() || next->focusProxy() ||
                   next->parentWidget() == from)
                next = next->nextInFocusChain();
            QCOMPARE(next->objectName(), QString::fromLatin1(order[i + 1]));
        }
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
