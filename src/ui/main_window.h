#pragma once

#include "model/menu_tree.h"
#include "model/options.h"
#include "store/settings_store.h"
#include "ui/dialog_service.h"
#include "ui/form_builder.h"
#include "ui/hint_switch.h"

#include <QColor>
#include <QWidget>
#include <memory>

class QTabWidget;
class QWebEngineView;

namespace tarvinex {
class GeneratedCode;
}

namespace tarvinex::ui {

class AdditionalPage;
class CodePage;
class GenericPage;
class MenuTreeModel;
class PrefsPage;
class PresettingsPage;
class PreviewPage;
class StructurePage;

// The main window: seven pages on one page control.
//
// The options model (GeneratorOptions) holds every option's value and its rules; the window is
// its observer. A user's edit goes into the model; every real change the model reports is first
// mirrored into its control and then runs the option's reaction here (hints, the CodeBase field,
// the Sample button). Mirroring never feeds back: edits are taken from user-only signals
// (clicked, textEdited, activated), and code never emits those.
//
// Every handler a control runs goes through guarded(): an error ends it and shows the error box.
// Every dialog goes through the DialogService handed in by main(), and the saved settings live in
// the SettingsStore and the program folder it hands in too.
class TForm1 : public QWidget, private OptionsObserver {
    Q_OBJECT

public:
    // programDir: the folder of the HTML fragment files, ending in "/".
    TForm1(DialogService& dialogs, SettingsStore store, std::string programDir,
           QWidget* parent = nullptr);
    ~TForm1() override;

    GeneratorOptions& options() { return m_options; }
    MenuTree& tree() { return m_tree; }
    QTabWidget* pageControl() const { return m_pages; }
    MenuTreeModel* treeModel() const { return m_treeModel.get(); }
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

    // Colour text to colour: "FFCC99" -> red FF, green CC, blue 99; fewer than six characters
    // give black. Throws Error "'$XY' is not a valid integer value" for a pair that is not hex.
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

private:
    // OptionsObserver
    void optionChanged(Opt id) override;
    void spinnerPositionChanging(Opt spinner) override;
    void windowCentreRequested() override;

    template <class F>
    void handle(F&& handler);
    void buildPages();
    void connectOption(Opt id);
    void connectHandlers();
    void showOption(Opt id);
    void showCode(const GeneratedCode& code);
    void loadFragment(Opt memo);
    void paintSample(Opt background, Opt font, bool withName);

    DialogService& m_dialogs;
    SettingsStore m_store;
    std::string m_programDir;
    GeneratorOptions m_options;
    MenuTree m_tree;
    std::unique_ptr<MenuTreeModel> m_treeModel;
    HintSwitch m_hints;
    OptionControls m_controls{};
    bool m_mirroring = false;
    QColor m_lastColour = Qt::black;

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
};

} // namespace tarvinex::ui
