#pragma once

#include "model/language.h"

class QPushButton;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class CodeView;
class FormBuilder;

// Page 5, "5. Code Generation": the two "apPopup" buttons, the two save-code buttons, the memo
// that receives the generated code (a CodeView, which holds a page of a million menu items) and
// "Publish to Site...", which puts the menu into every page of a site.
class CodePage {
public:
    CodePage(FormBuilder& builder, QWidget* page);

    QToolButton* helpButton() const { return m_helpButton; }
    // The buttons of a label language's column.
    QPushButton* generateButton(Language language) const {
        return m_generate[languageNumber(language) - 1];
    }
    QToolButton* saveCodeButton(Language language) const {
        return m_saveCode[languageNumber(language) - 1];
    }
    CodeView* sourceText() const { return m_sourceText; }
    QPushButton* publishButton() const { return m_publish; }

private:
    QToolButton* m_helpButton = nullptr;
    QPushButton* m_generate[2] = {};
    QToolButton* m_saveCode[2] = {};
    CodeView* m_sourceText = nullptr;
    QPushButton* m_publish = nullptr;
};

} // namespace tarvinex::ui
