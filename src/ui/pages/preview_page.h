#pragma once

class QFrame;
class QToolButton;
class QWebEngineView;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;

// Page 6, "6. Preview Menu": a sunken frame holding the browser. The browser is created the first
// time it is needed, so that start-up and every session that never previews stay light: no
// browser process is started before then.
class PreviewPage {
public:
    PreviewPage(FormBuilder& builder, QWidget* page);

    QToolButton* helpButton() const { return m_helpButton; }
    // Creates the browser on first use, with the menu script installed in its page.
    QWebEngineView* browser();
    bool hasBrowser() const { return m_browser != nullptr; }

private:
    QToolButton* m_helpButton = nullptr;
    QFrame* m_frame = nullptr;
    QWebEngineView* m_browser = nullptr;
};

} // namespace tarvinex::ui
