#pragma once

#include <functional>

class QObject;
class QWidget;

namespace tarvinex {
class GeneratorOptions;
}

namespace tarvinex::ui {

class AdditionalPage;
class DialogService;
class GenericPage;
class StructurePage;
struct FileDialogState;

// The four Browse buttons: a sound or image file picked in the shared open dialog is written into
// its field as the bare file name, the full path, or the default folder and the file name, as
// the path mode of its group says. An item image then composes the selected node again.
class MediaPicker {
public:
    MediaPicker(GeneratorOptions& options, DialogService& dialogs, QWidget* window,
                FileDialogState& openDialog, GenericPage& generic, AdditionalPage& additional,
                StructurePage& structure, std::function<void(QObject*)> itemChange);

    void MouseOverSoundClick(QObject* sender);
    // The path-mode radio buttons and default paths do nothing when changed: they apply to the
    // next pick.
    void IMGUseFileClick() {}
    void SNDUseFileClick() {}

private:
    GeneratorOptions& m_options;
    DialogService& m_dialogs;
    QWidget* m_window;
    FileDialogState& m_openDialog;
    GenericPage& m_generic;
    AdditionalPage& m_additional;
    StructurePage& m_structure;
    std::function<void(QObject*)> m_itemChange;
};

} // namespace tarvinex::ui
