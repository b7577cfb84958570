#pragma once

#include "ui/controls/code_view/code_view.h"

#include <QLineEdit>

namespace tarvinex::ui {

// The code view's find by typing: a field over the top right corner of the view (objectName
// CodeFind) that selects the first hit from where the search began as the user types; Enter or
// F3 the next hit, Shift+Enter or Shift+F3 the one before (CodeView::find); Escape closes it and
// gives the focus back to the view.
class FindBar : public QLineEdit {
    Q_OBJECT

public:
    explicit FindBar(CodeView* view);

    // Shows the field with the view's selection (when it is part of one line) as its text.
    void open();
    // Places the field over the top right corner of the view's text.
    void place();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Searches for the field's text: typed (from where the search began) or again (on from the
    // selection, forward or back); the field turns red when there is no hit.
    void search(bool again, bool backward);
    void finish();

    CodeView* m_view;
    CodeView::Position m_from; // where the typed search starts
};

} // namespace tarvinex::ui
