#pragma once

class QLineEdit;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;

// Page 4, "4. Presettings": the user's HTML fragments, the default link target, the image and
// sound path modes and the applet tag's attributes.
class PresettingsPage {
public:
    PresettingsPage(FormBuilder& builder, QWidget* page);

    QToolButton* helpButton() const { return m_helpButton; }
    QToolButton* loadPreApplet() const { return m_loadPreApplet; }
    QToolButton* loadParams() const { return m_loadParams; }
    QToolButton* loadPostApplet() const { return m_loadPostApplet; }
    QLineEdit* appletCodebase() const { return m_appletCodebase; }

private:
    QToolButton* m_helpButton = nullptr;
    QToolButton* m_loadPreApplet = nullptr;
    QToolButton* m_loadParams = nullptr;
    QToolButton* m_loadPostApplet = nullptr;
    QLineEdit* m_appletCodebase = nullptr;
};

} // namespace tarvinex::ui
