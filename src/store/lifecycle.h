#pragma once

#include "store/window_placement.h"

#include <string>
#include <string_view>

// What start-up and shutdown decide, apart from any window: which store values are read and
// written, in which order, and what the window is asked to do in between.
//
//   start: store -> session flags, placement, page -> (settings, remembered tree) -> project
//          -> undo, hints, dialog folder, Sample, item fields (the window shows the project)
//   close: project -> settings, fragment files, tree (if wanted) -> flags, placement, page -> store
//
// The window supplies its geometry and open page, shows the questions and the save-tree dialog,
// and places itself where it is told. Closing gathers every store value and writes the store once.

namespace tarvinex {

class Project;
class SettingsStore;

class Lifecycle {
public:
    // What the policy needs of the main window.
    class Window {
    public:
        virtual ~Window() = default;
        virtual WindowRect frame() const = 0;
        virtual ScreenSize primaryScreen() const = 0;
        virtual void place(const WindowRect& frame) = 0;
        virtual void centreOnDesktop() = 0;
        // The page open, by its place among the pages (0 for the first), as the store keeps it.
        virtual int openPage() const = 0;
        virtual void showFirstPage() = 0;
        // "Save project file before exit ?" with Yes, No and Cancel; closing the question is
        // Cancel.
        enum class Answer { Yes, No, Cancel };
        virtual Answer askSaveProject() = 0;
        // The save-tree dialog, then the save; false when the dialog was cancelled.
        virtual bool saveTreeThroughDialog() = 0;
        // An error that ended closing, in the program's error box.
        virtual void showError(const std::string& message) = 0;
        // After such an error: close without saving? True for Yes.
        virtual bool askCloseWithoutSaving() = 0;

        // The last steps of start-up, once the project stands.
        // The undo history is empty and the project counts as saved.
        virtual void resetUndo() = 0;
        virtual void showHints(bool on) = 0;
        // Every file dialog opens in folder (ending in "/").
        virtual void startDialogsIn(const std::string& folder) = 0;
        // The Sample button shows the options.
        virtual void refreshSample() = 0;
        // Page 3's selected node, if any, becomes the current one and its fields show it.
        virtual void refreshItemFields() = 0;
    };

    static constexpr std::string_view kWindowName = "Form1";

    // dataDir: the fragment files and the preview page; documentsDir: where the file dialogs
    // start when no remembered tree file says otherwise. Both end in "/".
    Lifecycle(Project& project, const SettingsStore& store, std::string dataDir,
              std::string documentsDir);

    // Start-up. A first run applies the defaults and centres the window; a later run restores the
    // session flags, the placement and page 1, and then every setting when the flags ask for it.
    // Either run then has the window clear the undo history, show or hide hints as "Enable hints"
    // says, open its file dialogs in dialogFolder(), and show the options on the Sample and the
    // selected node in the item fields, in that order. An error (a damaged stored value, an
    // unreadable tree file) ends start-up where it stands and is thrown; what was set before
    // stays, and the steps after it are not taken.
    void start(Window& window);
    bool firstRun() const { return m_firstRun; }

    // The folder the file dialogs start in: the remembered tree file's folder while that file
    // exists, else the documents folder.
    std::string dialogFolder() const;

    // Shutdown: saves what the session flags ask for, offers to save the tree, records the flags,
    // the placement and the open page in one write of the store, and removes the preview page.
    // True when the window may close. The question comes before anything is written: Cancel
    // keeps the window open with nothing saved or changed. When a step fails, its error is shown
    // and the user is asked whether to close without saving; No keeps the window open (closing
    // again starts over), Yes closes with whatever was written by then.
    bool close(Window& window);

    std::string previewPath() const;

private:
    // False when the user cancelled closing.
    bool saveForClose(Window& window);

    Project& m_project;
    const SettingsStore& m_store;
    std::string m_dataDir;
    std::string m_documentsDir;
    bool m_firstRun = false;
};

} // namespace tarvinex
