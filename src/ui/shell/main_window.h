#pragma once

#include "model/menu_tree.h"
#include "model/options.h"
#include "store/lifecycle.h"
#include "ui/common/dialog_service.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/form_builder.h"
#include "ui/common/hint_switch.h"
#include "ui/common/page.h"

#include <QWidget>
#include <array>
#include <memory>

class QTabWidget;
class QToolButton;
class QWebEngineView;

namespace tarvinex {
class Project;
class SettingsStore;
} // namespace tarvinex

namespace tarvinex::ui {

class AdditionalPage;
class AppearanceEditor;
class CodeActions;
class CodePage;
class GenericPage;
class MediaPicker;
class MenuTreeModel;
class OptionBinding;
class PrefsPage;
class PresettingsActions;
class PresettingsPage;
class PreviewActions;
class PreviewPage;
class Session;
class SettingsActions;
class StructurePage;
class TreeEditor;

// The main window: seven pages on one page control, over the session's project. It builds the
// pages, hands each page's controller its controls, and shows what start-up and shutdown ask.
//
//   controls -> OptionBinding -> GeneratorOptions -> (mirrored back; reactions of the pages)
//   page 2 -> AppearanceEditor   page 3 -> TreeEditor -> Session (undo) -> MenuTree -> view
//   page 4 -> PresettingsActions page 5 -> CodeActions  page 6, help buttons -> PreviewActions
//   page 7 -> SettingsActions    Browse buttons (pages 1 to 3) -> MediaPicker
//   FormCreate / FormClose -> Lifecycle (what is read and written, what the window then does,
//                             in which order)
//
// Each controller connects its own controls to its handlers, every one run under guarded(): an
// error ends the handler and shows the error box. Every dialog goes through the DialogService
// handed in by main(); the controllers take their file dialogs from one FileDialogs.
class TForm1 : public QWidget, private Lifecycle::Window {
    Q_OBJECT

public:
    // dataDir: the folder of the HTML fragment files and the preview page; helpDir: the folder of
    // the help pages (empty: "helpfiles/" in dataDir). Both end in "/".
    TForm1(DialogService& dialogs, Session& session, const SettingsStore& store,
           Lifecycle& lifecycle, std::string dataDir, std::string helpDir = {},
           QWidget* parent = nullptr);
    ~TForm1() override;

    Session& session() { return m_session; }
    Project& project();
    GeneratorOptions& options();
    MenuTree& tree();
    QTabWidget* pageControl() const { return m_pages; }
    MenuTreeModel* treeModel() const;
    // The browser of page 6, created on first use.
    QWebEngineView* previewBrowser();
    bool hasPreviewBrowser() const;
    bool hintsShown() const { return m_hints.isOn(); }

    // The pages' controllers.
    AppearanceEditor& appearance() { return *m_appearance; }
    TreeEditor& treeEditor() { return *m_treeEditor; }
    PresettingsActions& presettings() { return *m_presettingsActions; }
    CodeActions& codeActions() { return *m_codeActions; }
    PreviewActions& previewActions() { return *m_previewActions; }
    SettingsActions& settings() { return *m_settingsActions; }
    MediaPicker& mediaPicker() { return *m_media; }

    // The file dialogs the controllers share.
    FileDialogs& fileDialogs() { return m_fileDialogs; }

    // The hint switch follows "Enable hints".
    void EnableHintsClick();

    // Start-up and shutdown. FormClose returns false when the window must stay open.
    void FormCreate();
    bool FormClose();
    // "Tarvinex - apPopupMenu JAVA applet, HTML tag generator v1.0 (<version label>) - ...".
    QString caption() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <class F>
    void handle(F&& handler);
    void buildPages(const std::string& dataDir);
    // In the order of Page.
    std::array<QToolButton*, std::size(kPages)> helpButtons() const;
    void showPage(Page page);

    // What start-up and shutdown ask of the window.
    WindowRect frame() const override;
    ScreenSize primaryScreen() const override;
    void place(const WindowRect& frame) override;
    void centreOnDesktop() override;
    int openPage() const override;
    void showFirstPage() override;
    Answer askSaveProject() override;
    bool saveTreeThroughDialog() override;
    void showError(const std::string& message) override;
    bool askCloseWithoutSaving() override;
    void resetUndo() override;
    void showHints(bool on) override;
    void startDialogsIn(const std::string& folder) override;
    void refreshSample() override;
    void refreshItemFields() override;

    DialogService& m_dialogs;
    Session& m_session;
    Lifecycle& m_lifecycle;
    HintSwitch m_hints;
    OptionControls m_controls{};

    FileDialogs m_fileDialogs;

    QTabWidget* m_pages = nullptr;
    std::unique_ptr<GenericPage> m_generic;
    std::unique_ptr<AdditionalPage> m_additional;
    std::unique_ptr<StructurePage> m_structure;
    std::unique_ptr<PresettingsPage> m_presettings;
    std::unique_ptr<CodePage> m_code;
    std::unique_ptr<PreviewPage> m_preview;
    std::unique_ptr<PrefsPage> m_prefs;

    std::unique_ptr<OptionBinding> m_binding;
    std::unique_ptr<AppearanceEditor> m_appearance;
    std::unique_ptr<TreeEditor> m_treeEditor;
    std::unique_ptr<PresettingsActions> m_presettingsActions;
    std::unique_ptr<CodeActions> m_codeActions;
    std::unique_ptr<PreviewActions> m_previewActions;
    std::unique_ptr<SettingsActions> m_settingsActions;
    std::unique_ptr<MediaPicker> m_media;
};

} // namespace tarvinex::ui
