#include "ui/controls/sample_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarvinex::ui {

SampleButton::SampleButton(QWidget* parent)
    : QFrame(parent), m_background(palette().color(QPalette::Button)),
      m_text(palette().color(QPalette::ButtonText)), m_pointSize(font().pointSize()) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAccessibleName(QStringLiteral("Sample"));
}

void SampleButton::setBackgroundColor(const QColor& colour) {
    m_background = colour;
    update();
}

void SampleButton::setTextColor(const QColor& colour) {
    m_text = colour;
    update();
}

void SampleButton::setPointSize(int points) {
    m_pointSize = points;
    QFont f = font();
    f.setPointSize(points > 0 ? points : 1);
    setFont(f);
}

void SampleButton::setBold(bool bold) {
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void SampleButton::setItalic(bool italic) {
    QFont f = font();
    f.setItalic(italic);
    setFont(f);
}

void SampleButton::setFamily(const QString& family) {
    QFont f = font();
    f.setFamilies({family});
    setFont(f);
}

void SampleButton::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        painter.setPen(m_text);
        painter.setFont(font());
        painter.drawText(contentsRect(), Qt::AlignCenter, QStringLiteral("Sample"));
    }
    QFrame::paintEvent(event);
}

void SampleButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT pressed();
}

void SampleButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT released();
}

} // namespace tarvinex::ui
