/*
 * The main window: a fixed-size frame whose tab control holds seven pages, built first in the
 * order of Page, followed by the controllers that take those pages by reference and connect their
 * own controls to the project the Session holds. Every handler run from here goes through handle,
 * which passes it to guarded together with the dialog service and this window, so an error is
 * reported rather than escaping the event loop. Start-up and closing are left to Lifecycle, which
 * calls back into the window for its frame, the screen, the open page, its questions and the undo
 * reset.
 */
#include "ui/shell/main_window.h"

#include "io/error.h"
#include "store/project.h"
#include "ui/common/app_title.h"
#include "ui/common/fixed_size_window.h"
#include "ui/common/guarded.h"
#include "ui/common/option_binding.h"
#include "ui/common/page_frame.h"
#include "ui/common/session.h"
#include "ui/common/window_geometry.h"
#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"
#include "ui/controls/version_label.h"
#include "ui/pages/additional_page.h"
#include "ui/pages/appearance_editor.h"
#include "ui/pages/code_actions.h"
#include "ui/pages/code_page.h"
#include "ui/pages/generic_page.h"
#include "ui/pages/media_picker.h"
#include "ui/pages/prefs_page.h"
#include "ui/pages/presettings_actions.h"
#include "ui/pages/presettings_page.h"
#include "ui/pages/preview_actions.h"
#include "ui/pages/preview_page.h"
#include "ui/pages/settings_actions.h"
#include "ui/pages/structure_page.h"
#include "ui/pages/tree_editor.h"

#include <QCloseEvent>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>

namespace tarvinex::ui {

namespace {

// Shrinks only the horizontal padding of a tab to 12 pixels and leaves every other metric to the
// base style.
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

// CustomizeWindowHint shows only the hints listed here, so the frame gets a title, system menu and
// close button but no minimise or maximise button. An empty helpDir falls back to the helpfiles
// folder under dataDir, which is joined by plain concatenation and so must end in a separator.
TForm1::TForm1(DialogService& dialogs, Session& session, const SettingsStore& store,
               Lifecycle& lifecycle, std::string dataDir, std::string helpDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_dialogs(dialogs), m_session(session), m_lifecycle(lifecycle) {
    setObjectName(QStringLiteral("Form1"));
    fixWindowSize(this, {714, 509}); // and no window manager offers to resize or maximise it
    setFont(windowFont());
    setAccessibleName(QStringLiteral("Tarvinex"));
    if (helpDir.empty())
        helpDir = dataDir + "helpfiles/";

    // The pages must exist before the controllers below, because each controller holds references
    // to its page's object.
    buildPages(dataDir);

    // The controllers; each connects its own controls.
    Project& p = project();
    // Handlers that the binding runs on option changes go through handle, so a failing handler is
    // reported like any other.
    m_binding = std::make_unique<OptionBinding>(
        p.options(), m_controls, [this](const std::function<void()>& handler) { handle(handler); });
    m_binding->onChange(Opt::EnableHints, [this] { EnableHintsClick(); });
    m_appearance =
        std::make_unique<AppearanceEditor>(p.options(), m_dialogs, *m_additional, this, *m_binding);
    // Built before SettingsActions and MediaPicker, which both take the tree editor by reference.
    m_treeEditor =
        std::make_unique<TreeEditor>(m_session, m_dialogs, *m_structure, this, m_fileDialogs);
    // Options put back at once (an undone import): the Sample shows them.
    connect(&m_session, &Session::optionsReplaced, this,
            [this] { handle([this] { m_appearance->UpdatePreview(); }); });
    m_presettingsActions = std::make_unique<PresettingsActions>(
        p.options(), m_dialogs, *m_presettings, this, m_fileDialogs, *m_binding);
    m_codeActions = std::make_unique<CodeActions>(p, m_dialogs, *m_code, this, m_fileDialogs);
    // A link check's finding: its item selected on page 3, the tree taking the focus.
    m_codeActions->setShowItem([this](NodeId node) {
        showPage(Page::Structure);
        m_treeEditor->selectNode(node);
        m_structure->tree()->setFocus();
    });
    // PreviewActions uses the code actions, so it is created after them.
    m_previewActions = std::make_unique<PreviewActions>(
        p, *m_codeActions, *m_preview, m_pages, m_dialogs, this, dataDir, helpDir, helpButtons());
    m_settingsActions = std::make_unique<SettingsActions>(m_session, m_dialogs, *m_prefs, this,
                                                          store, dataDir, *m_treeEditor);
    m_media = std::make_unique<MediaPicker>(p.options(), m_dialogs, this, m_fileDialogs, *m_generic,
                                            *m_additional, *m_structure, *m_treeEditor);
    m_hints.setOn(false); // until start-up applies EnableHints

    // Selecting the start page before connecting currentChanged keeps this first switch from
    // running Sheet2Show or PreviewTabSheetShow.
    showPage(Page::Prefs);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (pageAt(index) == Page::Additional)
            handle([this] { m_appearance->Sheet2Show(); });
        else if (pageAt(index) == Page::Preview)
            handle([this] { m_previewActions->PreviewTabSheetShow(); });
    });
}

// Resetting the binding and the tree editor, then deleting the page control, happens before the
// remaining members are destroyed, so no control outlives the objects it refers to.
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

// Every UI entry point funnels through here, so errors thrown by a handler end up in a dialog
// shown over this window.
template <class F>
void TForm1::handle(F&& handler) {
    guarded(m_dialogs, this, std::forward<F>(handler));
}

void TForm1::buildPages(const std::string& dataDir) {
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->setGeometry(0, 0, 713, 505);
    m_pages->setAccessibleName(QStringLiteral("Pages"));
    // Narrower tab padding, so that the seven tabs fit the window's width.
    auto* tabStyle = new CompactTabStyle;
    // QTabBar::setStyle does not take ownership of the style, so making the page control its
    // parent keeps it alive exactly as long as the tabs that use it.
    tabStyle->setParent(m_pages);
    m_pages->tabBar()->setStyle(tabStyle);

    FormBuilder builder(m_hints, m_controls);
    // Each page takes its place on the page control in the order of Page.
    const auto addPage = [this](Page which, const char* name, const QString& caption) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        page->setAccessibleName(caption);
        // The assertion ties the tab order to Page; in release builds it compiles away, leaving
        // index unused.
        [[maybe_unused]] const int index = m_pages->addTab(page, caption);
        Q_ASSERT(index == pageIndex(which));
        return page;
    };
    m_generic = std::make_unique<GenericPage>(
        builder, addPage(Page::Generic, "Sheet1", QStringLiteral("1. Generic settings")));
    m_additional = std::make_unique<AdditionalPage>(
        builder, addPage(Page::Additional, "Sheet2", QStringLiteral("2. Additional settings")));
    m_structure = std::make_unique<StructurePage>(
        builder, addPage(Page::Structure, "TreeDesignSheet", QStringLiteral("3. Menu Structure")),
        QString::fromStdString(dataDir));
    m_presettings = std::make_unique<PresettingsPage>(
        builder, addPage(Page::Presettings, "Presettings", QStringLiteral("4. Presettings")));
    m_code = std::make_unique<CodePage>(
        builder, addPage(Page::Code, "CodeGenerationSheet", QStringLiteral("5. Code Generation")));
    m_preview = std::make_unique<PreviewPage>(
        builder, addPage(Page::Preview, "PreviewTabSheet", QStringLiteral("6. Preview Menu")));
    // In a tab caption a single & marks a mnemonic, so && shows one literal ampersand; the
    // accessible name below is set separately with a single &.
    m_prefs = std::make_unique<PrefsPage>(
        builder, addPage(Page::Prefs, "SheetPrefs", QStringLiteral("Preferences && About")));
    m_pages->widget(pageIndex(Page::Prefs))
        ->setAccessibleName(QStringLiteral("Preferences & About"));
    for (QToolButton* help : helpButtons())
        PageFrame::helpButtonLast(help);
}

// Kept in the same order as the tabs, one button per page.
std::array<QToolButton*, std::size(kPages)> TForm1::helpButtons() const {
    return {m_generic->helpButton(),     m_additional->helpButton(), m_structure->helpButton(),
            m_presettings->helpButton(), m_code->helpButton(),       m_preview->helpButton(),
            m_prefs->helpButton()};
}

QWebEngineView* TForm1::previewBrowser() {
    return m_preview->browser();
}

bool TForm1::hasPreviewBrowser() const {
    return m_preview->hasBrowser();
}

// Reads the option rather than a checkbox state, so it works both from start-up and from the
// option binding's change callback.
void TForm1::EnableHintsClick() {
    showHints(options().isOn(Opt::EnableHints));
}

// ---- Start-up and shutdown ----------------------------------------------------------------

QString TForm1::caption() const {
    return mainWindowCaption(m_prefs->versionLabel()->text());
}

void TForm1::FormCreate() {
    setWindowTitle(caption());
    m_lifecycle.start(*this);
}

bool TForm1::FormClose() {
    return m_lifecycle.close(*this);
}

// done stays false when FormClose throws, because guarded reports the error instead of letting it
// propagate; the close is then refused and the window stays open.
void TForm1::closeEvent(QCloseEvent* event) {
    bool done = false;
    handle([&] { done = FormClose(); });
    // When the user keeps the window open after an error, the next close starts over.
    event->setAccepted(done);
}

WindowRect TForm1::frame() const {
    return frameOf(this);
}

ScreenSize TForm1::primaryScreen() const {
    return primaryScreenSize(this);
}

void TForm1::place(const WindowRect& frame) {
    placeFrame(this, frame); // the window's size is fixed
}

void TForm1::centreOnDesktop() {
    ui::centreOnDesktop(this);
}

void TForm1::showPage(Page page) {
    m_pages->setCurrentIndex(pageIndex(page));
}

int TForm1::openPage() const {
    return m_pages->currentIndex();
}

void TForm1::showFirstPage() {
    showPage(Page::Generic);
}

// Maps the three buttons of the question onto Lifecycle's answers; any other result, including a
// dismissed box, counts as Cancel.
Lifecycle::Window::Answer TForm1::askSaveProject() {
    // Escape and the question's close button answer Cancel.
    switch (m_dialogs.ask(this, DialogService::Icon::Question, tr("Confirm"),
                          tr("Save project file before exit ?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool TForm1::saveTreeThroughDialog() {
    return m_treeEditor->saveTreeThroughDialog();
}

void TForm1::showError(const std::string& message) {
    m_dialogs.showMessage(this, DialogService::Icon::Error, applicationTitle(),
                          QString::fromStdString(errorBoxText(message)));
}

// The message's two lines are joined with a carriage return, and only the Yes button counts as
// consent to close.
bool TForm1::askCloseWithoutSaving() {
    return m_dialogs.ask(this, DialogService::Icon::Question, tr("Confirm"),
                         tr("Not everything could be saved.") + QLatin1Char('\r') +
                             tr("Close Tarvinex without saving?"),
                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Clearing the stack first and then marking the session saved leaves the freshly loaded or saved
// project at a clean state with nothing to undo.
void TForm1::resetUndo() {
    m_session.undoStack()->clear();
    m_session.markSaved();
}

void TForm1::showHints(bool on) {
    m_hints.setOn(on);
}

void TForm1::startDialogsIn(const std::string& folder) {
    m_fileDialogs.startIn(QString::fromStdString(folder));
}

void TForm1::refreshSample() {
    m_appearance->UpdatePreview();
}

// Re-running the tree click handler re-reads the selected node's Item text into the five fields.
void TForm1::refreshItemFields() {
    m_treeEditor->MenuTreeClick();
}

} // namespace tarvinex::ui
