#include "ui/controls/desktop_browser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QTimer>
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

void DesktopBrowser::whenKnown(QObject* context, std::function<void(bool)> answer) {
    if (context)
        answer(hasHtmlHandler());
}

bool XdgDesktopBrowser::hasHtmlHandler() {
    if (m_known < 0)
        known(!defaultApplication(QStringLiteral("text/html")).isEmpty());
    return m_known == 1;
}

void XdgDesktopBrowser::known(bool found) {
    m_known = found ? 1 : 0;
    std::vector<Waiting> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (Waiting& w : waiting) {
        if (w.context)
            w.answer(found);
    }
}

void XdgDesktopBrowser::whenKnown(QObject* context, std::function<void(bool)> answer) {
    if (m_known >= 0 || !QCoreApplication::instance()) {
        DesktopBrowser::whenKnown(context, std::move(answer));
        return;
    }
    m_waiting.push_back({context, std::move(answer)});
    if (m_asking)
        return;
    m_asking = true;
    // Asked a moment after the window has shown: xdg-mime is a script that starts several
    // processes, which would otherwise compete with the window's start for the processor.
    QTimer::singleShot(kAskDelayMs, QCoreApplication::instance(), [this] { ask(); });
}

void XdgDesktopBrowser::ask() {
    // The process belongs to the application, which ends it should the program end first.
    auto* query = new QProcess(QCoreApplication::instance());
    QObject::connect(query, &QProcess::finished, query, [this, query](int, QProcess::ExitStatus s) {
        const QString desktopFile = s == QProcess::NormalExit
                                        ? QString::fromLocal8Bit(query->readAllStandardOutput())
                                        : QString();
        query->deleteLater();
        m_asking = false;
        known(!desktopFile.trimmed().isEmpty());
    });
    QObject::connect(query, &QProcess::errorOccurred, query,
                     [this, query](QProcess::ProcessError e) {
                         if (e != QProcess::FailedToStart)
                             return; // a crash or a time-out also ends in finished
                         query->deleteLater();
                         m_asking = false;
                         known(false); // no xdg-mime: no default browser known
                     });
    query->start(QStringLiteral("xdg-mime"),
                 {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
}

void XdgDesktopBrowser::open(const QString& url) {
    // An address without a scheme ("www.host.net") is taken as a web address.
    QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

} // namespace tarvinex::ui
