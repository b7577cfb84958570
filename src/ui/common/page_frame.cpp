/*
 * Builds the frame shared by every page and the window's two fonts. The PageFrame constructor
 * places, in this order, the white strip, the page icon, the grey step digits with the current one
 * in red, the help button, the header band and the right-aligned white title. helpButtonLast later
 * walks the window's focus chain and moves a page's help button behind that page's last focusable
 * control.
 */
#include "ui/common/page_frame.h"

#include "ui/common/form_builder.h"
#include "ui/common/pictures.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

namespace tarvinex::ui {

namespace {

// Families are tried in list order, with the sans-serif hint as a fallback. Sizes are in pixels,
// not points.
QFont sansSerif(int pixels) {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixels);
    return f;
}

} // namespace

QFont windowFont() {
    return sansSerif(11);
}

QFont titleFont() {
    return sansSerif(19);
}

PageFrame::PageFrame(FormBuilder& b, QWidget* page, Page which, const QString& title,
                     QRect titleBox) {
    const int number = pageNumber(which);
    const bool prefs = which == Page::Prefs;

    auto* strip = new QLabel(page);
    strip->setObjectName(QStringLiteral("StepStrip%1").arg(number));
    strip->setGeometry(prefs ? QRect(0, -4, 49, 477) : QRect(0, 0, 49, 473));
    // The background fill is needed for the label to paint its white Window colour.
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    strip->setPalette(white);

    auto* icon = new QLabel(page);
    icon->setGeometry(8, 8, 32, 32);
    icon->setPixmap(pictures::pageIcon(which));

    if (!prefs) {
        for (int step = 1; step <= 6; ++step) {
            // Tops of the step digits 1 to 6. On page 5, only the digit 5 is red; the Prefs page
            // (number 7) shows no digits.
            static constexpr int kTops[] = {64, 92, 120, 148, 176, 200};
            auto* digit = new QLabel(QString::number(step), page);
            digit->setGeometry(16, kTops[step - 1], 10, 24);
            digit->setFont(titleFont());
            QPalette p = digit->palette();
            p.setColor(QPalette::WindowText,
                       step == number ? QColor(Qt::red) : QColor(0xC0, 0xC0, 0xC0));
            digit->setPalette(p);
            digit->setAccessibleName(QStringLiteral("Step %1").arg(step));
        }
    }

    m_helpButton =
        b.toolButton(page, QStringLiteral("HelpButton%1").arg(number), QRect(8, 432, 33, 30),
                     pictures::helpButton(), {}, QStringLiteral("Help"),
                     QStringLiteral("Click here to see the HELP file"), true);
    m_helpButton->setIconSize(QSize(24, 24));

    auto* band = new QLabel(page);
    band->setGeometry(48, 0, 649, 41);
    band->setScaledContents(true);
    band->setPixmap(pictures::headerBand(649, 41));

    auto* heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("PageTitle%1").arg(number));
    heading->setFont(titleFont());
    // The box keeps its right edge; a title wider than the box grows it to the left.
    const int needed = QFontMetrics(heading->font()).horizontalAdvance(title) + 4;
    if (needed > titleBox.width())
        titleBox.setLeft(titleBox.right() + 1 - needed);
    heading->setGeometry(titleBox);
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = heading->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    heading->setPalette(p);
}

void PageFrame::helpButtonLast(QToolButton* helpButton) {
    // After the last control of the page in the window's focus chain that can take the focus
    // (the Tab order is made of those).
    QWidget* page = helpButton->parentWidget();
    QWidget* window = page->window();
    QWidget* last = nullptr;
    // The walk covers the whole chain back to the window and keeps the last focusable widget under
    // the page. setTabOrder then places the help button right after it.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
            last = w;
    }
    if (last && last != helpButton)
        QWidget::setTabOrder(last, helpButton);
}

} // namespace tarvinex::ui
