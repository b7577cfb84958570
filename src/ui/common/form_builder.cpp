/*
 * Creates the widgets of the option pages. Each builder method makes one widget at a fixed
 * geometry, names it after its option, and gives it an accessible name and a hint. Widgets tied to
 * an option are recorded under their Opt in m_controls. Hints go to m_hints and are skipped when
 * empty, and plainCaption turns mnemonic captions into accessible names.
 */
#include "ui/common/form_builder.h"

#include "ui/common/hint_switch.h"
#include "ui/controls/group_frame.h"
#include "ui/controls/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace tarvinex::ui {

namespace {

// Object names are the option table's names, read as Latin-1.
QString optionName(Opt id) {
    const std::string_view name = GeneratorOptions::info(id).name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

// Drops each '&' that marks a mnemonic and keeps the character after it, so "Sa&ve" gives "Save"
// and "A && B" gives "A & B"; a trailing '&' with nothing after it is kept.
QString plainCaption(const QString& caption) {
    QString result;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        result += caption[i];
    }
    return result;
}

void FormBuilder::record(Opt id, QWidget* widget) {
    // The index is the option's number, so id must lie within m_controls; a second widget recorded
    // for the same option replaces the first.
    m_controls[static_cast<std::size_t>(id)] = widget;
}

void FormBuilder::hint(QWidget* widget, const QString& text, bool alwaysShown) {
    if (!text.isEmpty())
        m_hints.add(widget, text, alwaysShown);
}

QGroupBox* FormBuilder::group(QWidget* parent, const QString& name, const QString& caption,
                              QRect place) {
    auto* box = new GroupFrame(caption, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    // The group's accessible name is its caption without surrounding blanks.
    box->setAccessibleName(caption.trimmed());
    return box;
}

QLabel* FormBuilder::label(QWidget* parent, const QString& text, QRect place, Qt::Alignment align,
                           QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(align);
    if (buddy) {
        l->setBuddy(buddy);
        // The buddy is named after the label without its mnemonic, any colon or surrounding
        // blanks: "&Width:" names the field "Width".
        buddy->setAccessibleName(plainCaption(text).remove(QLatin1Char(':')).trimmed());
    }
    return l;
}

QCheckBox* FormBuilder::checkBox(QWidget* parent, Opt id, const QString& caption, QRect place,
                                 const QString& hintText) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(optionName(id));
    c->setGeometry(place);
    c->setAccessibleName(plainCaption(caption));
    hint(c, hintText);
    record(id, c);
    return c;
}

QRadioButton* FormBuilder::radio(QWidget* parent, Opt id, const QString& caption, QRect place,
                                 const QString& hintText) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(optionName(id));
    // Exclusive like any radio button (its role for assistive technology and the arrow keys
    // within the group follow from that); the window may still leave a group with no member
    // on, see setRadioChecked.
    r->setGeometry(place);
    r->setAccessibleName(plainCaption(caption));
    hint(r, hintText);
    record(id, r);
    return r;
}

QLineEdit* FormBuilder::edit(QWidget* parent, Opt id, QRect place, const QString& accessibleName,
                             const QString& hintText) {
    QLineEdit* e = plainEdit(parent, optionName(id), place, accessibleName, hintText);
    record(id, e);
    return e;
}

QLineEdit* FormBuilder::plainEdit(QWidget* parent, const QString& name, QRect place,
                                  const QString& accessibleName, const QString& hintText) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(place);
    e->setAccessibleName(accessibleName);
    hint(e, hintText);
    return e;
}

SpinEdit* FormBuilder::spin(QWidget* parent, Opt spinner, QRect place,
                            const QString& accessibleName, const QString& hintText) {
    // A spinner has a linked text option. The SpinEdit is recorded under the spinner and its edit
    // field under the text option, and both get the same accessible name and hint.
    const Opt text = GeneratorOptions::linkedText(spinner);
    auto* s = new SpinEdit(optionName(spinner), optionName(text), parent);
    s->setGeometry(place);
    s->setAccessibleName(accessibleName);
    s->edit()->setAccessibleName(accessibleName);
    hint(s, hintText);
    hint(s->edit(), hintText);
    record(spinner, s);
    record(text, s->edit());
    return s;
}

QComboBox* FormBuilder::list(QWidget* parent, Opt id, QRect place, const QString& accessibleName,
                             const QString& hintText) {
    auto* c = new QComboBox(parent);
    c->setObjectName(optionName(id));
    // Only an EditableList option accepts typing; other kinds can only be picked from the list.
    // NoInsert keeps typed texts out of the entries.
    c->setEditable(GeneratorOptions::info(id).kind == OptionKind::EditableList);
    c->setInsertPolicy(QComboBox::NoInsert);
    // A typed text stays as typed: no completion, no change of case.
    if (c->isEditable())
        c->setCompleter(nullptr);
    // Entries come from the option table, in its order.
    for (std::string_view entry : GeneratorOptions::entries(id))
        c->addItem(QString::fromStdString(std::string(entry)));
    c->setGeometry(place);
    c->setAccessibleName(accessibleName);
    // Only an editable combo box has a line edit to name.
    if (c->lineEdit())
        c->lineEdit()->setAccessibleName(accessibleName);
    hint(c, hintText);
    record(id, c);
    return c;
}

QPlainTextEdit* FormBuilder::memo(QWidget* parent, Opt id, QRect place,
                                  const QString& accessibleName, const QString& hintText) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(optionName(id));
    m->setGeometry(place);
    // With no wrapping and no scroll bars, the memo shows only what fits its fixed place.
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setTabChangesFocus(true); // Tab moves on, as in every other field
    m->setAccessibleName(accessibleName);
    hint(m, hintText);
    record(id, m);
    return m;
}

QToolButton* FormBuilder::toggle(QWidget* parent, Opt id, const QString& caption, QRect place,
                                 const QString& accessibleName, const QString& hintText) {
    // A toggle is a text-only tool button (no icon) that stays pressed. Unlike a plain tool
    // button, it is recorded under its option.
    QToolButton* t =
        toolButton(parent, optionName(id), place, {}, caption, accessibleName, hintText);
    t->setCheckable(true);
    record(id, t);
    return t;
}

QPushButton* FormBuilder::pushButton(QWidget* parent, const QString& name, const QString& caption,
                                     QRect place, const QString& hintText) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    // Auto-default is off, so taking focus does not make the button the default that Enter
    // presses.
    b->setAutoDefault(false);
    b->setAccessibleName(plainCaption(caption));
    hint(b, hintText);
    return b;
}

QToolButton* FormBuilder::toolButton(QWidget* parent, const QString& name, QRect place,
                                     const QIcon& icon, const QString& caption,
                                     const QString& accessibleName, const QString& hintText,
                                     bool flat) {
    auto* t = new QToolButton(parent);
    t->setObjectName(name);
    t->setGeometry(place);
    // Focus comes by Tab only, so a click does not take focus from the field being edited.
    t->setFocusPolicy(Qt::TabFocus);
    t->setAutoRaise(flat);
    if (!icon.isNull()) {
        t->setIcon(icon);
        // Icons are drawn at 16 by 16, whatever the button's size.
        t->setIconSize(QSize(16, 16));
    }
    if (!caption.isEmpty())
        t->setText(caption);
    // With neither icon nor caption, the style is text only and the button shows nothing.
    t->setToolButtonStyle(icon.isNull()       ? Qt::ToolButtonTextOnly
                          : caption.isEmpty() ? Qt::ToolButtonIconOnly
                                              : Qt::ToolButtonTextBesideIcon);
    t->setAccessibleName(accessibleName);
    hint(t, hintText);
    return t;
}

} // namespace tarvinex::ui
