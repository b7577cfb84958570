/*
 * Installs the generated menu script into a QWebEnginePage's script collection under the script's
 * file name. isInstalledIn looks that name up, which is how installInto adds the script only once
 * per page.
 */
#include "ui/pages/menu_script.h"

#include "codegen/menu_script.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace tarvinex::ui {

QString MenuScript::name() {
    return QString::fromLatin1(kMenuScriptFileName.data(),
                               static_cast<qsizetype>(kMenuScriptFileName.size()));
}

bool MenuScript::isInstalledIn(QWebEnginePage* page) {
    return !page->scripts().find(name()).isEmpty();
}

void MenuScript::installInto(QWebEnginePage* page) {
    if (isInstalledIn(page))
        return;
    const std::string_view source = menuScript();
    QWebEngineScript script;
    script.setName(name());
    script.setSourceCode(QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size())));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    // The script also runs in the page's frames, each a document of its own.
    script.setRunsOnSubFrames(true);
    page->scripts().insert(script);
}

} // namespace tarvinex::ui
