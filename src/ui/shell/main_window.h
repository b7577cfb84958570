#pragma once

#include "model/menu_tree.h"
#include "model/options.h"
#include "store/settings_store.h"
#include "ui/common/dialog_service.h"
#include "ui/common/form_builder.h"
#include "ui/common/hint_switch.h"

#include <QColor>
#include <QWidget>
#include <memory>

class QTabWidget;
class QWebEngineView;

namespace tarvinex {
class Project;
}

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
class PresettingsPage;
class PreviewActions;
class PreviewPage;
class Session;
class StructurePage;
class TreeEditor;

// The main window: seven pages on one page control, over the session's project.
//
//   controls -> OptionBinding -> GeneratorOptions -> (mirrored back into the controls)
//   page 3   -> TreeEditor -> Session (undo) -> MenuTree -> MenuTreeModel -> tree view
//   page 2   -> AppearanceEditor;  pages 4, 5 -> CodeActions;  Browse buttons -> MediaPicker
//
// The window builds the pages, wires every control to its handler and keeps the handlers' names;
// what a handler does lives in the class of its page. Every handler a control runs goes through
// guarded(): an error ends it and shows the error box. Every dialog goes through the
// DialogService handed in by main(), and the saved settings live in the SettingsStore and the
// program folder it hands in too.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // programDir: the folder of the HTML fragment files and the preview page; helpDir: the
    // folder of the help pages (empty: "helpfiles/" in programDir). Both end in "/".
    TForm1(DialogService& dialogs, Session& session, SettingsStore store, std::string programDir,
           std::string helpDir = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    Session& session() { return m_session; }
    Project& project();
    GeneratorOptions& options();
    MenuTree& tree();
    QTabWidget* pageControl() const { return m_pages; }
    MenuTreeModel* treeModel() const;
    TreeEditor& treeEditor() { return *m_treeEditor; }
    // The browser of page 6, created on first use.
    QWebEngineView* previewBrowser();
    bool hasPreviewBrowser() const;
    bool hintsShown() const { return m_hints.isOn(); }

    // The window's file dialogs; each keeps its folder, filter and last file name between uses.
    FileDialogState& openDialog() { return m_openDialog; }
    FileDialogState& loadTreeDialog() { return m_loadTreeDialog; }
    FileDialogState& saveTreeDialog() { return m_saveTreeDialog; }
    FileDialogState& saveCodeDialog() { return m_saveCodeDialog; }

    // The two colours of the CodeBase field: enabled and disabled.
    static QColor windowColour();
    static QColor inactiveBorderColour();
    static QColor HexToColor(const std::string& text);

    // Handlers, named after their control and event. Called directly they let errors through;
    // the controls call them under guarded().
    void GenerateClick(QObject* sender);
    void SaveCode2ButtonClick(QObject* sender);
    void LoadPreAppletClick();
    void LoadParamsClick();
    void LoadPostAppletClick();
    void BTNBgNormalClick(QObject* sender);
    void BTNSelectFontClick();
    void UpdatePreview();
    void PreviewButtonMouseDown();
    void PreviewButtonMouseUp();
    void EnableHintsClick();
    void UseCodebaseClick();
    void Sheet2Show();
    void DefaultButtonClick();
    void SaveSettingsButtonClick();
    void LoadSettingsButtonClick();
    void MouseOverSoundClick(QObject* sender);
    void MenuTreeClick();
    void ItemChange(QObject* sender);
    void NewItemClick(QObject* sender);
    void DeleteItemClick();
    void DeleteAllItemsClick();
    void SaveItemsClick();
    void LoadItemsClick();
    void PreviewTabSheetShow();
    void HelpButton6Click(QObject* sender);
    void NewProjectButtonClick();

    // Start-up and shutdown. FormClose returns false when the window must stay open.
    void FormCreate();
    bool FormClose();
    // "Tarvinex - apPopupMenu JAVA applet, HTML tag generator v1.0 (<version label>) - ...".
    QString caption() const;
    const std::string& programDir() const { return m_programDir; }
    PreviewActions& previewActions() { return *m_previewActions; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <class F>
    void handle(F&& handler);
    void buildPages();
    void connectHandlers();
    void optionReaction(Opt id);
    void fontSizeStepping();
    void centreWindow();

    DialogService& m_dialogs;
    Session& m_session;
    SettingsStore m_store;
    std::string m_programDir;
    std::string m_helpDir;
    HintSwitch m_hints;
    OptionControls m_controls{};

    FileDialogState m_openDialog;
    FileDialogState m_loadTreeDialog;
    FileDialogState m_saveTreeDialog;
    FileDialogState m_saveCodeDialog;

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
    std::unique_ptr<CodeActions> m_codeActions;
    std::unique_ptr<TreeEditor> m_treeEditor;
    std::unique_ptr<MediaPicker> m_media;
    std::unique_ptr<PreviewActions> m_previewActions;
};

} // namespace tarvinex::ui
