#pragma once

#include "model/options.h"

#include <QIcon>
#include <QRect>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class HintSwitch;
class SpinEdit;

// The control that shows each option; null for none.
using OptionControls = std::array<QWidget*, kOptionCount>;

// Places the window's controls: each at its fixed place, with its name, caption, hint and a name
// for assistive technology. Controls that hold an option are named after the option and recorded
// in the OptionControls table, through which the window mirrors values both ways.
class FormBuilder {
public:
    FormBuilder(HintSwitch& hints, OptionControls& controls)
        : m_hints(hints), m_controls(controls) {}

    QGroupBox* group(QWidget* parent, const QString& name, const QString& caption, QRect place);
    // Static text; with a buddy, the label names it (accessible name, mnemonic target).
    QLabel* label(QWidget* parent, const QString& text, QRect place,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, QWidget* buddy = nullptr);

    QCheckBox* checkBox(QWidget* parent, Opt id, const QString& caption, QRect place,
                        const QString& hint = {});
    QRadioButton* radio(QWidget* parent, Opt id, const QString& caption, QRect place,
                        const QString& hint = {});
    QLineEdit* edit(QWidget* parent, Opt id, QRect place, const QString& accessibleName,
                    const QString& hint = {});
    SpinEdit* spin(QWidget* parent, Opt spinner, QRect place, const QString& accessibleName,
                   const QString& hint = {});
    // ButtonType (a fixed list) or DefaultTarget (editable), filled with the option's entries.
    QComboBox* list(QWidget* parent, Opt id, QRect place, const QString& accessibleName,
                    const QString& hint = {});
    QPlainTextEdit* memo(QWidget* parent, Opt id, QRect place, const QString& accessibleName,
                         const QString& hint = {});
    QToolButton* toggle(QWidget* parent, Opt id, const QString& caption, QRect place,
                        const QString& accessibleName, const QString& hint = {});

    // Controls that hold no option.
    QLineEdit* plainEdit(QWidget* parent, const QString& name, QRect place,
                         const QString& accessibleName, const QString& hint = {});
    QPushButton* pushButton(QWidget* parent, const QString& name, const QString& caption,
                            QRect place, const QString& hint = {});
    // A tool button takes the focus with Tab, not with a click (the focus stays in the field being
    // edited, as with a toolbar's buttons), and Space presses it; flat ones rise under the mouse.
    QToolButton* toolButton(QWidget* parent, const QString& name, QRect place, const QIcon& icon,
                            const QString& caption, const QString& accessibleName,
                            const QString& hint = {}, bool flat = false);

    void hint(QWidget* widget, const QString& text, bool alwaysShown = false);

private:
    void record(Opt id, QWidget* widget);

    HintSwitch& m_hints;
    OptionControls& m_controls;
};

// A caption without its mnemonic marker: "&New Item" -> "New Item", "&&" -> "&".
QString plainCaption(const QString& caption);

} // namespace tarvinex::ui
