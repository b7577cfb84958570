/*
 * Mirrors the generator options into their controls and carries user edits back into the options
 * model. The constructor shows each option's value, wires its control's user-only signals to the
 * model's setters, then registers as the model's observer; from then on, every change the model
 * reports reaches optionChanged, which calls show and then the option's reactions. show writes a
 * control only when it differs from the model and blocks the signals its own writes would raise,
 * so a mirrored value never comes back as an edit. Every slot body runs through the Guard, which
 * keeps exceptions out of Qt's event loop.
 */
#include "ui/common/option_binding.h"

#include "ui/common/qt_text.h"
#include "ui/controls/spin_edit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>

namespace tarvinex::ui {

namespace {

// A lines option keeps CR LF line breaks; the memo shows them as its own paragraphs.
QString linesForMemo(const std::string& text) {
    // Only CR LF pairs are turned into "\n", so "one\r\ntwo" shows as two memo lines; a lone CR
    // stays in the text.
    QString shown = toQt(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

std::string linesFromMemo(const QPlainTextEdit* memo) {
    // The raw text keeps every character as typed (toPlainText would turn no-break spaces into
    // plain ones); paragraph and line separators become CR LF.
    QString text = memo->document()->toRawText();
    QString out;
    out.reserve(text.size());
    // Each separator becomes one CR LF: "a", ParagraphSeparator, "b" gives "a\r\nb". This is the
    // form show compares against the model's text.
    for (const QChar c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n'))
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out.toStdString();
}

// Tab stops at a radio group once, on its checked button (on each while none is checked). Qt
// arranges that only once the focus has been in the group, so until then Tab would stop at every
// button of it.
void keepOneTabStop(QAbstractButton* radio) {
    if (!radio->autoExclusive() || !radio->parentWidget())
        return;
    // The group is the parent's direct children that are checkable and auto-exclusive, the same
    // set Qt's auto-exclusivity treats as one group.
    QList<QAbstractButton*> group;
    for (QAbstractButton* b :
         radio->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->autoExclusive() && b->isCheckable())
            group << b;
    }
    const bool anyOn = std::any_of(group.cbegin(), group.cend(),
                                   [](const QAbstractButton* b) { return b->isChecked(); });
    for (QAbstractButton* b : std::as_const(group)) {
        // Only the Tab bit is set or cleared, so click focus stays as it was. With three buttons
        // and the second checked, only the second keeps Tab; with none checked, all three keep it.
        const bool stop = !anyOn || b->isChecked();
        b->setFocusPolicy(stop ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                               : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
    }
}

void setRadioChecked(QAbstractButton* radio, bool on) {
    if (radio->isChecked() != on) {
        // An auto-exclusive button refuses to uncheck itself, so its exclusivity is lifted for
        // this one call and then restored.
        if (on || !radio->autoExclusive()) {
            radio->setChecked(on);
        } else {
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
    }
    keepOneTabStop(radio);
}

OptionBinding::OptionBinding(GeneratorOptions& options, const OptionControls& controls,
                             Guard guarded)
    : m_options(options), m_controls(controls), m_guarded(std::move(guarded)) {
    // Creation values into the controls, then user edits into the model.
    for (const OptionInfo& o : GeneratorOptions::all()) {
        show(o.id);
        connectControl(o.id);
    }
    // The observer is set last, so model changes reach optionChanged only once every control shows
    // its value and is connected.
    m_options.setObserver(this);
}

OptionBinding::~OptionBinding() {
    m_options.setObserver(nullptr);
}

void OptionBinding::onChange(Opt id, std::function<void()> reaction) {
    m_reactions[static_cast<std::size_t>(id)].push_back(std::move(reaction));
}

void OptionBinding::onSpinnerChanging(Opt spinner, std::function<void()> reaction) {
    m_spinnerReactions[static_cast<std::size_t>(spinner)].push_back(std::move(reaction));
}

void OptionBinding::react(Opt id) {
    for (const auto& reaction : m_reactions[static_cast<std::size_t>(id)])
        reaction();
}

void OptionBinding::show(Opt id) {
    QWidget* w = m_controls[static_cast<std::size_t>(id)];
    if (!w)
        return;
    switch (GeneratorOptions::info(id).kind) {
    case OptionKind::RadioButton:
        setRadioChecked(static_cast<QAbstractButton*>(w), m_options.isOn(id));
        break;
    case OptionKind::CheckBox:
    case OptionKind::Toggle: {
        auto* button = static_cast<QAbstractButton*>(w);
        // setChecked raises toggled but not clicked, so this write sends no edit back to the
        // model.
        if (button->isChecked() != m_options.isOn(id))
            button->setChecked(m_options.isOn(id));
        break;
    }
    case OptionKind::Text:
    case OptionKind::SpinnerText: {
        auto* edit = static_cast<QLineEdit*>(w);
        const QString text = toQt(m_options.text(id));
        // setText raises textChanged, never textEdited, so the write does not reach the model.
        // Comparing first leaves the cursor alone when the text already matches.
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case OptionKind::Lines: {
        auto* memo = static_cast<QPlainTextEdit*>(w);
        // The comparison uses the model's CR LF form. The blocker stops textChanged, whose handler
        // would otherwise write the text back into the model.
        if (linesFromMemo(memo) != m_options.text(id)) {
            const QSignalBlocker block(memo);
            memo->setPlainText(linesForMemo(m_options.text(id)));
        }
        break;
    }
    case OptionKind::ListChoice: {
        auto* combo = static_cast<QComboBox*>(w);
        if (combo->currentIndex() != m_options.index(id)) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(m_options.index(id));
        }
        break;
    }
    case OptionKind::EditableList: {
        auto* combo = static_cast<QComboBox*>(w);
        // One blocker covers both steps. Setting the index replaces the edit text, which is then
        // set to the model's text; that text may match no entry.
        const QSignalBlocker block(combo);
        if (combo->currentIndex() != m_options.index(id))
            combo->setCurrentIndex(m_options.index(id));
        const QString text = toQt(m_options.text(id));
        if (combo->currentText() != text)
            combo->setEditText(text);
        break;
    }
    case OptionKind::Spinner:
        // The number shows in the linked text, which reports its own change.
        break;
    }
}

void OptionBinding::connectControl(Opt id) {
    QWidget* w = m_controls[static_cast<std::size_t>(id)];
    if (!w)
        return;
    // w is each connection's context, so the connections end when the control is destroyed.
    const auto guarded = m_guarded;
    switch (GeneratorOptions::info(id).kind) {
    case OptionKind::CheckBox:
    case OptionKind::RadioButton: {
        const bool radio = GeneratorOptions::info(id).kind == OptionKind::RadioButton;
        QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w,
                         [this, id, radio, guarded](bool checked) {
                             // A click on a radio button always turns it on; afterwards the
                             // control shows the model's state whatever the click made of it.
                             const auto resync = qScopeGuard([this, id] { show(id); });
                             // For a radio button the model is set on; for a check box it takes
                             // the new checked state. If the guarded call fails, the scope guard
                             // still re-shows the model's value.
                             guarded([&] { m_options.setOn(id, radio || checked); });
                         });
        break;
    }
    case OptionKind::Toggle:
        QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w,
                         [this, id, guarded](bool down) {
                             // setOn and the reactions share one guarded call, so a failing setOn
                             // skips the reactions. optionChanged leaves toggles out, so their
                             // reactions run only here.
                             guarded([&] {
                                 m_options.setOn(id, down);
                                 react(id); // repaints the Sample button
                             });
                         });
        break;
    case OptionKind::Text:
    case OptionKind::SpinnerText:
        QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textEdited, w,
                         [this, id, guarded](const QString& text) {
                             guarded([&] { m_options.setText(id, text.toStdString()); });
                         });
        break;
    case OptionKind::Lines: {
        auto* memo = static_cast<QPlainTextEdit*>(w);
        QObject::connect(memo, &QPlainTextEdit::textChanged, w, [this, id, memo, guarded] {
            // textChanged also fires on programmatic writes, which is why show blocks the memo
            // while it writes.
            guarded([&] { m_options.setText(id, linesFromMemo(memo)); });
        });
        break;
    }
    case OptionKind::ListChoice:
        QObject::connect(
            static_cast<QComboBox*>(w), &QComboBox::activated, w,
            [this, id, guarded](int index) { guarded([&] { m_options.setIndex(id, index); }); });
        break;
    case OptionKind::EditableList: {
        auto* combo = static_cast<QComboBox*>(w);
        // Picking an entry sets the index; typing into the line edit sets the text.
        QObject::connect(combo, &QComboBox::activated, w, [this, id, guarded](int index) {
            guarded([&] { m_options.setIndex(id, index); });
        });
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, w,
                         [this, id, guarded](const QString& text) {
                             guarded([&] { m_options.setText(id, text.toStdString()); });
                         });
        break;
    }
    case OptionKind::Spinner:
        QObject::connect(static_cast<SpinEdit*>(w), &SpinEdit::stepRequested, w,
                         [this, id, guarded](int steps) {
                             guarded([&] {
                                 // The spinner is settled before its position is read, then moved
                                 // by the requested steps from there: at position 4, a step of -1
                                 // asks for 3.
                                 m_options.settleSpinner(id);
                                 m_options.setPosition(id, m_options.position(id) + steps);
                             });
                         });
        break;
    }
}

void OptionBinding::optionChanged(Opt id) {
    // The control is updated before the reactions run, so a reaction sees the new value already
    // shown.
    show(id);
    if (GeneratorOptions::info(id).kind != OptionKind::Toggle)
        react(id);
}

void OptionBinding::spinnerPositionChanging(Opt spinner) {
    for (const auto& reaction : m_spinnerReactions[static_cast<std::size_t>(spinner)])
        reaction();
}

} // namespace tarvinex::ui
