#include "ui/controls/url_label.h"

#include "ui/controls/desktop_browser.h"

#include <QMouseEvent>

namespace tarvinex::ui {

TURLLabel::TURLLabel(QWidget* parent) : TURLLabel(DesktopBrowser::standard(), parent) {}

TURLLabel::TURLLabel(DesktopBrowser& browser, QWidget* parent)
    : AutoSizeLabel(parent), m_browser(browser), m_linkFont(font()), m_linkColor(Qt::blue),
      m_passiveFont(font()), m_passiveColor(palette().color(QPalette::WindowText)) {
    m_linkFont.setUnderline(true);
    setUrl(QStringLiteral("https://www.kelvaro.net/"));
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
    return m_type == Link || (m_type == Auto && m_browserFound);
}

void TURLLabel::applyLook() {
    const bool active = isActive();
    setFont(active ? m_linkFont : m_passiveFont);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, active ? m_linkColor : m_passiveColor);
    setPalette(p);
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Takes the press, so that the release comes here too.
void TURLLabel::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    Q_EMIT clicked();
    if (isActive())
        m_browser.open(m_url);
}

} // namespace tarvinex::ui
