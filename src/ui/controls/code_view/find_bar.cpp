/*
 * Runs a find field laid over the code view's top right corner. Typing returns the caret to
 * m_from, where the search began, before searching, so each keystroke refines the same hit instead
 * of skipping past it. After a hit, m_from moves to the hit's start. Enter and F3 search on from
 * the current selection. The field turns red when text is typed but nothing is found.
 */
#include "ui/controls/code_view/find_bar.h"

#include <QKeyEvent>
#include <algorithm>

namespace tarvinex::ui {

FindBar::FindBar(CodeView* view) : QLineEdit(view), m_view(view) {
    setObjectName(QStringLiteral("CodeFind"));
    setAccessibleName(tr("Find in code"));
    setPlaceholderText(tr("Find"));
    setClearButtonEnabled(true);
    hide();
    // textEdited fires only for edits by the user, so the setText call in open() does not start a
    // search.
    connect(this, &QLineEdit::textEdited, this, [this] { search(false, false); });
}

void FindBar::place() {
    const QRect area = m_view->viewport()->geometry();
    // The field is at most 220 px wide and 8 px narrower than the viewport, set 3 px in from the
    // top and the right.
    const int width = std::min(area.width() - 8, 220);
    const int height = sizeHint().height();
    setGeometry(area.right() - width - 3, area.top() + 3, width, height);
}

void FindBar::open() {
    const CodeView::Position anchor = m_view->anchorPosition();
    const CodeView::Position cursor = m_view->cursorPosition();
    const auto [from, to] = std::minmax(anchor, cursor);
    // The selection becomes the query only when it lies on one line and spans at most 1000
    // columns.
    if (from != to && from.line == to.line && to.column - from.column <= 1000)
        setText(m_view->selectedText());
    // Searching starts from the selection's start, so the selection itself is the first hit for
    // its own text.
    m_from = from;
    place();
    show();
    raise();
    selectAll();
    setFocus(Qt::ShortcutFocusReason);
}

void FindBar::finish() {
    hide();
    m_view->setFocus(Qt::OtherFocusReason);
}

void FindBar::search(bool again, bool backward) {
    bool found = false;
    if (!again) {
        // Typing searches again from where the search began.
        m_view->setCursorPosition(m_from);
        found = m_view->find(text());
    } else {
        found = m_view->find(text(), backward);
    }
    if (found)
        m_from = std::min(m_view->anchorPosition(), m_view->cursorPosition());
    QPalette p = palette();
    // An empty query is never shown as a miss.
    p.setColor(QPalette::Base, found || text().isEmpty() ? m_view->palette().color(QPalette::Base)
                                                         : QColor(255, 200, 200));
    setPalette(p);
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        finish();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        search(true, event->modifiers().testFlag(Qt::ShiftModifier));
    } else if (event->matches(QKeySequence::FindNext) ||
               event->matches(QKeySequence::FindPrevious)) {
        search(true, event->matches(QKeySequence::FindPrevious));
    } else {
        // Other keys edit the field as usual and are not accepted here.
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace tarvinex::ui
