/*
 * Draws the Sample panel from its own colours and font, and turns mouse presses and a plain Space
 * key into pressed() and released() signals. Space is tracked in m_spaceHeld so that each
 * pressed() is paired with exactly one released(), even when the focus leaves first. Assistive
 * technology sees it as a button through a factory installed by the first instance.
 */
#include "ui/controls/sample_button.h"

#include "ui/controls/focus_ring.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarvinex::ui {

namespace {

// A button to assistive technology (a plain panel would read as a border).
QAccessibleInterface* sampleButtonFactory(const QString& className, QObject* object) {
    // Matches only this class's own name; any other name gets null, which leaves the object to
    // Qt's other factories.
    if (className == QLatin1String(SampleButton::staticMetaObject.className()) &&
        object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Button);
    return nullptr;
}

} // namespace

SampleButton::SampleButton(QWidget* parent)
    : QFrame(parent), m_background(palette().color(QPalette::Button)),
      m_text(palette().color(QPalette::ButtonText)), m_pointSize(font().pointSize()) {
    // The static's one-time initialisation installs the factory once per process, on the first
    // SampleButton made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(sampleButtonFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::TabFocus);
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
    // m_pointSize keeps the value as given, 0 or less included, while the font gets at least 1
    // point.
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
        // The painter lives in its own block so it is closed before QFrame paints the raised
        // border over the fill; two painters active on one widget at once are not allowed.
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        painter.setPen(m_text);
        painter.setFont(font());
        painter.drawText(contentsRect(), Qt::AlignCenter, QStringLiteral("Sample"));
        if (hasFocus())
            drawFocusRing(painter, contentsRect().adjusted(2, 2, -3, -3));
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

void SampleButton::keyPressEvent(QKeyEvent* event) {
    // Only Space with no modifiers acts; any other key, or Space with Shift, goes to QFrame.
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    // Auto-repeat and a second press while held are swallowed, so holding Space gives one
    // pressed().
    if (event->isAutoRepeat() || m_spaceHeld)
        return;
    m_spaceHeld = true;
    Q_EMIT pressed();
}

void SampleButton::keyReleaseEvent(QKeyEvent* event) {
    // A Space release with no press seen here, such as one whose press went to another widget, is
    // passed on.
    if (event->key() != Qt::Key_Space || !m_spaceHeld) {
        QFrame::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    m_spaceHeld = false;
    Q_EMIT released();
}

void SampleButton::focusOutEvent(QFocusEvent* event) {
    // With the focus gone no key release will arrive, so released() is sent here to close the
    // pending pressed().
    if (m_spaceHeld) {
        m_spaceHeld = false;
        Q_EMIT released();
    }
    QFrame::focusOutEvent(event);
}

} // namespace tarvinex::ui
