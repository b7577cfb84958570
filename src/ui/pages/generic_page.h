#pragma once

class QToolButton;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;

// Page 1, "1. Generic settings": dimensions, button type, orientation, alignment, arrows, sound.
class GenericPage {
public:
    GenericPage(FormBuilder& builder, QWidget* page);

    QToolButton* helpButton() const { return m_helpButton; }
    QToolButton* mouseOverSound() const { return m_mouseOverSound; }
    QToolButton* clickSound() const { return m_clickSound; }

private:
    QToolButton* m_helpButton = nullptr;
    QToolButton* m_mouseOverSound = nullptr;
    QToolButton* m_clickSound = nullptr;
};

} // namespace tarvinex::ui
