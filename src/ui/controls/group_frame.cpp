/*
 * Paints the group box itself rather than through the style: a two-tone etched rectangle starting
 * half a text line down, then the caption on a patch of window colour that cuts the top line.
 */
#include "ui/controls/group_frame.h"

#include <QPainter>

namespace tarvinex::ui {

GroupFrame::GroupFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void GroupFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QFontMetrics fm(font());
    // Half the font height, so the top line runs through the caption's middle; a font 16 pixels
    // high puts it at 8.
    const int line = fm.height() / 2;
    const QRect frame = rect().adjusted(0, line, -1, -1);
    const QColor dark = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    p.setPen(dark);
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(light);
    p.drawRect(frame.adjusted(1, 1, 0, 0));
    const QString caption = title();
    if (caption.isEmpty())
        return;
    const QRect label(8, 0, fm.horizontalAdvance(caption), fm.height());
    p.fillRect(label, palette().color(QPalette::Window));
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, caption);
}

} // namespace tarvinex::ui
