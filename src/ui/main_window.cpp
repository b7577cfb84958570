#include "ui/main_window.h"

#include "store/project.h"
#include "store/window_placement.h"
#include "ui/appearance_editor.h"
#include "ui/code_actions.h"
#include "ui/controls/sample_button.h"
#include "ui/guarded.h"
#include "ui/media_picker.h"
#include "ui/menu_tree_model.h"
#include "ui/option_binding.h"
#include "ui/page_additional.h"
#include "ui/page_code.h"
#include "ui/page_frame.h"
#include "ui/page_generic.h"
#include "ui/page_prefs.h"
#include "ui/page_presettings.h"
#include "ui/page_preview.h"
#include "ui/page_structure.h"
#include "ui/session.h"
#include "ui/tree_editor.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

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
               std::string programDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_dialogs(dialogs), m_session(session), m_store(std::move(store)),
      m_programDir(std::move(programDir)) {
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
    reactions.centreWindow = [this] { centreWindow(); };
    m_binding = std::make_unique<OptionBinding>(p.options(), m_controls, std::move(reactions));

    connectHandlers();
    UseCodebaseClick();
    m_hints.setOn(false); // until start-up applies EnableHints

    m_pages->setCurrentIndex(6);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            handle([this] { Sheet2Show(); });
        else if (index == 5)
            handle([this] { previewBrowser(); });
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
    m_session.changeWholeTree(tr("Default Settings"), [this] { project().applyDefaults(); });
}

} // namespace tarvinex::ui
