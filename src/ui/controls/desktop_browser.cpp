#include "ui/controls/desktop_browser.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tarvinex::ui {

namespace {

DesktopBrowser* g_standard = nullptr;

// The name of the desktop file of the default program for `mimeType`; empty for none, and when
// xdg-mime is missing or does not answer.
QString defaultApplication(const QString& mimeType) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

} // namespace

DesktopBrowser& DesktopBrowser::standard() {
    static XdgDesktopBrowser desktop;
    return g_standard ? *g_standard : desktop;
}

void DesktopBrowser::setStandard(DesktopBrowser* browser) {
    g_standard = browser;
}

bool XdgDesktopBrowser::hasHtmlHandler() {
    if (m_known < 0)
        m_known = defaultApplication(QStringLiteral("text/html")).isEmpty() ? 0 : 1;
    return m_known == 1;
}

void XdgDesktopBrowser::open(const QString& url) {
    // An address without a scheme ("www.host.net") is taken as a web address.
    QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

} // namespace tarvinex::ui
