#pragma once

#include <QString>

namespace tarvinex::ui {

// The desktop's default web browser, as the web-address labels see it: whether a default program
// for HTML documents exists, and opening an address in it.
class DesktopBrowser {
public:
    virtual ~DesktopBrowser() = default;

    virtual bool hasHtmlHandler() = 0;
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
    void open(const QString& url) override;

private:
    int m_known = -1; // -1: not asked yet
};

} // namespace tarvinex::ui
