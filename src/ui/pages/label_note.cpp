/*
 * Watches the two label fields, and each text change runs follow. follow finds the first character
 * in each label that the menu cannot carry. It rewrites that field's accessible description to
 * name it, or restores the saved description, and shows the note text in the image note's place.
 */
#include "ui/pages/label_note.h"

#include "model/label_characters.h"
#include "ui/common/qt_text.h"

#include <QLineEdit>

namespace tarvinex::ui {

// Takes the image note's geometry and alignment so that the two share one spot; it starts hidden.
LabelNote::LabelNote(QWidget* parent, QLineEdit* label1, QLineEdit* label2, QLabel* imageNote)
    : QLabel(parent), m_labels{label1, label2}, m_imageNote(imageNote) {
    setObjectName(QStringLiteral("LabelNote"));
    setGeometry(imageNote->geometry());
    setAlignment(imageNote->alignment());
    setAccessibleDescription(
        QStringLiteral("Menu items reach the page with no escape: a comma, a square or curly "
                       "bracket, or a \"|\" at the start of a label breaks the item in the "
                       "generated menu. The label is kept as typed; its look-alike shows the same "
                       "and keeps the menu whole."));
    // Each field's own description is saved before any follow can overwrite it.
    for (int i = 0; i < 2; ++i) {
        m_descriptions[i] = m_labels[i]->accessibleDescription();
        connect(m_labels[i], &QLineEdit::textChanged, this, &LabelNote::follow);
    }
    hide();
}

void LabelNote::follow() {
    QString note;
    for (int i = 0; i < 2; ++i) {
        const std::string label = m_labels[i]->text().toStdString();
        const std::size_t at = firstUnfitCharacter(label);
        QString said = m_descriptions[i];
        if (at != std::string::npos) {
            const LabelLookAlike& rule = lookAlikeOf(label[at]);
            said = (rule.leadingOnly
                        ? QStringLiteral("Note: a leading \"%1\" in label %2 breaks the menu; "
                                         "\"%3\" looks the same.")
                        : QStringLiteral("Note: \"%1\" in label %2 breaks the menu; \"%3\" looks "
                                         "the same."))
                       .arg(QChar::fromLatin1(rule.character))
                       .arg(i + 1)
                       .arg(toQt(rule.lookAlike));
            // The note names the first label with a fault. With a comma in both labels it names
            // label 1, while each field's description names its own label.
            if (note.isEmpty())
                note = said;
        }
        if (m_labels[i]->accessibleDescription() != said)
            m_labels[i]->setAccessibleDescription(said);
    }
    setText(note);
    setVisible(!note.isEmpty());
    // Exactly one of the two notes shows.
    m_imageNote->setVisible(note.isEmpty());
}

} // namespace tarvinex::ui
