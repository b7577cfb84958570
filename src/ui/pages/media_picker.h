#pragma once

class QToolButton;
class QWidget;

namespace tarvinex {
class GeneratorOptions;
}

namespace tarvinex::ui {

class AdditionalPage;
class DialogService;
class GenericPage;
class StructurePage;
class TreeEditor;
class FileDialogs;

// What a Browse button fills in.
enum class MediaTarget { MouseOverSound, ClickSound, BackgroundImage, ItemImage };

// The four Browse buttons: a sound or image file picked in the shared open dialog is written into
// its field as the bare file name, the full path, or the default folder and the file name, as
// the path mode of its group says. An item image then composes the selected node again.
class MediaPicker {
public:
    MediaPicker(GeneratorOptions& options, DialogService& dialogs, QWidget* window,
                FileDialogs& files, GenericPage& generic, AdditionalPage& additional,
                StructurePage& structure, TreeEditor& treeEditor);

    // The path-mode radio buttons and default paths have no action of their own: they apply to
    // the next pick.
    void MouseOverSoundClick(MediaTarget target);

private:
    void connectButton(QToolButton* button, MediaTarget target);

    GeneratorOptions& m_options;
    DialogService& m_dialogs;
    QWidget* m_window;
    FileDialogs& m_files;
    StructurePage& m_structure;
    TreeEditor& m_treeEditor;
};

} // namespace tarvinex::ui
