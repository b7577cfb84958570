/*
 * Keeps a QLabel sized to its sizeHint whenever its text or font changes, anchoring the right edge
 * of a right-aligned label.
 */
#include "ui/controls/auto_size_label.h"

#include <QEvent>

namespace tarvinex::ui {

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void AutoSizeLabel::placeRight(int right, int top) {
    // The alignment is set first so that fit keeps the right edge; a hint 40 wide placed at right
    // 200 puts the left edge at 160.
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fit();
    move(right - width(), top);
}

void AutoSizeLabel::setCaption(const QString& text) {
    setText(text);
    fit();
}

void AutoSizeLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void AutoSizeLabel::fit() {
    const QSize size = sizeHint();
    const QRect old = geometry();
    // A right-aligned label keeps old.x() + old.width() as its right edge.
    const int left = alignment() & Qt::AlignRight ? old.x() + old.width() - size.width() : old.x();
    setGeometry(left, old.y(), size.width(), size.height());
}

} // namespace tarvinex::ui
