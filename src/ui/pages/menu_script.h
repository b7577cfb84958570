#pragma once

#include <QString>

class QWebEnginePage;

namespace tarvinex::ui {

// Puts the program's menu script (apmenu.js) into a browser page, so that the applet block of a
// page it shows renders as a working menu although no browser runs Java any more. The page file
// stays as written: the script is injected by the browser, in the page's own world, once the
// document is ready. A page that loads apmenu.js itself gets one menu all the same: the second
// copy of the script leaves the work to the first.
class MenuScript {
public:
    static QString name();
    // Adds the script to the page's scripts, once however often it is called.
    static void installInto(QWebEnginePage* page);
    static bool isInstalledIn(QWebEnginePage* page);
};

} // namespace tarvinex::ui
