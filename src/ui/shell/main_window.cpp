#include "ui/shell/main_window.h"

#include "io/text_file.h"
#include "store/project.h"
#include "store/saved_settings.h"
#include "store/window_placement.h"
#include "ui/common/app_title.h"
#include "ui/pages/appearance_editor.h"
#include "ui/pages/code_actions.h"
#include "ui/controls/sample_button.h"
#include "ui/common/guarded.h"
#include "ui/pages/media_picker.h"
#include "ui/tree/menu_tree_model.h"
#include "ui/common/option_binding.h"
#include "ui/pages/additional_page.h"
#include "ui/pages/code_page.h"
#include "ui/common/page_frame.h"
#include "ui/pages/generic_page.h"
#include "ui/pages/prefs_page.h"
#include "ui/pages/presettings_page.h"
#include "ui/pages/preview_page.h"
#include "ui/tree/structure_page.h"
#include "ui/pages/preview_actions.h"
#include "ui/common/qt_text.h"
#include "ui/tree/session.h"
#include "ui/tree/tree_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>

namespace tarvinex::ui {

namespace {

const QString kTreeFilter = QStringLiteral("Text files (*.txt)|*.TXT");

class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

TForm1::TForm1(DialogService& dialogs, Session& session, SettingsStore store,
               std::string programDir, std::string helpDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_dialogs(dialogs), m_session(session), m_store(std::move(store)),
      m_programDir(std::move(programDir)),
      m_helpDir(helpDir.empty() ? m_programDir + "helpfiles/" : std::move(helpDir)) {
    setObjectName(QStringLiteral("Form1"));
    setFixedSize(714, 509);
    setFont(windowFont());
    setAccessibleName(QStringLiteral("Tarvinex"));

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

    buildPages();

    Project& p = project();
    m_appearance = std::make_unique<AppearanceEditor>(p.options(), m_dialogs, *m_additional, this);
    m_codeActions =
        std::make_unique<CodeActions>(p, m_dialogs, *m_code, this, m_openDialog, m_saveCodeDialog);
    m_treeEditor = std::make_unique<TreeEditor>(m_session, m_dialogs, *m_structure, this,
                                                m_loadTreeDialog, m_saveTreeDialog);
    m_media = std::make_unique<MediaPicker>(p.options(), m_dialogs, this, m_openDialog, *m_generic,
                                            *m_additional, *m_structure,
                                            [this](QObject* field) { ItemChange(field); });
    OptionBinding::Reactions reactions;
    reactions.guarded = [this](const std::function<void()>& handler) { handle(handler); };
    reactions.changed = [this](Opt id) { optionReaction(id); };
    reactions.spinnerChanging = [this](Opt spinner) {
        if (spinner == Opt::FontSizeUpdown)
            fontSizeStepping();
    };
    m_binding = std::make_unique<OptionBinding>(p.options(), m_controls, std::move(reactions));
    m_previewActions = std::make_unique<PreviewActions>(p, *m_codeActions, *m_preview, m_pages,
                                                        m_programDir, m_helpDir);

    connectHandlers();
    UseCodebaseClick();
    m_hints.setOn(false); // until start-up applies EnableHints

    m_pages->setCurrentIndex(6);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            handle([this] { Sheet2Show(); });
        else if (index == 5)
            handle([this] { PreviewTabSheetShow(); });
    });
}

TForm1::~TForm1() {
    m_binding.reset();
    m_treeEditor.reset();
    // The controls go first, while the models they show are still there.
    delete m_pages;
    m_pages = nullptr;
}

Project& TForm1::project() {
    return m_session.project();
}

GeneratorOptions& TForm1::options() {
    return project().options();
}

MenuTree& TForm1::tree() {
    return project().tree();
}

MenuTreeModel* TForm1::treeModel() const {
    return m_session.model();
}

template <class F>
void TForm1::handle(F&& handler) {
    guarded(m_dialogs, this, std::forward<F>(handler));
}

void TForm1::buildPages() {
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setGeometry(0, 0, 713, 505);
    m_pages->setAccessibleName(QStringLiteral("Pages"));
    // Narrower tab padding, so that the seven tabs fit the window's width.
    auto* tabStyle = new CompactTabStyle;
    tabStyle->setParent(m_pages);
    m_pages->tabBar()->setStyle(tabStyle);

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
    m_prefs = std::make_unique<PrefsPage>(
        builder, addPage("SheetPrefs", QStringLiteral("Preferences && About")));
    m_pages->widget(6)->setAccessibleName(QStringLiteral("Preferences & About"));
}

QWebEngineView* TForm1::previewBrowser() {
    return m_preview->browser();
}

bool TForm1::hasPreviewBrowser() const {
    return m_preview->hasBrowser();
}

// ---- Option reactions ---------------------------------------------------------------------

void TForm1::optionReaction(Opt id) {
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
    case Opt::BoldButton:
    case Opt::ItalicButton:
        UpdatePreview(); // FontColorChange, FontNameChange, FontSizeChange, BoldButtonClick, ...
        break;
    default:
        break;
    }
}

void TForm1::fontSizeStepping() {
    // FontSizeUpdownChanging paints the size before the step. A colour text the Sample cannot
    // show is reported, and the step still goes ahead.
    handle([this] { UpdatePreview(); });
}

void TForm1::centreWindow() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect desktop = s->virtualGeometry();
    const QRect frame = frameGeometry();
    const WindowRect centred =
        centredOnDesktop({frame.left(), frame.top(), frame.width(), frame.height()},
                         {desktop.width(), desktop.height()});
    move(desktop.x() + centred.left, desktop.y() + centred.top);
}

// ---- Handlers -----------------------------------------------------------------------------

void TForm1::connectHandlers() {
    const auto onClick = [this](QAbstractButton* button, auto handler) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button, handler] { handle([&] { handler(button); }); });
    };
    onClick(m_code->generate1(), [this](QObject* s) { GenerateClick(s); });
    onClick(m_code->generate2(), [this](QObject* s) { GenerateClick(s); });
    onClick(m_code->saveCode1(), [this](QObject* s) { SaveCode2ButtonClick(s); });
    onClick(m_code->saveCode2(), [this](QObject* s) { SaveCode2ButtonClick(s); });
    onClick(m_presettings->loadPreApplet(), [this](QObject*) { LoadPreAppletClick(); });
    onClick(m_presettings->loadParams(), [this](QObject*) { LoadParamsClick(); });
    onClick(m_presettings->loadPostApplet(), [this](QObject*) { LoadPostAppletClick(); });
    for (QToolButton* button : m_additional->colourButtons())
        onClick(button, [this](QObject* s) { BTNBgNormalClick(s); });
    onClick(m_additional->selectFont(), [this](QObject*) { BTNSelectFontClick(); });
    for (QToolButton* button : {m_generic->mouseOverSound(), m_generic->clickSound(),
                                m_additional->getBkgImage(), m_structure->getImageButton()})
        onClick(button, [this](QObject* s) { MouseOverSoundClick(s); });

    SampleButton* sample = m_additional->sampleButton();
    connect(sample, &SampleButton::pressed, this,
            [this] { handle([this] { PreviewButtonMouseDown(); }); });
    connect(sample, &SampleButton::released, this,
            [this] { handle([this] { PreviewButtonMouseUp(); }); });

    onClick(m_prefs->defaultButton(), [this](QObject*) { DefaultButtonClick(); });
    onClick(findChild<QPushButton*>(QStringLiteral("NewProjectButton")),
            [this](QObject*) { NewProjectButtonClick(); });
    for (QToolButton* help : {m_generic->helpButton(), m_additional->helpButton(),
                              m_structure->helpButton(), m_presettings->helpButton(),
                              m_code->helpButton(), m_preview->helpButton(), m_prefs->helpButton()})
        onClick(help, [this](QObject* s) { HelpButton6Click(s); });
    onClick(m_prefs->saveSettingsButton(), [this](QObject*) { SaveSettingsButtonClick(); });
    onClick(m_prefs->loadSettingsButton(), [this](QObject*) { LoadSettingsButtonClick(); });
    // The project buttons of the preferences page are twins of page 3's tree buttons.
    onClick(findChild<QPushButton*>(QStringLiteral("Button1")),
            [this](QObject*) { LoadItemsClick(); });
    onClick(findChild<QPushButton*>(QStringLiteral("Button2")),
            [this](QObject*) { SaveItemsClick(); });
}

void TForm1::GenerateClick(QObject* sender) {
    m_codeActions->GenerateClick(sender);
}

void TForm1::SaveCode2ButtonClick(QObject* sender) {
    m_codeActions->SaveCode2ButtonClick(sender);
}

void TForm1::LoadPreAppletClick() {
    m_codeActions->LoadPreAppletClick();
}

void TForm1::LoadParamsClick() {
    m_codeActions->LoadParamsClick();
}

void TForm1::LoadPostAppletClick() {
    m_codeActions->LoadPostAppletClick();
}

QColor TForm1::HexToColor(const std::string& text) {
    return AppearanceEditor::HexToColor(text);
}

void TForm1::UpdatePreview() {
    m_appearance->UpdatePreview();
}

void TForm1::PreviewButtonMouseDown() {
    m_appearance->PreviewButtonMouseDown();
}

void TForm1::PreviewButtonMouseUp() {
    m_appearance->PreviewButtonMouseUp();
}

void TForm1::BTNBgNormalClick(QObject* sender) {
    m_appearance->BTNBgNormalClick(sender);
}

void TForm1::BTNSelectFontClick() {
    m_appearance->BTNSelectFontClick();
}

void TForm1::MouseOverSoundClick(QObject* sender) {
    m_media->MouseOverSoundClick(sender);
}

void TForm1::MenuTreeClick() {
    m_treeEditor->MenuTreeClick();
}

void TForm1::ItemChange(QObject* sender) {
    m_treeEditor->ItemChange(sender);
}

void TForm1::NewItemClick(QObject* sender) {
    m_treeEditor->NewItemClick(sender);
}

void TForm1::DeleteItemClick() {
    m_treeEditor->DeleteItemClick();
}

void TForm1::DeleteAllItemsClick() {
    m_treeEditor->DeleteAllItemsClick();
}

void TForm1::SaveItemsClick() {
    m_treeEditor->SaveItemsClick();
}

void TForm1::LoadItemsClick() {
    m_treeEditor->LoadItemsClick();
}

void TForm1::EnableHintsClick() {
    m_hints.setOn(options().isOn(Opt::EnableHints));
}

QColor TForm1::windowColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor TForm1::inactiveBorderColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

void TForm1::UseCodebaseClick() {
    auto* field =
        static_cast<QLineEdit*>(m_controls[static_cast<std::size_t>(Opt::AppletCodebase)]);
    field->setEnabled(options().isOn(Opt::UseCodebase));
    const QColor colour = field->isEnabled() ? windowColour() : inactiveBorderColour();
    QPalette p = field->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    field->setPalette(p);
}

void TForm1::Sheet2Show() {
    UpdatePreview();
}

void TForm1::SaveSettingsButtonClick() {
    project().saveSettings(m_store, m_programDir);
}

void TForm1::LoadSettingsButtonClick() {
    // Loading may reload the remembered tree: one undoable step.
    m_session.changeWholeTree(tr("Load Settings"),
                              [this] { project().loadSettings(m_store, m_programDir); });
}

void TForm1::DefaultButtonClick() {
    centreWindow();
    m_session.changeWholeTree(tr("Default Settings"), [this] { project().applyDefaults(); });
}

// ---- Preview, help, new project ----------------------------------------------------------

void TForm1::PreviewTabSheetShow() {
    m_previewActions->PreviewTabSheetShow();
}

void TForm1::HelpButton6Click(QObject* sender) {
    m_previewActions->HelpButton6Click(sender);
}

void TForm1::NewProjectButtonClick() {
    if (!options().isOn(Opt::NoNag) &&
        m_dialogs.ask(this, DialogService::Icon::Warning, tr("Warning"),
                      tr("This will clear all data, also the data you did not save yet.") +
                          QLatin1Char('\r') + tr("Start a new project now?"),
                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The tree's part of a new project is one undoable step.
    m_session.changeWholeTree(tr("New Project"), [this] {
        tree().clear();
        const QMessageBox::StandardButton source = m_dialogs.ask(
            this, DialogService::Icon::Warning, tr("Warning"),
            tr("Select \"Yes\" to go to the default menu settings,") + QLatin1Char('\r') +
                tr("or select \"No\" to use the previously saved menu settings,") +
                QLatin1Char('\r') + tr("or \"Cancel\" to continue using current values."),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (source == QMessageBox::Yes) {
            centreWindow();
            project().applyDefaults();
        } else if (source == QMessageBox::No)
            project().loadSettings(m_store, m_programDir);
        // A reloaded remembered tree goes too: the new project starts empty.
        tree().clear();
    });
}

// ---- Start-up and shutdown ----------------------------------------------------------------

namespace {

constexpr std::string_view K = kApplicationKey;
constexpr std::string_view kWindowName = "Form1";
constexpr Opt kSessionFlags[] = {Opt::AutoLoadSettings, Opt::AutoLoadProject, Opt::AutoSaveSettings,
                                 Opt::AutoSaveProject};

std::string_view flagName(Opt id) {
    return GeneratorOptions::info(id).storedName;
}

} // namespace

QString TForm1::caption() const {
    const auto* version = findChild<QLabel*>(QStringLiteral("VersionLabel1"));
    return mainWindowCaption(version ? version->text() : QString());
}

void TForm1::FormCreate() {
    setWindowTitle(caption());
    if (m_store.readBool(K, "RunBefore")) {
        for (Opt flag : kSessionFlags)
            options().setOn(flag, m_store.readBool(K, flagName(flag)));
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect frame = frameGeometry();
        const QSize screenSize = s ? s->size() : QSize();
        const WindowRect placed = loadWindowPlacement(
            m_store, K, kWindowName, {frame.left(), frame.top(), frame.width(), frame.height()},
            {screenSize.width(), screenSize.height()});
        move(placed.left, placed.top); // the window's size is fixed
        m_pages->setCurrentIndex(0);
        if (options().isOn(Opt::AutoLoadSettings)) {
            project().loadSettings(m_store, m_programDir);
            m_session.markSaved();
        }
    } else {
        DefaultButtonClick();
        m_session.undoStack()->clear();
    }
    EnableHintsClick();
    // The file dialogs start in the remembered tree file's folder while that file exists.
    const std::string remembered = m_store.readString(K, kRememberedTreeValue);
    QString start = fromLocalPath(m_programDir);
    if (regularFileExists(remembered))
        start = fromLocalPath(remembered.substr(0, remembered.find_last_of('/') + 1));
    for (FileDialogState* dialog :
         {&m_openDialog, &m_loadTreeDialog, &m_saveCodeDialog, &m_saveTreeDialog})
        dialog->initialDir = start;
    UpdatePreview();
    MenuTreeClick();
}

bool TForm1::FormClose() {
    if (options().isOn(Opt::AutoSaveSettings)) {
        project().saveSettings(m_store, m_programDir);
        const bool save = options().isOn(Opt::NoNag) ||
                          m_dialogs.ask(this, DialogService::Icon::Question, tr("Confirm"),
                                        tr("Save project file before exit ?"),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        if (save && m_treeEditor->saveTreeThroughDialog())
            m_store.writeString(K, kRememberedTreeValue, project().rememberedTreeFile());
    } else {
        m_store.writeBool(K, "RunBefore", true);
        for (Opt flag : kSessionFlags)
            m_store.writeBool(K, flagName(flag), options().isOn(flag));
    }
    m_store.writeBool(K, "RunBefore", true);
    const QRect frame = frameGeometry();
    SettingsWrites placement;
    saveWindowPlacement(placement, kWindowName,
                        {frame.left(), frame.top(), frame.width(), frame.height()});
    placement.commit(m_store, K);
    m_store.writeInteger(K, "CurrentTabsheet", m_pages->currentIndex());
    // A missing preview page is no error, and one that cannot be removed does not stop the
    // closing.
    removeFileIfPresent(m_previewActions->previewPath());
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool done = false;
    handle([&] { done = FormClose(); });
    // After an error the window stays open; the next close starts again from the beginning.
    if (done)
        event->accept();
    else
        event->ignore();
}

} // namespace tarvinex::ui
