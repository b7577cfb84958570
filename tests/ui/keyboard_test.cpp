// Every control by keyboard: the Tab order of each page, Space on the tool buttons, F1 for the
// page's help, and what a screen reader is told about the Bold button.
#include "accessibility_on.h"
#include "test_support.h"
#include "ui/common/page.h"
#include "ui/controls/desktop_browser.h"
#include "ui/controls/sample_button.h"
#include "ui/pages/preview_actions.h"

#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using tarvinex::ui::DesktopBrowser;
using tarvinex::ui::SampleButton;

namespace {

// The desktop has a browser: the About panel's web addresses are links.
struct RecordingBrowser : DesktopBrowser {
    QStringList opened;
    bool hasHtmlHandler() override { return true; }
    void open(const QString& url) override { opened << url; }
};

// The control that has the focus, by name: its own, or that of the control it is part of (the
// text field of an editable list, the browser's drawing surface).
QString focusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
            return w->objectName();
    }
    return QStringLiteral("(nothing)");
}

QStringList names(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* name : list)
        result << QString::fromLatin1(name);
    return result;
}

// What a screen reader reads of a control: its role and the states that matter for a button.
struct ReaderView {
    QAccessible::Role role;
    bool focusable;
    bool checkable;
    bool checked;
};

// The checked state after each change of it that Bold reported, while a reader listens.
std::vector<bool>* g_checkedChanges = nullptr;
QObject* g_watched = nullptr;

void recordCheckedChange(QAccessibleEvent* event) {
    if (g_checkedChanges && event->type() == QAccessible::StateChanged &&
        event->object() == g_watched &&
        static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked)
        g_checkedChanges->push_back(
            bool(QAccessible::queryAccessibleInterface(g_watched)->state().checked));
}

ReaderView readerView(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    const QAccessible::State state = iface->state();
    return {iface->role(), bool(state.focusable), bool(state.checkable), bool(state.checked)};
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private:
    RecordingBrowser m_browser;
    std::unique_ptr<FormFixture> f;

    // Tabs from the page's tab through the page until the focus is back on the tabs, and lists
    // the controls on the way.
    QStringList tabThrough(int page) {
        QTabWidget* pages = f->form->pageControl();
        pages->setCurrentIndex(page);
        QTabBar* tabs = pages->tabBar();
        tabs->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int step = 0; step < 60 && QApplication::focusWidget(); ++step) {
            QWidget* before = QApplication::focusWidget();
            QTest::keyClick(before, Qt::Key_Tab);
            // The browser hands the focus on once its page has nothing left to take, a moment
            // after the key.
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() != before; })) {
                reached << QStringLiteral("(stays on %1)").arg(focusedControl());
                break;
            }
            if (QApplication::focusWidget() == tabs)
                break;
            reached << focusedControl();
        }
        return reached;
    }

private Q_SLOTS:
    void init() {
        DesktopBrowser::setStandard(&m_browser);
        f = std::make_unique<FormFixture>();
        f->form->show();
        QVERIFY(QTest::qWaitForWindowActive(f->form));
    }
    void cleanup() {
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
        DesktopBrowser::setStandard(nullptr);
    }

    // Tab reaches every control a user can act on, in reading order, each page's help button
    // last; a radio group is one stop (its checked button), a disabled field none.
    void tabReachesEveryControl_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("1. Generic settings")
            << 0
            << names({"WidthUpDown", "PercentToggle", "HeightUpDown", "PercentToggle2",
                      "ButtonType", "popupOver", "Border3D", "isHorizontal", "AlignLeft",
                      "UseArrows", "Arrow3D", "UseSound", "UseSoundfilename", "MouseOverSound",
                      "UseSoundclick", "ClickSound", "HelpButton1"});
        QTest::newRow("2. Additional settings")
            << 1 << names({"BgColor",       "BTNBgNormal",   "BgColorHigh",     "BTNBgHigh",
                           "FontColor",     "BTNFontNormal", "FontColorHigh",   "BTNFontHigh",
                           "ShadowCheck",   "ShadowColor",   "BTNShadowNormal", "ShadowHighColor",
                           "BTNShadowHigh", "Background",    "GetBkgImage",     "PreviewButton",
                           "FontName",      "BTNSelectFont", "FontSizeUpdown",  "BoldButton",
                           "ItalicButton",  "SubUsesSame",   "StatusString",    "ShowLink",
                           "HelpButton2"});
        QTest::newRow("3. Menu Structure")
            << 2
            << names({"MenuTree", "ItemLabel1", "ItemLabel2", "ItemLink", "ItemTarget", "ItemImage",
                      "GetImageButton", "NewItem", "NewSubItem", "LoadItems", "SaveItems",
                      "UnfoldButton", "FoldButton", "DeleteItem", "DeleteAllItems", "HelpButton3"});
        QTest::newRow("4. Presettings")
            << 3
            << names({"PreAppletLines", "LoadPreApplet", "DefaultTarget", "ParamLines",
                      "LoadParams", "PostAppletLines", "LoadPostApplet", "IMGUseFile",
                      "DefaultIMGpath", "SNDUseFile", "DefaultSNDpath", "MayScript", "AppletCode",
                      "AppletArchive", "AppletName", "UseCodebase", "HelpButton4"});
        QTest::newRow("5. Code Generation")
            << 4
            << names({"Generate", "SaveCode1Button", "Generate2", "SaveCode2Button",
                      "IncludeBasicHTML", "IncludeMenuScript", "IncludePlainLinks", "SourceText",
                      "PublishButton", "HelpButton5"});
        QTest::newRow("6. Preview Menu") << 5 << names({"PreviewBrowser", "HelpButton6"});
        QTest::newRow("Preferences & About")
            << 6
            << names({"UrlLabel1", "URLLabel2", "AutoLoadSettings", "AutoLoadProject",
                      "AutoSaveSettings", "AutoSaveProject", "EnableHints", "DefLang1", "NoNag",
                      "Button1", "Button2", "LoadSettingsButton", "SaveSettingsButton",
                      "NewProjectButton", "DefaultButton", "HelpButton7"});
    }
    void tabReachesEveryControl() {
        QFETCH(int, page);
        QFETCH(QStringList, controls);
        QCOMPARE(tabThrough(page), controls);
    }

    // Space on a focused colour button opens the colour dialog at its field's colour, and the
    // chosen colour goes into that field.
    void spaceOpensTheColourDialog_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::newRow("BTNBgNormal") << "BTNBgNormal"
                                     << "BgColor";
        QTest::newRow("BTNBgHigh") << "BTNBgHigh"
                                   << "BgColorHigh";
        QTest::newRow("BTNFontNormal") << "BTNFontNormal"
                                       << "FontColor";
        QTest::newRow("BTNFontHigh") << "BTNFontHigh"
                                     << "FontColorHigh";
        QTest::newRow("BTNShadowNormal") << "BTNShadowNormal"
                                         << "ShadowColor";
        QTest::newRow("BTNShadowHigh") << "BTNShadowHigh"
                                       << "ShadowHighColor";
    }
    void spaceOpensTheColourDialog() {
        QFETCH(QString, button);
        QFETCH(QString, field);
        f->form->pageControl()->setCurrentIndex(1);
        auto* edit = f->find<QLineEdit>(qPrintable(field));
        typeInto(edit, QStringLiteral("1A2B3C"));
        QWidget* colourButton = f->find(qPrintable(button));
        colourButton->setFocus(Qt::TabFocusReason);
        QVERIFY(colourButton->hasFocus());
        f->dialogs.colours = {QColor(0x12, 0x34, 0x56)};
        QTest::keyClick(colourButton, Qt::Key_Space);
        QCOMPARE(f->dialogs.colourStarts, std::vector<QColor>{QColor(0x1A, 0x2B, 0x3C)});
        QCOMPARE(edit->text(), QStringLiteral("123456"));
    }

    // Space presses the other tool buttons too: a Browse button opens its file dialog, Bold
    // toggles, the Sample shows the mouse-over look while Space is held.
    void spacePressesToolButtons() {
        f->form->pageControl()->setCurrentIndex(0);
        QWidget* browse = f->find("ClickSound");
        browse->setFocus(Qt::TabFocusReason);
        f->dialogs.files = {QStringLiteral("/sounds/click.au")};
        QTest::keyClick(browse, Qt::Key_Space);
        QCOMPARE(f->dialogs.fileDialogs.size(), std::size_t{1});
        QCOMPARE(f->find<QLineEdit>("UseSoundclick")->text(), QStringLiteral("click.au"));

        f->form->pageControl()->setCurrentIndex(1);
        auto* bold = f->find<QToolButton>("BoldButton");
        bold->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bold, Qt::Key_Space);
        QVERIFY(f->form->options().isOn(tarvinex::Opt::BoldButton));

        auto* sample = f->find<SampleButton>("PreviewButton");
        sample->setFocus(Qt::TabFocusReason);
        QTest::keyPress(sample, Qt::Key_Space);
        QCOMPARE(sample->backgroundColor(), QColor(0xFF, 0x5D, 0x00));
        QTest::keyRelease(sample, Qt::Key_Space);
        QCOMPARE(sample->backgroundColor(), QColor(0xFF, 0xCC, 0x99));
        // Leaving with Space still down ends the mouse-over look too.
        QTest::keyPress(sample, Qt::Key_Space);
        bold->setFocus(Qt::TabFocusReason);
        QCOMPARE(sample->backgroundColor(), QColor(0xFF, 0xCC, 0x99));
    }

    void enterOpensAWebAddress() {
        f->form->pageControl()->setCurrentIndex(6);
        QWidget* home = f->find("UrlLabel1");
        home->setFocus(Qt::TabFocusReason);
        QTest::keyClick(home, Qt::Key_Return);
        QCOMPARE(m_browser.opened,
                 QStringList{QStringLiteral("https://www.kelvaro.net/tarvinex/")});
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(home);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name),
                 QStringLiteral("https://www.kelvaro.net/tarvinex/"));
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_browser.opened.size(), 2);
    }

    // F1 opens the help page of the page shown, wherever the focus is.
    void f1OpensThePagesHelp_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("help");
        QTest::newRow("page 1, in a field") << 0 << "WidthEdit"
                                            << "GeneralSettings.htm";
        QTest::newRow("page 2, on a colour button") << 1 << "BTNBgNormal"
                                                    << "AdditionalSettings.htm";
        QTest::newRow("page 3, in the tree") << 2 << "MenuTree"
                                             << "MenuStructure.htm";
        QTest::newRow("page 4, in a memo") << 3 << "ParamLines"
                                           << "Presettings.htm";
        QTest::newRow("page 5, in the code") << 4 << "SourceText"
                                             << "CodeGeneration.htm";
        QTest::newRow("page 7, on a check box") << 6 << "NoNag"
                                                << "Preferences.htm";
    }
    void f1OpensThePagesHelp() {
        QFETCH(int, page);
        QFETCH(QString, focus);
        QFETCH(QString, help);
        f->form->pageControl()->setCurrentIndex(page);
        QWidget* control = f->find(qPrintable(focus));
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_F1);
        QCOMPARE(f->form->pageControl()->currentIndex(),
                 tarvinex::ui::pageIndex(tarvinex::ui::Page::Preview));
        QCOMPARE(f->form->previewActions().lastAddress().fileName(), help);
    }

    // A screen reader finds Bold as a control that is either on or off, and hears it change
    // when Space toggles it.
    void boldToScreenReaders() {
        f->form->pageControl()->setCurrentIndex(1);
        auto* bold = f->find<QToolButton>("BoldButton");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bold);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Bold"));
        const ReaderView up = readerView(bold);
        QCOMPARE(up.role, QAccessible::CheckBox);
        QVERIFY(up.focusable);
        QVERIFY(up.checkable);
        QVERIFY(!up.checked);

        std::vector<bool> checkedChanges;
        g_checkedChanges = &checkedChanges;
        g_watched = bold;
        {
            const AccessibilityOn on(recordCheckedChange);
            const auto done = qScopeGuard([] { g_checkedChanges = nullptr; });
            bold->setFocus(Qt::TabFocusReason);
            QTest::keyClick(bold, Qt::Key_Space);
            QCOMPARE(readerView(bold).checked, true);
            QTest::keyClick(bold, Qt::Key_Space);
            QCOMPARE(readerView(bold).checked, false);
        }
        QCOMPARE(checkedChanges, (std::vector<bool>{true, false}));
        QVERIFY(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
