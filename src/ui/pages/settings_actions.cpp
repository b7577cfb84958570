/*
 * Connects the preferences page's buttons to project and session actions: saving, loading or
 * resetting the settings, starting a new project, and loading or saving the tree through the
 * TreeEditor. Every handler runs through handle, which passes it to guarded with the dialog
 * service and the window. Each action that alters the tree goes through Session::changeWholeTree,
 * so it becomes one undoable step.
 */
#include "ui/pages/settings_actions.h"

#include "store/project.h"
#include "ui/common/dialog_service.h"
#include "ui/common/guarded.h"
#include "ui/common/session.h"
#include "ui/common/window_geometry.h"
#include "ui/pages/prefs_page.h"
#include "ui/pages/tree_editor.h"

#include <QPushButton>

namespace tarvinex::ui {

SettingsActions::SettingsActions(Session& session, DialogService& dialogs, PrefsPage& page,
                                 QWidget* window, const SettingsStore& store, std::string dataDir,
                                 TreeEditor& treeEditor)
    : m_session(session), m_dialogs(dialogs), m_window(window), m_store(store),
      m_dataDir(std::move(dataDir)) {
    // The window is the context of these connections, so they end with it; this object and
    // treeEditor must live at least as long as the window.
    const auto onClick = [this](QPushButton* button, auto handler) {
        QObject::connect(button, &QPushButton::clicked, m_window,
                         [this, handler] { handle(handler); });
    };
    onClick(page.defaultButton(), [this] { DefaultButtonClick(); });
    onClick(page.newProjectButton(), [this] { NewProjectButtonClick(); });
    onClick(page.saveSettingsButton(), [this] { SaveSettingsButtonClick(); });
    onClick(page.loadSettingsButton(), [this] { LoadSettingsButtonClick(); });
    onClick(page.loadProjectButton(), [&treeEditor] { treeEditor.LoadItemsClick(); });
    onClick(page.saveProjectButton(), [&treeEditor] { treeEditor.SaveItemsClick(); });
}

template <class F>
void SettingsActions::handle(F&& handler) {
    guarded(m_dialogs, m_window, std::forward<F>(handler));
}

void SettingsActions::DefaultButtonClick() {
    // The window is centred before the defaults are applied, within the same click.
    centreOnDesktop(m_window);
    m_session.changeWholeTree(QObject::tr("Default Settings"),
                              [this] { m_session.project().applyDefaults(); });
}

void SettingsActions::SaveSettingsButtonClick() {
    // Saving leaves the tree as it is, so it takes no undo step.
    m_session.project().saveSettings(m_store, m_dataDir);
}

void SettingsActions::LoadSettingsButtonClick() {
    // Loading may reload the remembered tree: one undoable step.
    m_session.changeWholeTree(QObject::tr("Load Settings"),
                              [this] { m_session.project().loadSettings(m_store, m_dataDir); });
}

void SettingsActions::NewProjectButtonClick() {
    Project& project = m_session.project();
    // confirm receives the NoNag option. A refusal leaves project and tree untouched. '\r'
    // separates the lines of the message.
    if (!m_dialogs.confirm(m_window, project.options().isOn(Opt::NoNag),
                           DialogService::Icon::Warning, QObject::tr("Warning"),
                           QObject::tr("This will clear all data, also the data you did not save "
                                       "yet.") +
                               QLatin1Char('\r') + QObject::tr("Start a new project now?"),
                           QMessageBox::Yes | QMessageBox::No))
        return;
    // The tree's part of a new project is one undoable step.
    m_session.changeWholeTree(QObject::tr("New Project"), [&] {
        // The tree is emptied before the question, so even Cancel ends with an empty tree inside
        // the step.
        project.tree().clear();
        const QMessageBox::StandardButton source = m_dialogs.ask(
            m_window, DialogService::Icon::Warning, QObject::tr("Warning"),
            QObject::tr("Select \"Yes\" to go to the default menu settings,") + QLatin1Char('\r') +
                QObject::tr("or select \"No\" to use the previously saved menu settings,") +
                QLatin1Char('\r') + QObject::tr("or \"Cancel\" to continue using current values."),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Yes resets to the defaults, No loads the stored settings, and Cancel keeps the current
        // settings.
        if (source == QMessageBox::Yes) {
            centreOnDesktop(m_window);
            project.applyDefaults();
        } else if (source == QMessageBox::No) {
            project.loadSettings(m_store, m_dataDir);
        }
        // A reloaded remembered tree goes too: the new project starts empty.
        project.tree().clear();
    });
}

} // namespace tarvinex::ui
