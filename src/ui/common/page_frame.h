#pragma once

#include "ui/common/page.h"

#include <QFont>
#include <QRect>
#include <QString>

class QToolButton;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;

// The frame every page shares: the white step strip down the left edge with the page's icon, the
// step numbers (pages 1 to 6) and the help button, and the header band with the page title.
class PageFrame {
public:
    static constexpr QRect kTitleBox{368, 8, 317, 24};

    // Places the frame's parts on the page; call before the page's own controls.
    PageFrame(FormBuilder& builder, QWidget* page, Page which, const QString& title,
              QRect titleBox = kTitleBox);

    QToolButton* helpButton() const { return m_helpButton; }

    // Puts a page's help button after the page's own controls in the Tab order, where a dialog
    // has its Help button; call once the page is built, and again when it gets more controls.
    static void helpButtonLast(QToolButton* helpButton);

private:
    QToolButton* m_helpButton = nullptr;
};

// Fonts of the window: the text font (11 pixels) and the title font (19 pixels).
QFont windowFont();
QFont titleFont();

} // namespace tarvinex::ui
