#pragma once

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;

// Page 5, "5. Code Generation": the two "apPopup" buttons, the two save-code buttons and the memo
// that receives the generated code.
class CodePage {
public:
    CodePage(FormBuilder& builder, QWidget* page);

    QToolButton* helpButton() const { return m_helpButton; }
    QPushButton* generate1() const { return m_generate1; }
    QPushButton* generate2() const { return m_generate2; }
    QToolButton* saveCode1() const { return m_saveCode1; }
    QToolButton* saveCode2() const { return m_saveCode2; }
    QPlainTextEdit* sourceText() const { return m_sourceText; }

private:
    QToolButton* m_helpButton = nullptr;
    QPushButton* m_generate1 = nullptr;
    QPushButton* m_generate2 = nullptr;
    QToolButton* m_saveCode1 = nullptr;
    QToolButton* m_saveCode2 = nullptr;
    QPlainTextEdit* m_sourceText = nullptr;
};

} // namespace tarvinex::ui
