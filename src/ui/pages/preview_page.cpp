#include "ui/pages/preview_page.h"

#include "ui/common/page_frame.h"
#include "ui/pages/menu_script.h"

#include <QEvent>
#include <QFrame>
#include <QToolButton>
#include <QWebEngineView>

namespace tarvinex::ui {

namespace {

// Keeps the page's help button after the browser's parts in the Tab order as they come.
class HelpButtonLast : public QObject {
public:
    HelpButtonLast(QToolButton* helpButton, QObject* parent)
        : QObject(parent), m_helpButton(helpButton) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished)
            PageFrame::helpButtonLast(m_helpButton);
        return QObject::eventFilter(watched, event);
    }

private:
    QToolButton* m_helpButton;
};

} // namespace

PreviewPage::PreviewPage(FormBuilder& b, QWidget* page) {
    m_helpButton =
        PageFrame(b, page, Page::Preview, QStringLiteral("Preview Menu - Browsing")).helpButton();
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
        // The browser comes before the page's help button in the Tab order. What takes the
        // focus in it is a surface it makes once it has a page to show.
        m_browser->installEventFilter(new HelpButtonLast(m_helpButton, m_browser));
    }
    return m_browser;
}

} // namespace tarvinex::ui
