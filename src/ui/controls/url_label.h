#pragma once

#include "ui/controls/auto_size_label.h"

#include <QColor>
#include <QFont>

namespace tarvinex::ui {

class DesktopBrowser;

// A label showing a web address that opens in the default browser when clicked. It is active
// when its type is Link, or Auto and a default program for HTML documents existed when the label
// was created; an active label shows its link font (blue, underlined) and the pointing hand, a
// passive one its passive font and the arrow, and opens nothing. An active label is a link for
// the keyboard and for assistive technology too: Tab reaches it, Enter or Space opens it.
class TURLLabel : public AutoSizeLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ url WRITE setUrl)
    Q_PROPERTY(TURLLabelType LabelType READ labelType WRITE setLabelType)
    Q_PROPERTY(QFont LinkFont READ linkFont WRITE setLinkFont)
    Q_PROPERTY(QColor LinkColor READ linkColor WRITE setLinkColor)
    Q_PROPERTY(QFont PassiveFont READ passiveFont WRITE setPassiveFont)
    Q_PROPERTY(QColor PassiveColor READ passiveColor WRITE setPassiveColor)

public:
    enum TURLLabelType { Auto, Passive, Link };
    Q_ENUM(TURLLabelType)

    // Asks DesktopBrowser::standard().
    explicit TURLLabel(QWidget* parent = nullptr);
    // Asks `browser`, which must outlive the label.
    explicit TURLLabel(DesktopBrowser& browser, QWidget* parent = nullptr);

    QString url() const { return m_url; }
    // The caption becomes the address, ampersands included.
    void setUrl(const QString& url);
    TURLLabelType labelType() const { return m_type; }
    void setLabelType(TURLLabelType type);
    // A font and its colour for each look; setting the one in use shows it at once.
    QFont linkFont() const { return m_linkFont; }
    void setLinkFont(const QFont& font);
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor& colour);
    QFont passiveFont() const { return m_passiveFont; }
    void setPassiveFont(const QFont& font);
    QColor passiveColor() const { return m_passiveColor; }
    void setPassiveColor(const QColor& colour);

    bool isActive() const;
    // What a click does: reports clicked(), then opens the address when the label is active.
    void activate();

Q_SIGNALS:
    // A left click on the label; reported before the address opens.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLook();

    DesktopBrowser& m_browser;
    bool m_browserFound = false;
    QString m_url;
    TURLLabelType m_type = Auto;
    QFont m_linkFont;
    QColor m_linkColor;
    QFont m_passiveFont;
    QColor m_passiveColor;
};

} // namespace tarvinex::ui
