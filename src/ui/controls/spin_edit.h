#pragma once

#include <QAbstractSpinBox>

class QLineEdit;

namespace tarvinex::ui {

// An edit with up and down arrows: the spinner controls of the window. The edit is a plain
// QLineEdit whose text can hold anything; the arrows (and the Up and Down keys while the edit has
// the focus) only ask for a step. The number itself, its range and the text written back belong to
// the options model, so a step ends in GeneratorOptions::setPosition.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    // spinName names the arrows (WidthUpDown), editName the edit (WidthEdit).
    SpinEdit(const QString& spinName, const QString& editName, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    void stepRequested(int steps);

protected:
    StepEnabled stepEnabled() const override;

private:
    QLineEdit* m_edit;
};

} // namespace tarvinex::ui
