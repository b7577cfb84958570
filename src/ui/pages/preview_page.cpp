#include "ui/pages/preview_page.h"

#include "ui/common/page_frame.h"
#include "ui/pages/menu_script.h"

#include <QFrame>
#include <QWebEngineView>

namespace tarvinex::ui {

PreviewPage::PreviewPage(FormBuilder& b, QWidget* page) {
    m_helpButton = PageFrame(b, page, 6, QStringLiteral("Preview Menu - Browsing")).helpButton();
    m_frame = new QFrame(page);
    m_frame->setObjectName(QStringLiteral("PreviewFrame"));
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_frame->setLineWidth(1);
    m_frame->setGeometry(48, 40, 649, 433);
}

QWebEngineView* PreviewPage::browser() {
    if (!m_browser) {
        m_browser = new QWebEngineView(m_frame);
        m_browser->setObjectName(QStringLiteral("PreviewBrowser"));
        // Relative to the frame: 646 x 430 at 49,41 on the page. It never shows hints.
        m_browser->setGeometry(1, 1, 646, 430);
        m_browser->setAccessibleName(QStringLiteral("Preview"));
        // The menu shows as the script renders it: no browser runs the applet itself.
        MenuScript::installInto(m_browser->page());
        m_browser->show();
    }
    return m_browser;
}

} // namespace tarvinex::ui
