#pragma once

#include <QPainter>
#include <QPen>
#include <QRect>

namespace tarvinex::ui {

// The keyboard focus of the window's own controls: a ring of black dots on white, which shows on
// any background (the Sample takes the menu's colours).
inline void drawFocusRing(QPainter& painter, const QRect& ring) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(ring);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(ring);
    painter.restore();
}

} // namespace tarvinex::ui
