/*
 * A Qt label that shows an address and opens it through a DesktopBrowser. isActive() drives
 * everything here. applyLook() turns it into the font, colour, cursor and focus policy in use, and
 * the accessible role follows it as well. A left click released inside the label, Enter, Return or
 * Space, and the accessible press action all end in activate(). The first label constructed
 * installs the accessibility factory.
 */
#include "ui/controls/url_label.h"

#include "ui/controls/desktop_browser.h"
#include "ui/controls/focus_ring.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarvinex::ui {

namespace {

// An active label is a link that can be pressed; a passive one is static text.
class UrlLabelAccessible : public QAccessibleWidget {
public:
    explicit UrlLabelAccessible(TURLLabel* label) : QAccessibleWidget(label) {}

    QAccessible::Role role() const override {
        return label()->isActive() ? QAccessible::Link : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (label()->isActive())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && label()->isActive())
            label()->activate();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TURLLabel* label() const { return static_cast<TURLLabel*>(widget()); }
};

// Qt's accessibility asks this for objects by class name. Returning null leaves anything that is
// not a TURLLabel widget to other factories or the default interface. The class-name and widget
// checks are what the static_cast relies on.
QAccessibleInterface* urlLabelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(TURLLabel::staticMetaObject.className()) &&
        object->isWidgetType())
        return new UrlLabelAccessible(static_cast<TURLLabel*>(object));
    return nullptr;
}

} // namespace

TURLLabel::TURLLabel(QWidget* parent) : TURLLabel(DesktopBrowser::standard(), parent) {}

TURLLabel::TURLLabel(DesktopBrowser& browser, QWidget* parent)
    : AutoSizeLabel(parent), m_browser(browser), m_linkFont(font()), m_linkColor(Qt::blue),
      m_passiveFont(font()), m_passiveColor(palette().color(QPalette::WindowText)) {
    // A function-local static runs the lambda once for the whole process, on the first label
    // constructed. So the factory is installed once, however many labels exist.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(urlLabelFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setContentsMargins(2, 1, 2, 1); // room for the focus ring around the text
    m_linkFont.setUnderline(true);
    setUrl(QStringLiteral("https://www.kelvaro.net/"));
    // This first look comes before the browser answers; with m_browserFound still false, an Auto
    // label starts out passive.
    applyLook();
    // Passive until the desktop has said whether it has a default browser.
    m_browser.whenKnown(this, [this](bool found) {
        m_browserFound = found;
        applyLook();
    });
}

void TURLLabel::setUrl(const QString& url) {
    m_url = url;
    setCaption(url);
}

void TURLLabel::setLabelType(TURLLabelType type) {
    m_type = type;
    applyLook();
}

void TURLLabel::setLinkFont(const QFont& font) {
    m_linkFont = font;
    applyLook();
}

void TURLLabel::setLinkColor(const QColor& colour) {
    m_linkColor = colour;
    applyLook();
}

void TURLLabel::setPassiveFont(const QFont& font) {
    m_passiveFont = font;
    applyLook();
}

void TURLLabel::setPassiveColor(const QColor& colour) {
    m_passiveColor = colour;
    applyLook();
}

bool TURLLabel::isActive() const {
    // Passive is never active and Link always is; Auto follows the browser's answer.
    return m_type == Link || (m_type == Auto && m_browserFound);
}

void TURLLabel::applyLook() {
    const bool active = isActive();
    setFont(active ? m_linkFont : m_passiveFont);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, active ? m_linkColor : m_passiveColor);
    setPalette(p);
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Tab reaches a link; a click leaves the focus where it is.
    setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
}

// clicked() is emitted even for a passive label; only the opening depends on isActive().
void TURLLabel::activate() {
    Q_EMIT clicked();
    if (isActive())
        m_browser.open(m_url);
}

// Takes the press, so that the release comes here too.
void TURLLabel::mousePressEvent(QMouseEvent* event) {
    // Other buttons stay ignored, so Qt passes them on to the parent widget.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label, after dragging off it, opens nothing.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    activate();
}

void TURLLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Any modifier, such as Shift+Enter, falls through to the base class, as does every key on
        // a passive label.
        if (isActive() && event->modifiers() == Qt::NoModifier) {
            activate();
            return;
        }
        break;
    default:
        break;
    }
    AutoSizeLabel::keyPressEvent(event);
}

void TURLLabel::paintEvent(QPaintEvent* event) {
    AutoSizeLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        // The ring is painted over the base label's drawing, on a rectangle one pixel narrower and
        // shorter than the widget: a 100 by 20 label gives 99 by 19 from (0, 0).
        drawFocusRing(painter, rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace tarvinex::ui
