#pragma once

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;
class TVersionLabel;

// Page 7, "Preferences && About": the About panel, the session flags, the generic preferences
// and the project and settings buttons.
class PrefsPage {
public:
    PrefsPage(FormBuilder& builder, QWidget* page);

    QToolButton* helpButton() const { return m_helpButton; }
    QPushButton* defaultButton() const { return m_defaultButton; }
    QPushButton* newProjectButton() const { return m_newProjectButton; }
    // "&Load project" and "&Save Project", the twins of page 3's tree buttons.
    QPushButton* loadProjectButton() const { return m_loadProjectButton; }
    QPushButton* saveProjectButton() const { return m_saveProjectButton; }
    QPushButton* loadSettingsButton() const { return m_loadSettingsButton; }
    QPushButton* saveSettingsButton() const { return m_saveSettingsButton; }
    // The About panel's file version, VersionLabel1; its InfoString goes into the window caption.
    TVersionLabel* versionLabel() const { return m_versionLabel; }

private:
    QToolButton* m_helpButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_newProjectButton = nullptr;
    QPushButton* m_loadProjectButton = nullptr;
    QPushButton* m_saveProjectButton = nullptr;
    QPushButton* m_loadSettingsButton = nullptr;
    QPushButton* m_saveSettingsButton = nullptr;
    TVersionLabel* m_versionLabel = nullptr;
};

} // namespace tarvinex::ui
