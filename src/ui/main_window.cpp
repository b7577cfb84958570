/*
 * The program's main window: seven tabbed pages whose option controls the FormBuilder stores in
 * m_controls by option id, mirrored both ways with the m_options model. showOption() writes the
 * model into a control, and the signals hooked up by connectOption() write user edits into the
 * model. The model reports each change back through optionChanged(), which shows it again and runs
 * side effects such as the sample preview, hints and the codebase field. Every user-triggered
 * handler runs through handle(). The save-tree dialog's file name doubles as the tree file that
 * settings are saved with and loaded from.
 */
#include "ui/main_window.h"

#include "codegen/generator.h"
#include "io/text_file.h"
#include "model/colour.h"
#include "store/code_files.h"
#include "store/saved_settings.h"
#include "ui/controls/sample_button.h"
#include "ui/controls/spin_edit.h"
#include "ui/guarded.h"
#include "ui/menu_tree_model.h"
#include "ui/page_additional.h"
#include "ui/page_code.h"
#include "ui/page_frame.h"
#include "ui/page_generic.h"
#include "ui/page_prefs.h"
#include "ui/page_presettings.h"
#include "ui/page_preview.h"
#include "ui/page_structure.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace tarvinex::ui {

namespace {

const QString kFragmentFilter =
    QStringLiteral("Text files (*.txt)|*.TXT| HTML files (*.htm; *.html)|*.HTM;*.HTML");
const QString kTreeFilter = QStringLiteral("Text files (*.txt)|*.TXT");

QString toQt(std::string_view text) {
    // The view is not null-terminated, so its length is passed; the bytes are read as UTF-8.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A lines option keeps CR LF line breaks; the memo shows them as its own paragraphs.
QString linesForMemo(const std::string& text) {
    QString shown = toQt(text);
    // "a" CR LF "b" becomes "a" LF "b", which the memo shows as two paragraphs.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

std::string linesFromMemo(const QPlainTextEdit* memo) {
    // The raw text keeps every character as typed (toPlainText would turn no-break spaces into
    // plain ones); paragraph and line separators become CR LF.
    QString text = memo->document()->toRawText();
    // The inverse of linesForMemo: a memo with paragraphs "a" and "b" gives "a" CR LF "b". That
    // lets showOption compare the memo with the stored option text.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n'))
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out.toStdString();
}

class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // Only the horizontal tab padding changes, to 12 pixels; every other metric comes from the
        // wrapped style.
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

std::string localPath(const QString& fileName) {
    // Gives the name in Qt's local 8-bit file-name encoding, carried in a std::string.
    return QFile::encodeName(fileName).toStdString();
}

} // namespace

// The window gets a customised title bar with only the system menu and close button, and a size
// fixed below.
TForm1::TForm1(DialogService& dialogs, SettingsStore store, std::string programDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_dialogs(dialogs), m_store(std::move(store)), m_programDir(std::move(programDir)) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(714, 509);
    setFont(windowFont());
    setAccessibleName(QStringLiteral("Tarvinex"));

    // The open dialog gets only its kind here; loadFragment sets and clears its filter each time.
    m_openDialog.kind = FileDialogState::Kind::Open;
    m_loadTreeDialog = {FileDialogState::Kind::Open,
                        QStringLiteral("Load menu tree from text file"),
                        kTreeFilter,
                        {},
                        {},
                        false};
    m_saveTreeDialog = {FileDialogState::Kind::Save,
                        QStringLiteral("Save menu tree as text file"),
                        kTreeFilter,
                        {},
                        {},
                        true};
    m_saveCodeDialog = {FileDialogState::Kind::Save,
                        QStringLiteral("Save generated HTML code"),
                        {},
                        {},
                        {},
                        true,
                        true};

    // The pages must exist first, because the builder fills m_controls, which the loop below
    // reads.
    buildPages();

    // Creation values into the controls, then user edits into the model.
    for (const OptionInfo& o : GeneratorOptions::all()) {
        // Each value is shown before its handlers are connected, so filling the controls writes
        // nothing back to the model.
        showOption(o.id);
        connectOption(o.id);
    }
    connectHandlers();
    // No option change fires at construction, so the codebase field's state is set from the
    // initial option here.
    UseCodebaseClick();
    m_hints.setOn(false); // until start-up applies EnableHints

    // Tab 6 is Preferences & About. It is selected before currentChanged is connected, so this
    // selection runs no handler.
    m_pages->setCurrentIndex(6);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 1 repaints the sample on the additional settings page. Index 5 asks for the
        // preview browser, whose result is not used.
        if (index == 1)
            handle([this] { Sheet2Show(); });
        else if (index == 5)
            handle([this] { previewBrowser(); });
    });
    // The model reports changes only after every control and handler is in place.
    m_options.setObserver(this);
}

TForm1::~TForm1() {
    // Changes made while the window is being torn down no longer reach it.
    m_options.setObserver(nullptr);
    // The controls go first, while the models they show are still there.
    delete m_pages;
    // Deleting a child removes it from this widget's children, so QWidget's destructor does not
    // delete it again.
    m_pages = nullptr;
}

template <class F>
void TForm1::handle(F&& handler) {
    // Every button and control handler goes through here, passing the dialog service and this
    // window to guarded().
    guarded(m_dialogs, this, std::forward<F>(handler));
}

void TForm1::buildPages() {
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setGeometry(0, 0, 713, 505);
    m_pages->setAccessibleName(QStringLiteral("Pages"));
    // Narrower tab padding, so that the seven tabs fit the window's width.
    auto* tabStyle = new CompactTabStyle;
    // QWidget::setStyle takes no ownership, so the tab widget is made the parent and deletes the
    // style with it.
    tabStyle->setParent(m_pages);
    m_pages->tabBar()->setStyle(tabStyle);

    // Pages are added in tab order, so indices 0 to 6 follow these calls. The constructor and the
    // currentChanged handler depend on that order.
    FormBuilder builder(m_hints, m_controls);
    const auto addPage = [this](const char* name, const QString& caption) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        page->setAccessibleName(caption);
        m_pages->addTab(page, caption);
        return page;
    };
    m_generic = std::make_unique<GenericPage>(
        builder, addPage("Sheet1", QStringLiteral("1. Generic settings")));
    m_additional = std::make_unique<AdditionalPage>(
        builder, addPage("Sheet2", QStringLiteral("2. Additional settings")));
    m_structure = std::make_unique<StructurePage>(
        builder, addPage("TreeDesignSheet", QStringLiteral("3. Menu Structure")));
    m_presettings = std::make_unique<PresettingsPage>(
        builder, addPage("Presettings", QStringLiteral("4. Presettings")));
    m_code = std::make_unique<CodePage>(
        builder, addPage("CodeGenerationSheet", QStringLiteral("5. Code Generation")));
    m_preview = std::make_unique<PreviewPage>(
        builder, addPage("PreviewTabSheet", QStringLiteral("6. Preview Menu")));
    // "&&" shows one ampersand in the tab, since a single one would mark a shortcut. The
    // accessible name below is set without the doubling.
    m_prefs = std::make_unique<PrefsPage>(
        builder, addPage("SheetPrefs", QStringLiteral("Preferences && About")));
    m_pages->widget(6)->setAccessibleName(QStringLiteral("Preferences & About"));

    // The model presents m_tree, and the menu structure page's view displays it.
    m_treeModel = std::make_unique<MenuTreeModel>(m_tree);
    m_structure->tree()->setModel(m_treeModel.get());
}

QWebEngineView* TForm1::previewBrowser() {
    return m_preview->browser();
}

bool TForm1::hasPreviewBrowser() const {
    return m_preview->hasBrowser();
}

// ---- Mirroring ----------------------------------------------------------------------------

void TForm1::showOption(Opt id) {
    // A null entry is an option with no control, and nothing is shown for it.
    QWidget* w = m_controls[static_cast<std::size_t>(id)];
    if (!w)
        return;
    // Each case sets a control only when it differs from the model. A user edit comes back here
    // through optionChanged(), and with equal text nothing is set, so the caret and selection stay
    // where the user left them.
    switch (GeneratorOptions::info(id).kind) {
    case OptionKind::CheckBox:
    case OptionKind::RadioButton:
    case OptionKind::Toggle: {
        auto* button = static_cast<QAbstractButton*>(w);
        if (button->isChecked() != m_options.isOn(id))
            button->setChecked(m_options.isOn(id));
        break;
    }
    case OptionKind::Text:
    case OptionKind::SpinnerText: {
        auto* edit = static_cast<QLineEdit*>(w);
        const QString text = toQt(m_options.text(id));
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case OptionKind::Lines: {
        auto* memo = static_cast<QPlainTextEdit*>(w);
        // setPlainText fires textChanged, which would write the text straight back, so the memo's
        // signals are blocked while it changes.
        if (linesFromMemo(memo) != m_options.text(id)) {
            const QSignalBlocker block(memo);
            memo->setPlainText(linesForMemo(m_options.text(id)));
        }
        break;
    }
    case OptionKind::ListChoice: {
        auto* combo = static_cast<QComboBox*>(w);
        if (combo->currentIndex() != m_options.index(id)) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(m_options.index(id));
        }
        break;
    }
    case OptionKind::EditableList: {
        auto* combo = static_cast<QComboBox*>(w);
        // The index is set before the text, because choosing an item replaces the edit text; the
        // model's text then wins.
        const QSignalBlocker block(combo);
        if (combo->currentIndex() != m_options.index(id))
            combo->setCurrentIndex(m_options.index(id));
        const QString text = toQt(m_options.text(id));
        if (combo->currentText() != text)
            combo->setEditText(text);
        break;
    }
    case OptionKind::Spinner:
        // The number shows in the linked text, which reports its own change.
        break;
    }
}

void TForm1::connectOption(Opt id) {
    // The casts rely on the builder having made the control type that each kind stands for.
    QWidget* w = m_controls[static_cast<std::size_t>(id)];
    if (!w)
        return;
    switch (GeneratorOptions::info(id).kind) {
    case OptionKind::CheckBox:
    case OptionKind::RadioButton: {
        const bool radio = GeneratorOptions::info(id).kind == OptionKind::RadioButton;
        connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this,
                [this, id, radio](bool checked) {
                    // A click on a radio button always turns it on; afterwards the control shows
                    // the model's state whatever the click made of it.
                    const auto resync = qScopeGuard([this, id] { showOption(id); });
                    // The guard runs when the lambda is left, whether handle() returns or throws,
                    // so the resync happens either way.
                    handle([&] { m_options.setOn(id, radio || checked); });
                });
        break;
    }
    case OptionKind::Toggle:
        // Toggles are stored and repainted in one step, without a resync of the button.
        connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this,
                [this, id](bool down) {
                    handle([&] {
                        m_options.setOn(id, down);
                        UpdatePreview(); // BoldButtonClick, ItalicButtonClick
                    });
                });
        break;
    case OptionKind::Text:
    case OptionKind::SpinnerText:
        // textEdited fires only for user typing, not for setText in showOption, so showing a value
        // never echoes back.
        connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, this,
                [this, id](const QString& text) {
                    handle([&] { m_options.setText(id, text.toStdString()); });
                });
        break;
    case OptionKind::Lines: {
        auto* memo = static_cast<QPlainTextEdit*>(w);
        // textChanged also fires on programmatic changes, which is why showOption blocks the
        // memo's signals.
        connect(memo, &QPlainTextEdit::textChanged, this,
                [this, id, memo] { handle([&] { m_options.setText(id, linesFromMemo(memo)); }); });
        break;
    }
    case OptionKind::ListChoice:
        // activated fires only for a user choice, not for setCurrentIndex.
        connect(static_cast<QComboBox*>(w), &QComboBox::activated, this,
                [this, id](int index) { handle([&] { m_options.setIndex(id, index); }); });
        break;
    case OptionKind::EditableList: {
        auto* combo = static_cast<QComboBox*>(w);
        connect(combo, &QComboBox::activated, this,
                [this, id](int index) { handle([&] { m_options.setIndex(id, index); }); });
        // The typed text and the chosen index are stored as separate updates of the same option.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, id](const QString& text) {
            handle([&] { m_options.setText(id, text.toStdString()); });
        });
        break;
    }
    case OptionKind::Spinner:
        connect(static_cast<SpinEdit*>(w), &SpinEdit::stepRequested, this, [this, id](int steps) {
            // Steps are added to the position read after settleSpinner(): position 12 and one step
            // down ask for 11.
            handle([&] {
                m_options.settleSpinner(id);
                m_options.setPosition(id, m_options.position(id) + steps);
            });
        });
        break;
    }
}

void TForm1::optionChanged(Opt id) {
    // Every change is shown first, then the option's side effects run.
    showOption(id);
    switch (id) {
    case Opt::EnableHints:
        EnableHintsClick();
        break;
    case Opt::UseCodebase:
        UseCodebaseClick();
        break;
    case Opt::BgColor:
    case Opt::BgColorHigh:
    case Opt::FontColor:
    case Opt::FontColorHigh:
    case Opt::ShadowColor:
    case Opt::ShadowHighColor:
    case Opt::FontName:
    case Opt::FontSize:
        UpdatePreview(); // FontColorChange, FontNameChange, FontSizeChange
        break;
    default:
        break;
    }
}

void TForm1::spinnerPositionChanging(Opt spinner) {
    if (spinner == Opt::FontSizeUpdown)
        UpdatePreview(); // FontSizeUpdownChanging: paints the size before the step
}

void TForm1::windowCentreRequested() {
    // Uses the window's own screen, falling back to the primary one; with neither there is nothing
    // to centre on.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect desktop = s->virtualGeometry();
    const QSize size = frameGeometry().size();
    // Centres on the virtual desktop of all screens, clamped to its top-left corner. A 1920 by
    // 1080 desktop at (0, 0) and a 730 by 548 frame give (595, 266); a frame wider than the
    // desktop gets left 0.
    const int left = std::max(0, (desktop.width() - size.width()) / 2);
    const int top = std::max(0, (desktop.height() - size.height()) / 2);
    move(desktop.x() + left, desktop.y() + top);
}

// ---- Handlers -----------------------------------------------------------------------------

void TForm1::connectHandlers() {
    // Both generate buttons, and both save buttons, share a handler that tells the language from
    // the button passed in.
    connect(m_code->generate1(), &QPushButton::clicked, this,
            [this] { handle([this] { GenerateClick(m_code->generate1()); }); });
    connect(m_code->generate2(), &QPushButton::clicked, this,
            [this] { handle([this] { GenerateClick(m_code->generate2()); }); });
    connect(m_code->saveCode1(), &QToolButton::clicked, this,
            [this] { handle([this] { SaveCode2ButtonClick(m_code->saveCode1()); }); });
    connect(m_code->saveCode2(), &QToolButton::clicked, this,
            [this] { handle([this] { SaveCode2ButtonClick(m_code->saveCode2()); }); });

    connect(m_presettings->loadPreApplet(), &QToolButton::clicked, this,
            [this] { handle([this] { LoadPreAppletClick(); }); });
    connect(m_presettings->loadParams(), &QToolButton::clicked, this,
            [this] { handle([this] { LoadParamsClick(); }); });
    connect(m_presettings->loadPostApplet(), &QToolButton::clicked, this,
            [this] { handle([this] { LoadPostAppletClick(); }); });

    // Each colour button passes itself, and its place in colourButtons() picks the option it
    // edits.
    for (QToolButton* button : m_additional->colourButtons())
        connect(button, &QToolButton::clicked, this,
                [this, button] { handle([this, button] { BTNBgNormalClick(button); }); });
    connect(m_additional->selectFont(), &QToolButton::clicked, this,
            [this] { handle([this] { BTNSelectFontClick(); }); });
    SampleButton* sample = m_additional->sampleButton();
    // While the sample is held down it shows the highlight colours; on release the normal look
    // returns.
    connect(sample, &SampleButton::pressed, this,
            [this] { handle([this] { PreviewButtonMouseDown(); }); });
    connect(sample, &SampleButton::released, this,
            [this] { handle([this] { PreviewButtonMouseUp(); }); });

    connect(m_prefs->defaultButton(), &QPushButton::clicked, this,
            [this] { handle([this] { DefaultButtonClick(); }); });
    connect(m_prefs->saveSettingsButton(), &QPushButton::clicked, this,
            [this] { handle([this] { SaveSettingsButtonClick(); }); });
    connect(m_prefs->loadSettingsButton(), &QPushButton::clicked, this,
            [this] { handle([this] { LoadSettingsButtonClick(); }); });
}

void TForm1::showCode(const GeneratedCode& code) {
    // Lines are joined with LF and no trailing break, so three lines give two separators.
    std::string text;
    for (std::size_t i = 0; i < code.lineCount(); ++i) {
        if (i > 0)
            text += '\n';
        text += code.line(i);
    }
    m_code->sourceText()->setPlainText(toQt(text));
}

void TForm1::GenerateClick(QObject* sender) {
    // The second button selects language 2; any other sender means 1.
    const int language = sender == m_code->generate2() ? 2 : 1;
    // repairButtonType runs on the options before generation, so the generator sees its result.
    repairButtonType(m_options);
    showCode(generate(m_options, m_tree, GenerationMode::FullPage, language));
}

void TForm1::SaveCode2ButtonClick(QObject* sender) {
    const int language = sender == m_code->saveCode2() ? 2 : 1;
    // The menu items joined into one line replace the memo's code, whether saved or not.
    const std::string line =
        generate(m_options, m_tree, GenerationMode::MenuItemsOnly, language).joined();
    m_code->sourceText()->setPlainText(toQt(line));
    if (!m_dialogs.runFileDialog(this, m_saveCodeDialog))
        return;
    // The file gets the joined line plus one CR LF, at the chosen name in local encoding.
    writeFileSafely(localPath(m_saveCodeDialog.fileName), line + "\r\n");
}

void TForm1::loadFragment(Opt memo) {
    m_openDialog.filter = kFragmentFilter;
    // The shared open dialog carries no filter of its own between uses, also after a failure.
    const auto clearFilter = qScopeGuard([this] { m_openDialog.filter.clear(); });
    if (!m_dialogs.runFileDialog(this, m_openDialog))
        return;
    // Setting the option shows the text in its memo through optionChanged() and showOption().
    m_options.setText(memo, readFragmentFile(localPath(m_openDialog.fileName)));
}

void TForm1::LoadPreAppletClick() {
    loadFragment(Opt::PreAppletLines);
}

void TForm1::LoadParamsClick() {
    loadFragment(Opt::ParamLines);
}

void TForm1::LoadPostAppletClick() {
    loadFragment(Opt::PostAppletLines);
}

QColor TForm1::HexToColor(const std::string& text) {
    const std::uint32_t value = hexToColor(text);
    return QColor(redOf(value), greenOf(value), blueOf(value));
}

void TForm1::paintSample(Opt background, Opt font, bool withName) {
    // Each part is set as soon as it is known: an error in a later one leaves the earlier ones.
    SampleButton* sample = m_additional->sampleButton();
    sample->setBackgroundColor(HexToColor(m_options.text(background)));
    sample->setTextColor(HexToColor(m_options.text(font)));
    // The spinner is settled before its position is read as the point size.
    m_options.settleSpinner(Opt::FontSizeUpdown);
    sample->setPointSize(m_options.position(Opt::FontSizeUpdown));
    sample->setBold(m_options.isOn(Opt::BoldButton));
    sample->setItalic(m_options.isOn(Opt::ItalicButton));
    // On press the family is not set, so the sample keeps the one the last normal paint gave it.
    if (withName)
        sample->setFamily(toQt(m_options.text(Opt::FontName)));
}

void TForm1::UpdatePreview() {
    paintSample(Opt::BgColor, Opt::FontColor, true);
}

void TForm1::PreviewButtonMouseDown() {
    paintSample(Opt::BgColorHigh, Opt::FontColorHigh, false);
}

void TForm1::PreviewButtonMouseUp() {
    UpdatePreview();
}

void TForm1::BTNBgNormalClick(QObject* sender) {
    // Listed in the order of colourButtons(); the third button, for example, edits FontColor.
    static constexpr Opt kFields[] = {Opt::BgColor,       Opt::BgColorHigh, Opt::FontColor,
                                      Opt::FontColorHigh, Opt::ShadowColor, Opt::ShadowHighColor};
    const auto& buttons = m_additional->colourButtons();
    const auto it = std::find(buttons.begin(), buttons.end(), sender);
    // A sender that is not among the colour buttons changes nothing.
    if (it == buttons.end())
        return;
    const std::optional<QColor> chosen = m_dialogs.chooseColor(this, m_lastColour);
    if (!chosen)
        return;
    // The choice becomes the starting colour of the next dialog; a cancelled dialog changes
    // nothing.
    m_lastColour = *chosen;
    const Opt field = kFields[it - buttons.begin()];
    m_options.setText(field,
                      colorToHex(colorValue(chosen->red(), chosen->green(), chosen->blue())));
    UpdatePreview();
}

void TForm1::BTNSelectFontClick() {
    // The dialog starts from the current options; a size of 0 or less keeps the window font's
    // size.
    QFont font(windowFont());
    font.setFamilies({toQt(m_options.text(Opt::FontName))});
    m_options.settleSpinner(Opt::FontSizeUpdown);
    const int size = m_options.position(Opt::FontSizeUpdown);
    if (size > 0)
        font.setPointSize(size);
    font.setBold(m_options.isOn(Opt::BoldButton));
    font.setItalic(m_options.isOn(Opt::ItalicButton));
    if (const std::optional<QFont> chosen = m_dialogs.chooseFont(this, font)) {
        int points = chosen->pointSize();
        if (points < 0) // a size given in pixels
            points = qRound(chosen->pixelSize() * 72.0 / logicalDpiY());
        m_options.setPosition(Opt::FontSizeUpdown, points);
        m_options.setText(Opt::FontName, chosen->family().toStdString());
        m_options.setOn(Opt::BoldButton, chosen->bold());
        m_options.setOn(Opt::ItalicButton, chosen->italic());
    }
    // The sample is repainted even when the dialog is cancelled.
    UpdatePreview();
}

void TForm1::EnableHintsClick() {
    m_hints.setOn(m_options.isOn(Opt::EnableHints));
}

// Both colours come from the application palette's active group: Base for the enabled field,
// Window for the disabled one.
QColor TForm1::windowColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor TForm1::inactiveBorderColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

void TForm1::UseCodebaseClick() {
    // Expects the builder to have made a line edit for AppletCodebase.
    auto* field =
        static_cast<QLineEdit*>(m_controls[static_cast<std::size_t>(Opt::AppletCodebase)]);
    field->setEnabled(m_options.isOn(Opt::UseCodebase));
    const QColor colour = field->isEnabled() ? windowColour() : inactiveBorderColour();
    QPalette p = field->palette();
    // The base colour is set for all three groups, so the chosen colour shows whether the field is
    // enabled, disabled or in an inactive window.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    field->setPalette(p);
}

void TForm1::Sheet2Show() {
    UpdatePreview();
}

void TForm1::SaveSettingsButtonClick() {
    // The tree is saved under the save-tree dialog's current file name.
    saveAllSettings(m_store, m_options, localPath(m_saveTreeDialog.fileName), m_programDir);
}

void TForm1::LoadSettingsButtonClick() {
    // The remembered tree file becomes the save-tree dialog's file name before the tree is
    // read, so it stays set when reading the tree fails.
    std::string remembered = localPath(m_saveTreeDialog.fileName);
    const auto takeName = qScopeGuard([&] {
        m_saveTreeDialog.fileName = QFile::decodeName(QByteArray::fromStdString(remembered));
    });
    loadAllSettings(m_store, m_options, m_tree, remembered, m_programDir);
}

void TForm1::DefaultButtonClick() {
    applyDefaults(m_options, m_tree);
}

} // namespace tarvinex::ui
