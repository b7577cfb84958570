#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QObject;

namespace tarvinex::ui {

// The desktop's default web browser, as the web-address labels see it: whether a default program
// for HTML documents exists, and opening an address in it.
class DesktopBrowser {
public:
    virtual ~DesktopBrowser() = default;

    virtual bool hasHtmlHandler() = 0;
    // Calls `answer` with hasHtmlHandler() once it is known, unless `context` is gone by then.
    // By default at once; the desktop's browser asks without making its caller wait.
    virtual void whenKnown(QObject* context, std::function<void(bool)> answer);
    // Opens the address; whether that worked is not reported.
    virtual void open(const QString& url) = 0;

    // The browser new labels use: the desktop's, unless another was set.
    static DesktopBrowser& standard();
    // Makes `browser` the one new labels use; null goes back to the desktop's. The browser must
    // outlive the labels created while it is set.
    static void setStandard(DesktopBrowser* browser);
};

// The desktop's browser: asks xdg-mime for the default program of text/html (once per run, so a
// browser installed while the program runs counts from the next start) and opens addresses through
// the desktop services.
class XdgDesktopBrowser : public DesktopBrowser {
public:
    bool hasHtmlHandler() override;
    // Asks xdg-mime in the background (it takes a fifth of a second), so that a window with
    // web-address labels shows without waiting for it.
    void whenKnown(QObject* context, std::function<void(bool)> answer) override;
    void open(const QString& url) override;

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(bool)> answer;
    };
    void known(bool found);
    void ask();

    static constexpr int kAskDelayMs = 700;

    int m_known = -1; // -1: not known yet
    bool m_asking = false;
    std::vector<Waiting> m_waiting;
};

} // namespace tarvinex::ui
