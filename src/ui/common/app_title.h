#pragma once

#include <QString>

namespace tarvinex::ui {

// The application title: the taskbar entry's text and the caption of every error box.
inline QString applicationTitle() {
    return QStringLiteral("Tarvinex v1.0");
}

// The main window's caption around the About panel's version text ("File build: 0.9.99.39").
inline QString mainWindowCaption(const QString& versionText) {
    return QStringLiteral("Tarvinex - apPopupMenu JAVA applet, HTML tag generator v1.0 (") +
           versionText + QStringLiteral(") - Freeware by Tomas Kelvaro");
}

} // namespace tarvinex::ui
