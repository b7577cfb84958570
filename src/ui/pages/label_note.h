#pragma once

#include <QLabel>
#include <QString>

class QLineEdit;

namespace tarvinex::ui {

// The note beside the item fields that shows while a label field holds a character the menu
// cannot carry (a comma, a square or curly bracket, a "|" in front). It names the character and
// its look-alike; the label stays as typed. While it shows, it stands in the image note's place,
// and the label field it is about carries its text as the field's accessible description.
class LabelNote : public QLabel {
public:
    LabelNote(QWidget* parent, QLineEdit* label1, QLineEdit* label2, QLabel* imageNote);

    // Shows or hides the note for the labels' texts. A typed change runs it by itself; whoever
    // fills the fields with their signals blocked runs it afterwards.
    void follow();

private:
    QLineEdit* m_labels[2];
    QString m_descriptions[2]; // the fields' own accessible descriptions
    QLabel* m_imageNote;
};

} // namespace tarvinex::ui
