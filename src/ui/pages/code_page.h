#pragma once

class QPushButton;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class CodeView;
class FormBuilder;

// Page 5, "5. Code Generation": the two "apPopup" buttons, the two save-code buttons and the memo
// that receives the generated code (a CodeView, which holds a page of a million menu items).
class CodePage {
public:
    CodePage(FormBuilder& builder, QWidget* page);

    QToolButton* helpButton() const { return m_helpButton; }
    // The buttons of label language 1 or 2.
    QPushButton* generateButton(int language) const { return m_generate[language == 2]; }
    QToolButton* saveCodeButton(int language) const { return m_saveCode[language == 2]; }
    CodeView* sourceText() const { return m_sourceText; }

private:
    QToolButton* m_helpButton = nullptr;
    QPushButton* m_generate[2] = {};
    QToolButton* m_saveCode[2] = {};
    CodeView* m_sourceText = nullptr;
};

} // namespace tarvinex::ui
