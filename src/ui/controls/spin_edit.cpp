#include "ui/controls/spin_edit.h"

#include <QLineEdit>

namespace tarvinex::ui {

SpinEdit::SpinEdit(const QString& spinName, const QString& editName, QWidget* parent)
    : QAbstractSpinBox(parent), m_edit(new QLineEdit(this)) {
    setObjectName(spinName);
    m_edit->setObjectName(editName);
    setLineEdit(m_edit);
    // The text is read when the number is needed, not on every keystroke.
    setKeyboardTracking(false);
    setCorrectionMode(CorrectToPreviousValue);
    setAccelerated(false);
    setWrapping(false);
}

void SpinEdit::stepBy(int steps) {
    // One arrow click or key press is one step, whatever the spin box would make of it.
    if (steps != 0)
        Q_EMIT stepRequested(steps > 0 ? 1 : -1);
}

QValidator::State SpinEdit::validate(QString& /*input*/, int& /*pos*/) const {
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    // The range is the model's: a step past either end is clamped there, never wrapped.
    return StepUpEnabled | StepDownEnabled;
}

} // namespace tarvinex::ui
